// Clicks on the main menu's buttons through the X server, on a real window with the window's own
// mouse: the pointer walked onto a button in small relative steps or put there at once (as a
// tablet or a remote desktop does), and the click in the same frame as the arrival or in the
// next one. The page of the button under the pointer opens in the frame of the click. Runs on an
// X server of its own (Xvfb and xdotool) and skips without them.

#include "game/presentation/GameMenus.h"
#include "game/front/mainmenu/MainMenuMgr.h"

#include "engine/app/Engine.h"
#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/gui/GUIBase.h"
#include "engine/graphics/gui/MenuManager.h"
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

class MenuPointerGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!qwtest::PrivateDisplay::Use())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        if (!Window.Open("Menu pointer test"))
            GTEST_SKIP() << "no display";
        Window.SystemInput = true;
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        ASSERT_TRUE(Window.ShowFocused()) << "the window never got the focus";
        Window.WindowPosition(WindowX, WindowY);
    }
    void TearDown() override { Window.Stop(); }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(Window.Frame(1.0 / 40.0));
    }
    // Lets the server's events reach the window's queue: the next frame drains them all.
    static void Arrive() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }
    std::string Screen(float x, float y) const
    {
        return std::to_string(WindowX + int(std::lround(x))) + " " + std::to_string(WindowY + int(std::lround(y)));
    }
    int32_t TopPage() const
    {
        const auto& open = engine->Menus.OpenMenus();
        return open.empty() ? -1 : open.back();
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    int WindowX = 0;
    int WindowY = 0;
};

TEST_F(MenuPointerGl, AClickOpensThePageOfTheButtonUnderThePointer)
{
    engine->Objects.ScenePath = "Assets\\Scenes\\FinalMainMenu.scn";
    engine->Objects.LoadRequest = true;
    Run(5);
    MainMenuMgr* menu = FindGameObject("MenuManager")->Get<MainMenuMgr>();
    ASSERT_NE(menu, nullptr);
    Xdotool("key Return");
    Arrive();
    Run(40);
    ASSERT_FALSE(menu->OnTitle) << "Enter leaves the title";
    const int32_t mainPage = GameMenuIndices[MainMenu];
    ASSERT_EQ(TopPage(), mainPage);

    struct Target
    {
        const char* Name;
        GameMenu Page;
    };
    const Target targets[] = {
        {"Option", OptionMenu}, {"Credits", CreditsMenu}, {"HowToPlay", HowToPlayMenu}, {"Quit", ConfirmQuitMain}};
    // From the button above (the one the pointer leaves) or a spot beside the buttons.
    const Vec2 rest(160.0f, 100.0f);
    bool savedShot = false;
    for (const bool walk : {false, true})
        for (const bool sameFrame : {true, false})
            for (const Target& target : targets)
            {
                const std::string label = std::string(target.Name) + (walk ? ", walked" : ", placed") +
                                          (sameFrame ? ", clicked in the same frame" : ", clicked a frame later");
                const GUIBase* button = engine->Menus.FindItem(mainPage, target.Name);
                ASSERT_NE(button, nullptr) << target.Name;
                Xdotool("mousemove " + Screen(rest.x, rest.y));
                Arrive();
                Run(2);
                ASSERT_EQ(TopPage(), mainPage) << label;
                if (walk)
                {
                    // Steps of at most 20 pixels, each one the device's own motion.
                    const float dx = button->Position.x - rest.x;
                    const float dy = button->Position.y - rest.y;
                    const int steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) / 20.0f));
                    int doneX = 0;
                    int doneY = 0;
                    std::string chain;
                    for (int s = 1; s <= steps; ++s)
                    {
                        const int x = int(std::lround(dx * float(s) / float(steps)));
                        const int y = int(std::lround(dy * float(s) / float(steps)));
                        chain += " mousemove_relative -- " + std::to_string(x - doneX) + " " + std::to_string(y - doneY);
                        doneX = x;
                        doneY = y;
                    }
                    Xdotool(chain.substr(1));
                }
                else
                    Xdotool("mousemove " + Screen(button->Position.x, button->Position.y));
                if (!sameFrame)
                {
                    Arrive();
                    Run(1);
                    ASSERT_EQ(TopPage(), mainPage) << label;
                    // The game's cursor is on the pointer in the frame after it moved.
                    EXPECT_NEAR(Input::GameMouseX, button->Position.x, 1.0f) << label;
                    EXPECT_NEAR(Input::GameMouseY, button->Position.y, 1.0f) << label;
                }
                Xdotool("click 1");
                Arrive();
                Run(1);
                EXPECT_EQ(TopPage(), GameMenuIndices[target.Page]) << label;
                if (!savedShot && TopPage() == GameMenuIndices[OptionMenu])
                {
                    Run(10);
                    qwtest::ReadBackAndSave("menu_pointer_options");
                    savedShot = true;
                }
                while (TopPage() != mainPage && engine->Menus.OpenMenus().size() > 1)
                    engine->Menus.PopMenu();
                Run(2);
            }

    // Start, put there at once and clicked in the frame it arrives: the menus close for the fade.
    Xdotool("mousemove " + Screen(rest.x, rest.y));
    Arrive();
    Run(2);
    Xdotool("mousemove " + Screen(menu->StartGameButton->Position.x, menu->StartGameButton->Position.y) + " click 1");
    Arrive();
    Run(1);
    EXPECT_TRUE(menu->StartRequested);
}

}  // namespace
