// The free-aim level with the window's own mouse, through the X server: while the level plays
// the mouse is held, so pushing it far past the window's and the screen's edges keeps turning
// the view; the pause page gives the pointer back, and resuming takes it again. Runs on an X
// server of its own (Xvfb and xdotool) and skips without them. A read-back of the view is saved
// under TestOutput/.

#include "engine/app/Engine.h"
#include "engine/base/math/MathUtil.h"
#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/gui/MenuManager.h"
#include "game/levels/CheckPointSystem.h"
#include "game/rules/CineMgr.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace
{

using qwtest::Xdotool;

constexpr float kPi = 3.14159265f;

class FreeAimMouseGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!qwtest::PrivateDisplay::Use())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        if (!Window.Open("Free-aim mouse test"))
            GTEST_SKIP() << "no display";
        CheckPointSystem::FirstStart = false;
        Window.SystemInput = true;
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        ASSERT_TRUE(Window.ShowFocused()) << "the window never got the focus";
        Window.WindowPosition(WindowX, WindowY);
        Xdotool("mousemove " + std::to_string(WindowX + 640) + " " + std::to_string(WindowY + 360));
        engine->Objects.ScenePath = "Assets\\Scenes\\laserlevel.scn";
        engine->Objects.LoadRequest = true;
        testing::internal::CaptureStdout();
        Run(100);
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { Window.Stop(); }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(Window.Frame(0.02));
    }
    static void Arrive() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

    // The rig's heading in the ground plane.
    float Heading() const
    {
        const Vec3 f = Rig->GetWorldForward();
        return std::atan2(f.x, f.z);
    }
    // The heading's change over one push of the mouse and one frame, within half a turn.
    float TurnOfOnePush(int dx)
    {
        const float before = Heading();
        Xdotool("mousemove_relative -- " + std::to_string(dx) + " 0");
        Arrive();
        Run(1);
        float d = Heading() - before;
        while (d > kPi)
            d -= 2.0f * kPi;
        while (d < -kPi)
            d += 2.0f * kPi;
        return d;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    Transform* Rig = nullptr;
    int WindowX = 0;
    int WindowY = 0;
};

TEST_F(FreeAimMouseGl, TheViewKeepsTurningPastTheScreenEdgeUntilThePausePageTakesThePointer)
{
    GameObject* rig = FindGameObject("TankCam");
    ASSERT_NE(rig, nullptr);
    Rig = rig->GetTransform();
    ASSERT_TRUE(engine->Menus.OpenMenus().empty());
    ASSERT_EQ(CineMgr::Instance().State, CineMgrState::Idle);
    EXPECT_TRUE(Input::MouseHeld()) << "the level plays on the mouse's own motion";
    qwtest::ReadBackAndSave("freeaim_mouse_laser_view");

    // 16 pushes of 160 pixels from the middle: twice the window's width, the last half of them
    // all past the screen's edge for a pointer that was not held.
    for (int push = 0; push < 16; ++push)
    {
        const float turn = TurnOfOnePush(160);
        if (push >= 8)
        {
            EXPECT_GT(std::fabs(turn), 0.2f) << "push " << push << " past the screen's edge still turns";
        }
    }
    const int x = int(Input::MouseX);
    const int y = int(Input::MouseY);
    EXPECT_TRUE(x >= 0 && x < 1280 && y >= 0 && y < 720) << "the pointer stays in the window: " << x << ", " << y;

    Xdotool("key Escape");
    Arrive();
    Run(3);
    ASSERT_FALSE(engine->Menus.OpenMenus().empty()) << "Escape opens the pause page";
    EXPECT_FALSE(Input::MouseHeld()) << "the pause page has the pointer";
    EXPECT_FALSE(Input::CursorLockInForce());

    Xdotool("key Escape");
    Arrive();
    for (int i = 0; i < 100 && !engine->Menus.OpenMenus().empty(); ++i)
        Run(1);
    ASSERT_TRUE(engine->Menus.OpenMenus().empty()) << "Escape closes it again";
    Run(1);
    EXPECT_TRUE(Input::MouseHeld()) << "back in the level the mouse is held again";
    EXPECT_GT(std::fabs(TurnOfOnePush(-160)), 0.2f);
}

}  // namespace
