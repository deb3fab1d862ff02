// The free-aim tank's demo scene in the running engine on the OpenGL back end, with scripted keys
// and mouse: W, A, S and D drive in the camera-relative scheme and, after H, in the classic one;
// mouse motion turns the view, the turret follows it and the gun elevates onto the point it looks
// at; standing in the acid pool and on the attack pad shrinks the health bar. Needs a display (the
// test run uses Xvfb) and skips without one. Read-backs are saved under TestOutput/.

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/input/InputDevices.h"
#include "game/player/tank/TankCamera.h"
#include "game/player/tank/TankController.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace
{

class FreeAimDemoGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Free-aim tank demo test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        Devices = Window.Input;
        engine->Objects.ScenePath = "Assets\\Scenes\\player_freeaim_demo.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\player_freeaim_demo.scn");
        // The level's colliding layers, as the level manager will declare them.
        for (auto [a, b] : {std::pair{0, 3}, {1, 3}, {2, 3}, {3, 5}, {4, 1}, {4, 7}})
            engine->Collisions.SetLayerPair(a, b);
        RunFrame();
        Tank = FindGameObject("TankPlayer")->Get<TankController>();
        ASSERT_NE(Tank, nullptr);
    }

    void TearDown() override { Window.Stop(); }

    void RunFrame(int frames = 1, int dx = 0, int dy = 0)
    {
        for (int i = 0; i < frames; ++i)
        {
            Devices->Mouse.DeltaX = dx;
            Devices->Mouse.DeltaY = dy;
            ASSERT_TRUE(Window.Frame(0.025));
        }
    }
    // Holds one key for the frames, then lets go.
    void Drive(int key, int frames)
    {
        Devices->Keys[key] = 0x80;
        RunFrame(frames);
        Devices->Keys[key] = 0;
    }

    // The tank at rest, without waiting for it to roll out.
    void Stop()
    {
        Tank->SetSpeed(0.0f);
        auto* body = static_cast<RigidBody*>(FindGameObject("TankPlayer")->GetEngineComponent(SystemIndex::RigidBody));
        body->Velocity = Vec3();
        body->AngularVelocity = Vec3();
        RunFrame();
    }
    static Transform* TransformOf(const char* name) { return FindGameObject(name)->GetTransform(); }
    static Vec3 Flat(Vec3 v)
    {
        v.y = 0.0f;
        return Vec3Normalize(v);
    }
    // Where the camera-relative scheme steers the hull's +z for a key: toward the camera for W,
    // away for S, to its side for A and the other side for D.
    static Vec3 SteerFor(int key)
    {
        const Vec3 f =
            Flat(TransformOf("PlayerTankCam")->GetWorldPosition() - TransformOf("TankPlayer")->GetWorldPosition());
        const Vec3 s = Vec3Cross(f, Vec3{0, 1, 0});
        return key == 0x11 ? f : key == 0x1F ? -f : key == 0x1E ? s : -s;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    platform::NullInputDevices* Devices = nullptr;
    TankController* Tank = nullptr;
};

