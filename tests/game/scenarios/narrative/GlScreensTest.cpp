// The screen-facing demo scene "s6_screens.scn" in the running engine on the OpenGL back end at
// 1280 x 720: read-backs of the narrative panel with its first page, the quest-log message
// being ticked, the pre-boss countdown over its overlay and a half-faded cover, saved under
// TestOutput/. Needs a display (the test run uses Xvfb) and skips without one.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/render/Graphics.h"
#include "game/scenarios/narrative/UI_Questlog.h"
#include "game/scenarios/staging/FadeScenario.h"
#include "game/scenarios/story/NarrativeScenario.h"
#include "game/scenarios/story/PreBossScenario.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace
{

class GlScreens : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("screens test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\s6_screens.scn";
        ASSERT_TRUE(Window.Frame(1.0 / 60.0));
        ASSERT_TRUE(Window.Frame(1.0 / 60.0));
        std::filesystem::create_directories("TestOutput");
    }
    void TearDown() override { Window.Stop(); }

    // Frames until the condition holds, at most limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            if (!Window.Frame(1.0 / 60.0))
                return false;
        }
        return done();
    }
    void Capture(const std::string& name)
    {
        Frame.Rgba.clear();
        ASSERT_TRUE(Graphics::Device.Gpu()->ReadBackFrame(Frame.Rgba, Frame.Width, Frame.Height));
        qwtest::SaveFrame(Frame, name);
    }
    // Red, green and blue of a pixel, y down.
    const uint8_t* Pixel(int x, int y) const { return &Frame.Rgba[(size_t(y) * size_t(Frame.Width) + size_t(x)) * 4]; }
    // Pixels of the text colour (255, 190, 75) in a box.
    int AmberIn(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint8_t* p = Pixel(x, y);
                n += p[0] > 200 && p[1] > 140 && p[1] < 230 && p[2] < 130;
            }
        return n;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    platform::Image Frame;
};

TEST_F(GlScreens, PanelsCountdownAndCoverShowInTurn)
{
    NarrativeScenario* narrative = FindGameObject("Briefing")->Get<NarrativeScenario>();
    UI_Questlog* quest = FindGameObject("HUD")->Get<UI_Questlog>();
    PreBossScenario* preBoss = FindGameObject("PreBoss")->Get<PreBossScenario>();
    FadeScenario* fade = FindGameObject("FadeToBlack")->Get<FadeScenario>();
    ASSERT_TRUE(narrative && quest && preBoss && fade);

    ASSERT_TRUE(RunUntil([&] { return narrative->TextState == TextHold; }));
    Capture("s6_narrative_page1");
    EXPECT_GT(AmberIn(340, 560, 900, 650), 200) << "the first page's text over the backdrop";
    const uint8_t* face = Pixel(264, 600); // the portrait at its shown place
    EXPECT_GT(face[0], 150);
    EXPECT_EQ(narrative->Lines[0]->Text, "Tank commander, this is harbour control.");
    EXPECT_EQ(quest->MessageIndex, TUT_TAB);

    ASSERT_TRUE(RunUntil([&] { return quest->State == QuestPanelShowingVerdict; }));
    Capture("s6_questlog_tick");
    int green = 0;
    for (int y = 60; y < 92; ++y)
        for (int x = 998; x < 1029; ++x)
            green += Pixel(x, y)[1] > 150 && Pixel(x, y)[0] < 120 && Pixel(x, y)[2] < 120;
    EXPECT_GT(green, 20) << "the green tick by the old message";

    ASSERT_TRUE(RunUntil([&] { return preBoss->State == PreBossCountdown && preBoss->GUIFadeTimer >= 1.0f; }));
    Window.Frame(1.0 / 60.0);
    Capture("s6_preboss_countdown");
    EXPECT_GT(AmberIn(576, 44, 704, 172), 50) << "the overlay's ring";

    ASSERT_TRUE(RunUntil([&] { return fade->IsTriggered && fade->Timer >= 1.0f; }, 4000));
    Capture("s6_half_faded");
    const uint8_t* middle = Pixel(640, 600);
    EXPECT_LT(int(middle[0]) + middle[1] + middle[2], 3 * 160) << "the cover darkens the screen";
    EXPECT_NEAR(fade->Cover->Colour.a, 0.5f, 0.05f);
}

} // namespace
