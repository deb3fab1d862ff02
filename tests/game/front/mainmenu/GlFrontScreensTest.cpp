// The front of the game drawn on the OpenGL back end at 1280 x 720: a logo screen, the title,
// the main menu over its backdrop and the options page. Needs a display (the test run uses
// Xvfb) and skips without one. Read-backs are saved under TestOutput/.

#include "game/presentation/GameMenus.h"
#include "game/front/logos/HarrowfieldSplash.h"
#include "game/front/mainmenu/MainMenuMgr.h"

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/MenuManager.h"
#include "engine/platform/input/InputDevices.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace
{

struct Rgb
{
    int r, g, b;
};

Rgb PixelOf(const platform::Image& frame, int x, int y)
{
    const uint8_t* p = &frame.Rgba[(size_t(y) * size_t(frame.Width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

class GlFrontScreens : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Front screens test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
    }
    void TearDown() override { Window.Stop(); }

    void Load(const char* scene)
    {
        engine->Objects.ScenePath = std::string("Assets\\Scenes\\") + scene;
        engine->Objects.LoadRequest = true;
        Run(3);
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(Window.Frame(1.0 / 40.0));
    }
    void Key(int code, bool down) { Window.Input->Keys[code] = down ? 0x80 : 0; }
    void ClickAt(const GUIBase* element)
    {
        ASSERT_NE(element, nullptr);
        Window.Input->CursorX = int(element->Position.x);
        Window.Input->CursorY = int(element->Position.y);
        Run(3);
        Window.Input->Mouse.Buttons[0] = 0x80;
        Run(1);
        Window.Input->Mouse.Buttons[0] = 0;
        Run(1);
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

// The wordmark in red in the middle of a black screen, then the fox emblem in its orange.
TEST_F(GlFrontScreens, TheLogosShowTheWordmarkAndTheEmblem)
{
    Load("logo.scn");
    HarrowfieldSplash* splash = FindGameObject("Splash")->Get<HarrowfieldSplash>();
    while (!splash->FaderIn)
        Run(1);
    platform::Image red = qwtest::ReadBackAndSave("front_logo_wordmark");
    ASSERT_FALSE(red.Rgba.empty());
    int redPixels = 0;
    for (int x = 300; x < 980; x += 4)
    {
        const Rgb c = PixelOf(red, x, 340);
        redPixels += c.r > 150 && c.g < 80;
    }
    EXPECT_GT(redPixels, 10) << "the red wordmark across the middle";
    while (!splash->Pause)
        Run(1);
    platform::Image fox = qwtest::ReadBackAndSave("front_logo_emblem");
    int orange = 0;
    for (int x = 440; x < 840; x += 4)
    {
        const Rgb c = PixelOf(fox, x, 280);
        orange += c.r > 200 && c.g > 90 && c.g < 170 && c.b < 90;
    }
    EXPECT_GT(orange, 20) << "the orange face across the emblem";
}

// The title banner over the backdrop, then the menu with its five buttons, then the options
// page with its ticks.
TEST_F(GlFrontScreens, TheTitleTheMenuAndTheOptionsPage)
{
    Load("FinalMainMenu.scn");
    Run(60);
    platform::Image title = qwtest::ReadBackAndSave("front_title");
    ASSERT_FALSE(title.Rgba.empty());
    int gold = 0;
    for (int x = 360; x < 920; x += 2)
    {
        const Rgb c = PixelOf(title, x, 190);
        gold += c.r > 200 && c.g > 150 && c.b < 100;
    }
    EXPECT_GT(gold, 20) << "the gold name on the banner";
    MainMenuMgr* menu = FindGameObject("MenuManager")->Get<MainMenuMgr>();
    Key(28, true);
    Run(1);
    Key(28, false);
    Run(100);
    ASSERT_FALSE(menu->OnTitle);
    platform::Image shown = qwtest::ReadBackAndSave("front_menu");
    const GUIBase* start = menu->StartGameButton;
    const Rgb button = PixelOf(shown, int(start->Position.x), int(start->Position.y) - 30);
    EXPECT_GT(button.b, button.r) << "the blue start button";
    ClickAt(menu->OptionButton);
    Run(5);
    ASSERT_EQ(engine->Menus.OpenMenus().back(), GameMenuIndices[OptionMenu]);
    qwtest::ReadBackAndSave("front_options");
}

} // namespace
