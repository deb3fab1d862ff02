// The HUD scene in the running engine on the OpenGL back end at 1280 x 720, with a scripted
// mouse: the cursor ring and its three green health blips around the mouse, then the pause
// screen pushed over it with its panels and buttons at their places, a button lit under the
// mouse. Needs a display (the test run uses Xvfb) and skips without one. Read-backs are saved
// under TestOutput/.

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/gui/MenuManager.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/window/WindowHost.h"
#include "game/presentation/ButtonHover.h"
#include "game/presentation/GameMenus.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/rules/CineMgr.h"
#include "game/rules/LevelEvent.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

struct Rgb
{
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool Near(const Rgb& c, int r, int g, int b, int tolerance = 10)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

bool Green(const Rgb& c)
{
    return c.g > 200 && c.r < 60 && c.b < 60;
}

platform::NullInputDevices* gDevices = nullptr;

class GlHud : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("HUD test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        gDevices = Window.Input;
        ASSERT_EQ(DisplaySettings::Width, 1280);
        ASSERT_EQ(DisplaySettings::Height, 720);
        engine->Objects.ScenePath = "Assets\\Scenes\\hud_demo.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\hud_demo.scn");
        RunFrame(); // the components start
        GameObject* gun = FindGameObject("GunEmplacSys");
        ASSERT_NE(gun, nullptr);
        Panel = gun->Get<UI_CursorExtendedUI>();
        ASSERT_NE(Panel, nullptr);
        std::filesystem::create_directories("TestOutput");
    }

    void TearDown() override
    {
        CineMgr::Instance().State = CineMgrState::None;
        Window.Stop();
        gDevices = nullptr;
    }

    void RunFrame()
    {
        ASSERT_TRUE(Window.Frame(1.0 / 60.0));
        Frame.Rgba.clear();
    }

    void MoveMouse(int x, int y)
    {
        gDevices->CursorX = x;
        gDevices->CursorY = y;
    }

    Rgb Pixel(int x, int y)
    {
        if (Frame.Rgba.empty())
        {
            EXPECT_TRUE(Graphics::Device.Gpu()->ReadBackFrame(Frame.Rgba, Frame.Width, Frame.Height));
        }
        if (x < 0 || y < 0 || x >= Frame.Width || y >= Frame.Height)
            return {-1, -1, -1};
        const uint8_t* p = &Frame.Rgba[(size_t(y) * size_t(Frame.Width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    void Save(const std::string& name)
    {
        Pixel(0, 0);
        qwtest::SaveFrame(Frame, name);
    }

    // Where blip i's pip lies around the mouse: 50 pixels out, turned 80 + 20 i degrees from
    // straight up, through the left.
    static void PipAt(int i, int mx, int my, int& x, int& y)
    {
        const double a = (80.0 + 20.0 * i) * 3.14159265358979 / 180.0;
        x = int(std::lround(mx - 50.0 * std::sin(a)));
        y = int(std::lround(my - 50.0 * std::cos(a)));
    }

    // Green pixels within 3 of a point.
    int GreenAround(int cx, int cy)
    {
        int n = 0;
        for (int y = cy - 3; y <= cy + 3; ++y)
            for (int x = cx - 3; x <= cx + 3; ++x)
                n += Green(Pixel(x, y));
        return n;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    UI_CursorExtendedUI* Panel = nullptr;
    platform::Image Frame;
};

TEST_F(GlHud, ThreeGreenBlipsAndTheRingFollowTheMouse)
{
    engine->GUI.GetCursor()->Visible = false; // the ring alone
    const int mx = 500, my = 300;
    MoveMouse(mx, my);
    RunFrame();
    RunFrame();
    Save("HudRingAt500x300");
    for (int i = 0; i < 11; ++i)
    {
        int x = 0, y = 0;
        PipAt(i, mx, my, x, y);
        if (i < 3)
            EXPECT_GT(GreenAround(x, y), 10) << "blip " << i << " at " << x << ", " << y;
        else
            EXPECT_EQ(GreenAround(x, y), 0) << "blip " << i << " is off";
    }
    // The ring's outer circle, 60 pixels out, above and to the right where no blip lies.
    EXPECT_GT(Pixel(mx + 60, my).r, 150) << Pixel(mx + 60, my);
    EXPECT_GT(Pixel(mx, my - 60).b, 150) << Pixel(mx, my - 60);
    EXPECT_LT(Pixel(mx, my - 50).r, 100) << "clear between the circles " << Pixel(mx, my - 50);
    // The empty weapon bar draws nothing.
    EXPECT_LT(Pixel(150, 66).b, 100) << Pixel(150, 66);

    MoveMouse(900, 520);
    RunFrame();
    int x = 0, y = 0;
    PipAt(1, 900, 520, x, y);
    EXPECT_GT(GreenAround(x, y), 10);
    PipAt(1, mx, my, x, y);
    EXPECT_EQ(GreenAround(x, y), 0) << "gone from where it was";
    Save("HudRingAt900x520");
}

TEST_F(GlHud, ThePauseScreenShowsItsPanelsAndButtonsAtTheirPlaces)
{
    engine->Menus.SetMenusOpen(false);
    BuildGameMenus();
    ASSERT_EQ(GameMenuIndices.size(), 9u);
    const int32_t pause = GameMenuIndices[PauseMenu];
    for (const char* name : {"Resume", "Restart", "Option", "HowToPlay", "Return", "Quit"})
        engine->Menus.SetItemCallback(pause, name, &ShowButtonHover);
    // What the level does on Escape: the ring hides, the page comes up.
    CineMgr::Instance().State = CineMgrState::Idle;
    LevelEventType paused(LEVEL_PAUSE, new LevelEventData("T"));
    engine->Events.Dispatch(paused);
    engine->Menus.SetMenusOpen(true);
    engine->Menus.PushMenu(pause);
    MoveMouse(1259, 700);
    RunFrame();
    RunFrame();
    Save("HudPauseMenu");

    // The six buttons in their normal look: the fill just inside each one's left edge.
    struct Place
    {
        const char* Name;
        float X, Y;
    };
    const Place buttons[] = {{"Resume", 490, 280},    {"Restart", 490, 385}, {"Option", 490, 490},
                             {"HowToPlay", 790, 280}, {"Return", 790, 385}, {"Quit", 790, 490}};
    for (const Place& b : buttons)
    {
        const int x = int(b.X - 139 + 10), y = int(b.Y - 42.5f + 12);
        EXPECT_TRUE(Near(Pixel(x, y), 30, 70, 130)) << b.Name << " " << Pixel(x, y);
        // The frame's right end reaches 139 pixels right of the centre, no further.
        EXPECT_FALSE(Near(Pixel(int(b.X + 145), y), 30, 70, 130)) << b.Name;
    }
    // The panel behind: the big background from (202, 23) to (1078, 697), the overlay on it
    // from (330, 135) to (950, 585) holding the buttons; outside both, the scene's background
    // colour.
    const Rgb outside = Pixel(100, 10);
    const Rgb background = Pixel(640, 60), overlay = Pixel(640, 560);
    EXPECT_TRUE(Near(outside, 26, 26, 51)) << outside;
    EXPECT_FALSE(Near(background, outside.r, outside.g, outside.b, 4)) << background;
    EXPECT_FALSE(Near(overlay, background.r, background.g, background.b, 4)) << overlay;
    EXPECT_TRUE(Near(Pixel(640, 15), outside.r, outside.g, outside.b, 2)) << "above the background";
    EXPECT_FALSE(Panel->Overlay->Active) << "the ring hides while paused";

    // The mouse over "Resume" lights it through the shared hover look.
    MoveMouse(490, 280);
    RunFrame();
    RunFrame();
    Save("HudPauseMenuResumeLit");
    EXPECT_TRUE(Near(Pixel(490 - 129, 280 - 30), 250, 180, 40)) << Pixel(490 - 129, 280 - 30);
    EXPECT_TRUE(Near(Pixel(490 - 129, 385 - 30), 30, 70, 130)) << "Restart stays normal";
}

// The main menu's buttons in their row, then the option page over it: its two sound ticks shown,
// the full-screen tick hidden by its alpha.
TEST_F(GlHud, TheMainMenuAndTheOptionPageShowTheirElements)
{
    engine->Menus.SetMenusOpen(false);
    BuildGameMenus();
    engine->Menus.SetMenusOpen(true);
    engine->Menus.PushMenu(GameMenuIndices[MainMenu]);
    MoveMouse(1259, 700);
    RunFrame();
    RunFrame();
    Save("HudMainMenu");
    const float centres[][2] = {{340, 485}, {640, 485}, {940, 485}, {500, 595}, {780, 595}};
    for (const auto& c : centres)
        EXPECT_TRUE(Near(Pixel(int(c[0]) - 129, int(c[1]) - 30), 30, 70, 130)) << c[0] << ", " << c[1];

    engine->Menus.PushMenu(GameMenuIndices[OptionMenu]);
    RunFrame();
    Save("HudOptionPage");
    auto tickLit = [&](int cx, int cy)
    {
        int n = 0;
        for (int y = cy - 12; y <= cy + 12; ++y)
            for (int x = cx - 11; x <= cx + 11; ++x)
                n += Pixel(x, y).g > 180 && Pixel(x, y).r < 120;
        return n;
    };
    EXPECT_GT(tickLit(564, 200), 20) << "music tick";
    EXPECT_GT(tickLit(564, 250), 20) << "sound-effects tick";
    EXPECT_EQ(tickLit(564, 300), 0) << "full-screen tick hidden";
}

} // namespace