TEST_F(FreeAimDemoGl, DrivesInBothSchemesAimsWithTheViewAndTakesHits)
{
    qwtest::ReadBackAndSave("player_freeaim_demo_start");
    const Transform* tank = TransformOf("TankPlayer");

    // Camera-relative: each key turns the hull's +z onto its direction and drives along -z.
    for (int key : {0x11, 0x1E, 0x1F, 0x20})
    {
        SCOPED_TRACE(key);
        const Vec3 start = tank->GetWorldPosition();
        Drive(key, 80);
        const Vec3 want = SteerFor(key);
        EXPECT_GT(Vec3Dot(Flat(tank->GetWorldForward()), want), 0.98f);
        EXPECT_LT(Vec3Dot(tank->GetWorldPosition() - start, want), -3.0f);
        Stop();
    }

    // Classic: W and S along the hull's -z and +z, A and D turn it.
    Drive(0x23, 1);
    RunFrame();
    ASSERT_EQ(Tank->TankMoveScheme, 0);
    struct Case
    {
        int Key;
        float Along; // movement along the hull's -z: + forward, - back, 0 on the spot
        float Turn;  // sign of the yaw change
    } const cases[] = {{0x11, 1, 0}, {0x1F, -1, 0}, {0x1E, 0, -1}, {0x20, 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Key);
        Stop();
        const Vec3 start = tank->GetWorldPosition();
        const Vec3 front = Flat(-tank->GetWorldForward());
        const float yaw = std::atan2(front.x, front.z);
        Drive(c.Key, 60);
        const float moved = Vec3Dot(tank->GetWorldPosition() - start, front);
        if (c.Along != 0.0f)
            EXPECT_GT(moved * c.Along, 5.0f);
        else
            EXPECT_LT(std::fabs(moved), 0.5f);
        const Vec3 nowFront = Flat(-tank->GetWorldForward());
        const float turned = std::remainder(std::atan2(nowFront.x, nowFront.z) - yaw, 6.2831853f);
        if (c.Turn != 0.0f)
            EXPECT_GT(turned * c.Turn, 1.0f);
        else
            EXPECT_LT(std::fabs(turned), 0.01f);
    }
    qwtest::ReadBackAndSave("player_freeaim_demo_classic");

    // The view turns with the mouse; the turret follows it and the gun rises onto a raised view.
    RunFrame(20, 8, 0);
    RunFrame(10, 0, -10);
    RunFrame(60);
    const Transform* camera = TransformOf("PlayerTankCam");
    const Vec3 view = Flat(camera->GetWorldForward());
    const Vec3 turret = Flat(-TransformOf("PlayerTankTurret")->GetWorldForward());
    EXPECT_GT(Vec3Dot(view, turret), 0.999f);
    const Vec3 barrel = Vec3Normalize(-TransformOf("PlayerTankGun")->GetWorldForward());
    EXPECT_GT(std::asin(barrel.y) * 57.29578f, 5.0f) << "the gun elevates";
    Devices->Mouse.Buttons[0] = 0x80;
    RunFrame(30);
    qwtest::ReadBackAndSave("player_freeaim_demo_aim");
    Devices->Mouse.Buttons[0] = 0;

    // Hits: entering the attack pad costs 100, and the acid pool 1 a frame.
    const float widthBefore = Tank->HealthFill->Size.x;
    TransformOf("TankPlayer")->SetWorldPosition({0, 0, -30});
    RunFrame(2);
    const int32_t before = Tank->TankHealth;
    TransformOf("TankPlayer")->SetWorldPosition({20, 0, -20});
    RunFrame(5);
    EXPECT_EQ(Tank->TankHealth, before - 100);
    TransformOf("TankPlayer")->SetWorldPosition({-20, 0, -20});
    RunFrame(60);
    EXPECT_LT(Tank->TankHealth, before - 150);
    EXPECT_LT(Tank->HealthFill->Size.x, widthBefore * 0.9f);
    TransformOf("TankPlayer")->SetWorldPosition({0, 0, -30});
    RunFrame(10); // out of the pool, the red flash gone
    const platform::Image hit = qwtest::ReadBackAndSave("player_freeaim_demo_hit");

    // The bar's fill has gone at its right end and is still green at its left; the reticle sits
    // at the screen centre.
    const int w = hit.Width;
    auto pixel = [&](int x, int y) { return &hit.Rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
    // The fill runs from w - 181 to w - 14 round y 30.5, inside the frame off the corner.
    const uint8_t* left = pixel(w - 175, 30);
    const uint8_t* right = pixel(w - 20, 30);
    EXPECT_GT(int(left[1]), int(right[1]) + 25);
    int bright = 0;
    for (int x = 600; x < 680; ++x)
    {
        const uint8_t* p = pixel(x, 360);
        bright += p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
    EXPECT_GT(bright, 4) << "the reticle";
}

} // namespace
