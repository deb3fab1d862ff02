// The isometric tank's demo scene in the running engine on the OpenGL back end, with scripted
// keys and mouse: W held drives the tank away from the camera, then with the cursor in a corner
// the turret faces the point under it and the held left button puts shells in flight; the HUD
// shows the health frame with its three points. Needs a display (the test run uses Xvfb) and
// skips without one. Read-backs are saved under TestOutput/.

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/window/WindowHost.h"
#include "game/player/tank/TankControllerIso.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

platform::NullInputDevices* Devices = nullptr;

class PlayerIsoDemoGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Tank demo test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        Devices = Window.Input;
        engine->Objects.ScenePath = "Assets\\Scenes\\player_iso_demo.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\player_iso_demo.scn");
        // The level's colliding layers, as the level manager will declare them.
        for (auto [a, b] : {std::pair{0, 3}, {1, 3}, {3, 5}, {4, 1}, {4, 7}})
            engine->Collisions.SetLayerPair(a, b);
    }

    void TearDown() override
    {
        Window.Stop();
        Devices = nullptr;
    }

    void RunFrame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_TRUE(Window.Frame(0.025));
        }
    }

    static Vec3 WorldOf(const char* name) { return FindGameObject(name)->GetTransform()->GetWorldPosition(); }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

TEST_F(PlayerIsoDemoGl, TankDrivesAimsAtTheCursorAndFires)
{
    ASSERT_NE(Devices, nullptr);
    const TankControllerIso* tank = FindGameObject("TankPlayer")->Get<TankControllerIso>();
    ASSERT_NE(tank, nullptr);
    RunFrame();
    const Vec3 start = WorldOf("TankPlayer");
    Vec3 towardCamera = WorldOf("PlayerTankCam") - start;
    towardCamera.y = 0.0f;
    qwtest::ReadBackAndSave("player_iso_demo_start");

    Devices->Keys[0x11] = 0x80; // W for 2 s
    RunFrame(80);
    Devices->Keys[0x11] = 0;
    const Vec3 moved = WorldOf("TankPlayer") - start;
    EXPECT_LT(Vec3Dot(moved, Vec3Normalize(towardCamera)), -10.0f) << "away from the camera";

    Devices->CursorX = 1180; // the top-right corner
    Devices->CursorY = 80;
    Devices->Mouse.Buttons[0] = 0x80;
    RunFrame(40);
    EXPECT_GT(qwtest::CountLive(*engine, "Proj_TankShell"), 3) << "shells in flight";
    const platform::Image firing = qwtest::ReadBackAndSave("player_iso_demo_firing");
    RunFrame(40);
    Devices->Mouse.Buttons[0] = 0;

    // The turret's -z points at the cursor ray's crossing with the turret's plane.
    const Ray ray = engine->Collisions.ComputeMouseRay();
    const Transform* turret = FindGameObject("PlayerTankTurret")->GetTransform();
    const Vec3 pivot = turret->GetWorldPosition();
    const float t = -(ray.Origin.y - pivot.y) / ray.Direction.y;
    Vec3 aim = ray.Origin + ray.Direction * t - pivot;
    aim.y = 0.0f;
    Vec3 facing = -turret->GetWorldForward();
    facing.y = 0.0f;
    EXPECT_GT(Vec3Dot(Vec3Normalize(aim), Vec3Normalize(facing)), 0.999f);

    // The HUD: the health frame and its three points, and the animated cursor on top.
    int points = 0, frames = 0;
    for (const GUIBase* element : engine->GUI.Elements())
        if (const auto* image = dynamic_cast<const GUIImage*>(element); image && image->Active)
        {
            points += image->TextureName == "UI_HealthBar_Point.png";
            frames += image->TextureName == "UI_HealthBar.png";
        }
    EXPECT_EQ(points, 3);
    EXPECT_EQ(frames, 1);
    ASSERT_NE(engine->GUI.GetCursor(), nullptr);
    EXPECT_EQ(engine->GUI.GetCursor()->TextureName, "UI_Cursor_Anim.png");

    // The health points are drawn green at the top left.
    const uint8_t* p = &firing.Rgba[(size_t(66) * size_t(firing.Width) + 140) * 4];
    EXPECT_GT(p[1], 150);
    EXPECT_LT(p[0], 120);
}

} // namespace
