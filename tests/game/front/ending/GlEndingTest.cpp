// The effects demo and the ending on the OpenGL back end at 1280 x 720: read-backs of a flame
// and an explosion half-way through, and of a credit on screen with a lyric line. Needs a
// display (the test run uses Xvfb) and skips without one. Read-backs are saved under TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/system/Random.h"
#include "game/front/ending/EndingSceneAnim.h"
#include "game/front/ending/EndingSongLyrics.h"
#include "game/rules/CineMgr.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{

class GlPresentationScenes : public testing::Test
{
protected:
    // The window is opened here, not in Start: a skip inside a helper would return from the
    // helper only, and the test would go on without an engine.
    void SetUp() override
    {
        if (!Window.Open("Presentation test"))
            GTEST_SKIP() << "no display";
    }
    void Start(const char* scene)
    {
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        platform::SetGameRandSource(nullptr);
        Window.engine->Objects.ScenePath = scene;
        ASSERT_TRUE(Window.Frame(0.02));
        std::filesystem::create_directories("TestOutput");
    }
    void TearDown() override
    {
        CineMgr::Instance().State = CineMgrState::None;
        Window.Stop();
    }
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.02)
            ASSERT_TRUE(Window.Frame(0.02));
    }
    // Pixels of the frame whose colour is hot (red well above blue) inside a box.
    static int HotPixels(const platform::Image& f, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(f.Height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(f.Width, x1); ++x)
            {
                const uint8_t* p = &f.Rgba[(size_t(y) * f.Width + x) * 4];
                n += p[0] > 180 && p[0] > p[2] + 80;
            }
        return n;
    }
    qwtest::RealWindowEngine Window;
};

TEST_F(GlPresentationScenes, FlameAndExplosionMidWay)
{
    ASSERT_NO_FATAL_FAILURE(Start("Assets\\Scenes\\fx_demo.scn"));
    Run(0.9); // rings lit and rising, the explosions at their fullest
    const platform::Image frame = qwtest::ReadBackAndSave("fx_demo_midway");
    ASSERT_FALSE(frame.Rgba.empty());
    int x = 0, y = 0;
    ASSERT_TRUE(qwtest::WorldToPixel({-16, 2, 2}, frame, x, y));
    EXPECT_GT(HotPixels(frame, x - 80, y - 120, x + 80, y + 40), 200) << "the flame at " << x << "," << y;
    ASSERT_TRUE(qwtest::WorldToPixel({-3, 1.5, 4}, frame, x, y));
    EXPECT_GT(HotPixels(frame, x - 80, y - 80, x + 80, y + 80), 200) << "the mushroom explosion";
}

TEST_F(GlPresentationScenes, CreditOnScreenWithALyricLine)
{
    ASSERT_NO_FATAL_FAILURE(Start("Assets\\Scenes\\ending.scn"));
    Run(9.0);
    GameObject* camera = FindGameObject("EndingCamera");
    ASSERT_NE(camera, nullptr);
    const EndingSceneAnim* ending = camera->Get<EndingSceneAnim>();
    const EndingSongLyrics* lyrics = FindGameObject("EndingLyrics")->Get<EndingSongLyrics>();
    ASSERT_EQ(ending->Phase, EndingPhase::Scroll);
    const GUIImage* first = ending->Credit(0);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->Position.y, 720.0f) << "the first credit is up on the screen";
    ASSERT_NE(lyrics->Text(), nullptr);
    EXPECT_GT(lyrics->Text()->Colour.a, 0.5f);
    const platform::Image frame = qwtest::ReadBackAndSave("ending_credits");
    ASSERT_FALSE(frame.Rgba.empty());
    // White text of the credit over the dark panel on the right, the lyric at the lower left.
    auto white = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint8_t* p = &frame.Rgba[(size_t(y) * frame.Width + x) * 4];
                n += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return n;
    };
    const int cy = int(first->Position.y);
    EXPECT_GT(white(700, std::max(0, cy - 30), 1220, std::min(719, cy + 30)), 100);
    EXPECT_GT(white(40, 460, 640, 515), 50) << "the lyric line";
}

} // namespace
