// "s6_setpieces.scn" in the running engine on the OpenGL back end, followed through its script:
// the borders in while the teleporter camera watches the arrival, the spawned tank in that
// camera's view, the cinematic camera at its target, the laser beam turned between two captures,
// and the boss switch in its done colour after two scripted presses of Space. Needs a display (the test run uses Xvfb) and skips without one.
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
#include "game/scenarios/cinematic/LaserTowerScenario.h"
#include "game/scenarios/cinematic/TelePlayerInScenario.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

    // The tower rose while the camera was out and sweeps its beam now: two captures apart.
    const LaserTowerScenario* tower = FindGameObject("LaserTower_1")->Get<LaserTowerScenario>();
    ASSERT_TRUE(RunUntil([&] { return tower->TowerStatus == SPINNING; }, 30));
    const Transform* beam = FindGameObject("laserbeams")->GetTransform();
    RunFrames(40); // the borders out of the way
    const Vec3 beamBefore = beam->GetWorldRight();
    const platform::Image first = qwtest::ReadBackAndSave("s6_setpieces_beam_a");
    RunFrames(30);
    const platform::Image second = qwtest::ReadBackAndSave("s6_setpieces_beam_b");
    EXPECT_LT(Vec3Dot(beamBefore, beam->GetWorldRight()), 0.97f) << "turned by more than 14 degrees";
    // Where the beam's arm lay in each capture, the other capture shows something else.
    const Vec3 centre = beam->GetWorldPosition();
    auto diff = [](const uint8_t* x, const uint8_t* y)
    { return std::abs(int(x[0]) - int(y[0])) + std::abs(int(x[1]) - int(y[1])) + std::abs(int(x[2]) - int(y[2])); };
    for (const Vec3& arm : {beamBefore, beam->GetWorldRight()})
    {
        const uint8_t *inFirst = nullptr, *inSecond = nullptr;
        ASSERT_TRUE(PixelAt(first, centre + arm * 6.0f, inFirst) && PixelAt(second, centre + arm * 6.0f, inSecond))
            << "the beam's arm is in view";
        EXPECT_GT(diff(inFirst, inSecond), 30) << "the beam has moved on";
    }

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
