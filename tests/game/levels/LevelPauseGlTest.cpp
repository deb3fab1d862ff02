// The first test level on the OpenGL back end: after the start fade the level is in view, and
// Escape fades the pause page in over it. Needs a display (the test run uses Xvfb) and skips
// without one. Read-backs are saved under TestOutput/.

#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/input/InputDevices.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/rules/PlayerEvents.h"
#include "game/rules/CineMgr.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{

struct Pixel
{
    int R, G, B;
};

Pixel At(const platform::Image& image, int x, int y)
{
    const uint8_t* p = &image.Rgba[(size_t(y) * size_t(image.Width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

int Distance(Pixel a, Pixel b)
{
    return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
}

class LevelPauseGl : public testing::Test
{
protected:
    void SetUp() override
    {
        CineMgr::Instance().State = CineMgrState::None;
        if (!Window.Open("Level pause test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\flow_a.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\flow_a.scn");
    }

    void TearDown() override
    {
        Window.Stop();
        CineMgr::Instance().State = CineMgrState::None;
    }

    void RunFrame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_TRUE(Window.Frame(0.025));
        }
    }

    platform::Image ReadBack(const std::string& name)
    {
        platform::Image frame = qwtest::ReadBackFrame();
        qwtest::SaveFrame(frame, name);
        return frame;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

TEST_F(LevelPauseGl, EscapeFadesThePausePageInOverTheLevel)
{
    RunFrame(40); // past the start fade
    const StandardLvlMgr* manager = FindGameObject("LevelManager")->Get<StandardLvlMgr>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->FadeImage->Colour.a, 0.0f);
    const platform::Image playing = ReadBack("flow_a_playing");

    Window.Input->Keys[1] = 0x80; // Escape
    RunFrame();
    Window.Input->Keys[1] = 0;
    RunFrame(4);
    ASSERT_GT(manager->PauseFadeTimer, 0.0f);
    ASSERT_LT(manager->PauseFadeTimer, manager->PauseFadeDuration);
    const platform::Image fading = ReadBack("flow_a_pause_fading");
    RunFrame(12);
    ASSERT_EQ(manager->PauseFadeTimer, manager->PauseFadeDuration);
    const platform::Image paused = ReadBack("flow_a_paused");
    ASSERT_EQ(paused.Width, playing.Width);
    ASSERT_EQ(fading.Width, playing.Width);

    // Points of the page's background only, of its overlay, and of a button, against the level.
    struct Probe
    {
        const char* What;
        int X, Y;
        int Layers; // fading layers stacked there: with more than two the colour's path bends
    };
    const Probe probes[] = {{"background", 260, 110, 1}, {"overlay", 400, 200, 2}, {"quit button", 700, 470, 3}};
    for (const Probe& p : probes)
    {
        const Pixel before = At(playing, p.X, p.Y);
        const Pixel mid = At(fading, p.X, p.Y);
        const Pixel after = At(paused, p.X, p.Y);
        EXPECT_GT(Distance(before, after), 40) << p.What << ": the page covers the level";
        EXPECT_GT(Distance(before, mid), 10) << p.What << ": half faded in";
        EXPECT_GT(Distance(mid, after), 10) << p.What << ": not yet fully";
        if (p.Layers <= 2)
        {
            EXPECT_LE(Distance(before, mid) + Distance(mid, after), Distance(before, after) + 20)
                << p.What << ": between the two";
        }
        else
        {
            EXPECT_LT(Distance(before, mid), Distance(before, after)) << p.What << ": between the two";
            EXPECT_LT(Distance(mid, after), Distance(before, after)) << p.What << ": between the two";
        }
    }
    // Outside the page the level still shows, unchanged but for the tank's HUD, which hides.
    EXPECT_LT(Distance(At(playing, 40, 700), At(paused, 40, 700)), 12);
}

TEST_F(LevelPauseGl, ThePlayersDeathFadesTheDefeatScreenInWithItsTwoButtons)
{
    RunFrame(40);
    const StandardLvlMgr* manager = FindGameObject("LevelManager")->Get<StandardLvlMgr>();
    ASSERT_NE(manager, nullptr);
    DispatchPlayerEvent(PLAYER_DEAD);
    RunFrame(64); // past the defeat fade
    ASSERT_EQ(manager->DefeatFadeTimer, 0.0f);
    const platform::Image defeat = ReadBack("flow_a_defeat");
    ASSERT_FALSE(defeat.Rgba.empty());
    // The screen's red over the level, and the two buttons' own colour below its middle.
    const Pixel screen = At(defeat, 200, 100);
    EXPECT_GT(screen.R, screen.G + 40);
    EXPECT_GT(screen.R, screen.B + 40);
    for (int x : {480 - 100, 800 - 100})
    {
        const Pixel button = At(defeat, x, 580);
        EXPECT_GT(button.B, button.R) << "button at " << x;
    }
}

} // namespace
