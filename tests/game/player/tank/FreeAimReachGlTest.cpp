// The free-aim levels' tank and camera on the OpenGL back end, with scripted mouse motion: the
// view lowered as far as it goes puts the reticle on the ground right in front of the tank, and
// a shell fired then lands near that point, so an enemy beside the tank can be aimed at and hit.
// Needs a display (the test run uses Xvfb) and skips without one. The lowered view of each level
// is saved under TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/levels/CheckPointSystem.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

class FreeAimReachGl : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Free-aim reach test"))
            GTEST_SKIP() << "no display";
        CheckPointSystem::FirstStart = false;
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = std::string("Assets\\Scenes\\") + GetParam() + ".scn";
        testing::internal::CaptureStdout();
        Run(100);
        testing::internal::GetCapturedStdout();
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }
    void TearDown() override { Window.Stop(); }

    void Run(int frames, int dy = 0)
    {
        for (int i = 0; i < frames; ++i)
        {
            Window.Input->Mouse.DeltaY = dy;
            ASSERT_TRUE(Window.Frame(0.02));
        }
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

float Flat(const Vec3& a, const Vec3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_P(FreeAimReachGl, TheLoweredViewAimsAtTheGroundBesideTheTankAndTheShellLandsThere)
{
    const GameObject* tankObject = FindGameObject("TankPlayer");
    const GameObject* cameraObject = FindGameObject("PlayerTankCam");
    ASSERT_NE(tankObject, nullptr);
    ASSERT_NE(cameraObject, nullptr);
    // Small steps down: a step that would leave the limit is dropped whole.
    Run(150, 3);
    Run(5);
    const Vec3 tank = tankObject->GetTransform()->GetWorldPosition();
    const Transform* camera = cameraObject->GetTransform();
    const Vec3 eye = camera->GetWorldPosition();
    const Vec3 view = camera->GetWorldForward();
    ASSERT_LT(view.y, -0.1f) << "the view looks down";
    const float t = (tank.y - eye.y) / view.y;
    const Vec3 aimed = eye + view * t;
    const float reach = Flat(aimed, tank);
    EXPECT_LT(reach, 6.0f) << "the reticle meets the ground that far from the tank's middle";
    qwtest::ReadBackAndSave(std::string("freeaim_reach_") + GetParam());

    Window.Input->Mouse.Buttons[0] = 0x80;
    Run(1);
    Window.Input->Mouse.Buttons[0] = 0;
    GameObject* shell = FindGameObject("Proj_TankShell");
    ASSERT_NE(shell, nullptr) << "a shell is fired";
    Vec3 last = shell->GetTransform()->GetWorldPosition();
    for (int i = 0; i < 100 && last.y > tank.y + 0.3f; ++i)
    {
        Run(1);
        shell = FindGameObject("Proj_TankShell");
        if (!shell)
            break;
        last = shell->GetTransform()->GetWorldPosition();
    }
    std::printf("%s: the lowered reticle meets the ground %.1f from the tank's middle, the shell lands %.1f from it\n",
                GetParam(), reach, Flat(last, aimed));
    EXPECT_LT(Flat(last, aimed), 3.0f) << "the shell comes down at " << last.x << ", " << last.y << ", " << last.z
                                       << "; the reticle is on " << aimed.x << ", " << aimed.z << ", the tank at "
                                       << tank.x << ", " << tank.z;
}

INSTANTIATE_TEST_SUITE_P(Levels, FreeAimReachGl, testing::Values("laserlevel", "level3", "bosslevel"));

}  // namespace
