// "s6_setpieces.scn" in the running engine on the OpenGL back end, followed through its script:
// the borders in while the teleporter camera watches the arrival, the spawned tank in that
// camera's view, the cinematic camera at its target, and the boss switch in its done colour after
// two scripted presses of Space. Needs a display (the test run uses Xvfb) and skips without one.
// The read-backs go to TestOutput/s6_setpieces_*.png.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/scenarios/cinematic/BossSwitchScenario.h"
#include "game/scenarios/cinematic/CinematicScenario.h"
#include "game/scenarios/cinematic/TelePlayerInScenario.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

constexpr int SpaceKey = 57;

class SetPiecesGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Set pieces test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\s6_setpieces.scn";
    }
    void TearDown() override { Window.Stop(); }

    // Frames until the condition holds, at most limit; whether it did.
    bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            if (!Window.Frame(0.02))
                return false;
            if (GUIImage* cursor = engine->GUI.GetCursor())
                cursor->Visible = false;
        }
        return done();
    }
    void RunFrames(int frames)
    {
        RunUntil([] { return false; }, frames);
    }
    bool CameraActive(const char* name) const
    {
        const GameObject* object = FindGameObject(name);
        const Camera* camera = object ? object->GetCamera() : nullptr;
        return camera && GetCameraSystem()->ActiveCamera == camera->Index;
    }
    // The pixel under a world point; false when it falls outside the frame.
    static bool PixelAt(const platform::Image& frame, const Vec3& p, const uint8_t*& rgb)
    {
        int x = 0, y = 0;
        if (!qwtest::WorldToPixel(p, frame, x, y) || x < 0 || y < 0 || x >= frame.Width || y >= frame.Height)
            return false;
        rgb = &frame.Rgba[(size_t(y) * size_t(frame.Width) + size_t(x)) * 4];
        return true;
    }
    static bool Dark(const uint8_t* p) { return p[0] < 12 && p[1] < 12 && p[2] < 12; }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

TEST_F(SetPiecesGl, ArrivalCinematicAndSwitchShowOnScreen)
{
    // The arrival: the teleporter camera and the borders, before the tank is there.
    ASSERT_TRUE(RunUntil([&] { return CameraActive("TeleCam"); }, 30));
    const Animation3D* ring = FindGameObject("TeleAnim")->GetAnimation3D();
    ASSERT_TRUE(RunUntil([&] { return ring->GetFrame() >= 26; }, 100)) << "the ring rises toward the flash";
    EXPECT_EQ(FindGameObject("SetPiecePlayer"), nullptr);
    platform::Image frame = qwtest::ReadBackAndSave("s6_setpieces_arrival");
    ASSERT_FALSE(frame.Rgba.empty());
    const int w = frame.Width, h = frame.Height;
    auto at = [&](int x, int y) { return &frame.Rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
    EXPECT_TRUE(Dark(at(w / 2, 10)) && Dark(at(w / 4, h - 10))) << "the bands are in";
    EXPECT_FALSE(Dark(at(w / 2, h / 2))) << "the scene shows between them";

    // The spawn: the tank in the teleporter camera's view, the camera on its way down.
    ASSERT_TRUE(RunUntil([&] { return FindGameObject("SetPiecePlayer") != nullptr; }, 200));
    RunFrames(15);
    EXPECT_TRUE(CameraActive("TeleCam"));
    frame = qwtest::ReadBackAndSave("s6_setpieces_spawned");
    const Vec3 tank = FindGameObject("TankPlayer")->GetTransform()->GetWorldPosition();
    const uint8_t* p = nullptr;
    ASSERT_TRUE(PixelAt(frame, tank + Vec3(0.0f, 1.6f, 0.0f), p)) << "the turret is in view";
    EXPECT_TRUE(p[1] > p[0] && p[1] > p[2]) << "green turret, reads " << int(p[0]) << " " << int(p[1]) << " "
                                            << int(p[2]);

    // The cinematic: out at "ArenaCam", looking at the switch.
    const CinematicScenario* into = FindGameObject("Script_CineIn")->Get<CinematicScenario>();
    ASSERT_TRUE(RunUntil([&] { return into->IsTriggered && !into->Active; }, 300));
    EXPECT_TRUE(CameraActive("ArenaCam"));
    RunFrames(2);
    frame = qwtest::ReadBackAndSave("s6_setpieces_cinematic");
    const Vec3 switchAt = FindGameObject("BossSwitch")->GetTransform()->GetWorldPosition() + Vec3(0.0f, 0.6f, 0.0f);
    int x = 0, y = 0;
    ASSERT_TRUE(qwtest::WorldToPixel(switchAt, frame, x, y));
    EXPECT_NEAR(x, w / 2, w / 20) << "the target sits in the middle";
    EXPECT_NEAR(y, h / 2, h / 10);

    // Back to the player, then two presses of Space against the switch lock it done.
    const CinematicScenario* back = FindGameObject("Script_CineOut")->Get<CinematicScenario>();
    ASSERT_TRUE(RunUntil([&] { return back->IsTriggered && !back->Active; }, 300));
    EXPECT_TRUE(CameraActive("PlayerTankCam"));
    BossSwitchScenario* pressable = FindGameObject("BossSwitch")->Get<BossSwitchScenario>();
    RunFrames(5);
    ASSERT_TRUE(pressable->IsTriggered);
    for (int press = 0; press < 2; ++press)
    {
        Window.Input->Keys[SpaceKey] = 0x80;
        RunFrames(2);
        Window.Input->Keys[SpaceKey] = 0;
        ASSERT_TRUE(RunUntil([&] { return pressable->SwitchPressRotateAngle == 0.0f; }, 60));
    }
    ASSERT_EQ(pressable->SwitchState, 2) << "done after two presses";
    frame = qwtest::ReadBackAndSave("s6_setpieces_switch");
    const Vec3 field = FindGameObject("switch_field")->GetTransform()->GetWorldPosition() + Vec3(1.2f, 0.0f, 0.0f);
    ASSERT_TRUE(PixelAt(frame, field, p)) << "the switch is in the player's view";
    EXPECT_TRUE(p[1] > p[0] + 40 && p[1] > p[2]) << "the done green, reads " << int(p[0]) << " " << int(p[1]) << " "
                                                 << int(p[2]);

    // The cut to the sequencer's camera, which hands back once its three steps have run.
    ASSERT_TRUE(RunUntil([&] { return CameraActive("SeqCam"); }, 20));
    ASSERT_TRUE(RunUntil([&] { return FindGameObject("SeqCam") == nullptr; }, 600));
    EXPECT_TRUE(CameraActive("PlayerTankCam"));
}

} // namespace
