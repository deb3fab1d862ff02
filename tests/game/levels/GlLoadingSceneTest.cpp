// A level change on the OpenGL back end at 1280 x 720: the loading scene shows its picture at
// the lower right on black, then the play-test room starts under its fade from black and
// clears. Needs a display (the test run uses Xvfb) and skips without one. Read-backs are saved
// under TestOutput/.

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/render/Graphics.h"
#include "game/levels/LoadScene.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{

class GlLoadingScene : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Loading scene test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        ASSERT_EQ(DisplaySettings::Width, 1280);
        ASSERT_EQ(DisplaySettings::Height, 720);
        std::filesystem::create_directories("TestOutput");
    }
    void TearDown() override { Window.Stop(); }

    void RunFrame()
    {
        qwtest::TestClock().Advance(0.02);
        ASSERT_TRUE(engine->Frame());
    }

    // The mean brightness (0..255) of the box of the frame.
    static double Brightness(const platform::Image& frame, int x0, int y0, int x1, int y1)
    {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint8_t* p = &frame.Rgba[(size_t(y) * size_t(frame.Width) + size_t(x)) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / double((x1 - x0) * (y1 - y0));
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

TEST_F(GlLoadingScene, TheLoadingPictureShowsThenTheNextSceneFadesIn)
{
    ASSERT_TRUE(RequestLevelChange("playtestLevel_wip.scn"));
    RunFrame(); // loads the loading scene
    RunFrame(); // its first frame
    ASSERT_EQ(GetSceneName(), "Assets\\Scenes\\loadlevel.scn");
    const platform::Image loading = qwtest::ReadBackAndSave("levelflow_loading_scene");
    ASSERT_EQ(loading.Width, 1280);
    // The picture is 256 pixels square around (1088, 612); the rest of the screen is black.
    EXPECT_GT(Brightness(loading, 960, 484, 1216, 720), 15.0) << "the loading picture";
    EXPECT_GT(Brightness(loading, 1010, 680, 1166, 700), 100.0) << "its bar";
    EXPECT_LT(Brightness(loading, 0, 0, 900, 400), 2.0);

    for (int i = 0;
         i < 10 && (engine->Objects.LoadRequest || GetSceneName() != "Assets\\Scenes\\playtestLevel_wip.scn"); ++i)
        RunFrame();
    RunFrame(); // the room's first frame, under the black
    ASSERT_EQ(GetSceneName(), "Assets\\Scenes\\playtestLevel_wip.scn");
    const platform::Image start = qwtest::ReadBackAndSave("levelflow_fade_start");
    for (int i = 0; i < 70; ++i)
        RunFrame();
    const platform::Image faded = qwtest::ReadBackAndSave("levelflow_fade_done");

    const double before = Brightness(start, 0, 0, 1280, 720);
    const double after = Brightness(faded, 0, 0, 1280, 720);
    EXPECT_LT(before, 8.0) << "the room starts black";
    EXPECT_GT(after, 30.0) << "and is seen once the fade has run";
}

} // namespace
