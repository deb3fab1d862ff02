#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/platform/system/FileSystem.h"
#include "engine/platform/system/Random.h"
#include "game/front/ending/EndingFiles.h"
#include "game/front/ending/EndingSceneAnim.h"
#include "game/front/ending/EndingSongLyrics.h"
#include "game/rules/CineMgr.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Names = std::vector<std::string>;

TEST(EndingFiles, CreditsListReadsEveryWord)
{
    const struct
    {
        const char* Text;
        Names Expected;
    } cases[] = {
        {"a b\nc", {"a", "b", "c"}},
        {"\ta\n\n  b\t\tc  \n", {"a", "b", "c"}},
        {"a a b", {"a", "a", "b"}}, // a repeated spacer keeps what follows it
        {"", {}},
        {" \n\t \n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ending::ParseCreditsList(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(EndingFiles, LyricsEntriesUpToTheEnd)
{
    using L = std::vector<std::pair<float, std::string>>;
    const struct
    {
        const char* Text;
        L Expected;
    } cases[] = {
        {"2.5 first\n3 second", {{2.5f, " first"}, {3.0f, " second"}}},
        {"0 x\n2 y", {}},
        {"\n\n  1  two blanks\n", {{1.0f, "  two blanks"}}},
        {"1 a\n4", {{1.0f, " a"}}}, // a bare number at the very end is not shown
        {"-1 quick\n", {{-1.0f, " quick"}}},
        {"1.5e0 exp\n0\n9 after the end", {{1.5f, " exp"}}},
        {"oops no number\n2 kept", {{2.0f, " kept"}}}, // a malformed line goes, the rest stays
        {"1 a\r\n2 b\r\n", {{1.0f, " a"}, {2.0f, " b"}}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Text);
        testing::internal::CaptureStdout();
        const std::vector<ending::LyricLine> lines = ending::ParseLyrics(c.Text);
        testing::internal::GetCapturedStdout();
        L got;
        for (const auto& l : lines)
            got.push_back({l.HoldSeconds, l.Text});
        EXPECT_EQ(got, c.Expected);
    }
    const std::string longLine = "1 " + std::string(400, 'x') + "\n2 next";
    const std::vector<ending::LyricLine> lines = ending::ParseLyrics(longLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text.size(), ending::MaxLyricText);
    EXPECT_EQ(lines[1].Text, " next");
}

TEST(EndingFiles, PathsOutsideTheGameFolderAreRefused)
{
    for (const char* path : {"../secret.txt", "Assets/../../x.txt", "/etc/passwd", "\\x.txt", "C:\\credits.txt",
                             "Assets\\..\\x.txt"})
    {
        SCOPED_TRACE(path);
        std::string out = "stale";
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ending::ReadEndingFile(path, "Reader", out));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("Reader: refused"), std::string::npos) << printed;
        EXPECT_TRUE(out.empty());
    }
    std::string out;
    // A Windows-style relative path is found (separators mapped).
    EXPECT_TRUE(ending::ReadEndingFile("Assets\\Data\\credits.txt", "Reader", out));
    EXPECT_NE(out.find("Credit_Title.png"), std::string::npos);
}

// The shipped ending scene, run at 0.02 s a frame from its load.
class EndingScene : public qwtest::ScenarioHarness
{
protected:
    EndingScene() { FirstScene = "Assets\\Scenes\\ending.scn"; }
    void SetUp() override
    {
        qwtest::ScenarioHarness::SetUp();
        platform::SetGameRandSource(nullptr); // the scenery turns its rocks at random
    }
    void TearDown() override
    {
        CineMgr::Instance().State = CineMgrState::None;
        qwtest::ScenarioHarness::TearDown();
    }
    float Seconds() const { return static_cast<float>(Frame) * 0.02f; }
};

TEST_F(EndingScene, ScrollsTheCreditsWithTheLyricsThenMovesOn)
{
    GameObject* camera = FindGameObject("EndingCamera");
    ASSERT_NE(camera, nullptr);
    EndingSceneAnim* ending = camera->Get<EndingSceneAnim>();
    EndingSongLyrics* lyrics = Find<EndingSongLyrics>("EndingLyrics");
    ASSERT_NE(ending, nullptr);
    ASSERT_NE(lyrics, nullptr);
    Step(); // the components start
    ASSERT_EQ(ending->CreditCount(), 10u);
    const float h = float(GameResolution::Height());
    for (size_t k = 0; k < 10; ++k)
        EXPECT_FLOAT_EQ(ending->Credit(k)->Position.y, h - 128.0f + float(k + 1) * 64.0f);
    std::string expectedLyrics;
    std::vector<std::string> lyricLines;
    {
        std::string text;
        ASSERT_TRUE(platform::ReadTextFile("Assets/Data/lyrics.txt", text));
        for (const auto& l : ending::ParseLyrics(text))
            lyricLines.push_back(l.Text);
    }
    ASSERT_EQ(lyricLines.size(), 8u);

    std::vector<std::pair<EndingPhase, float>> phases{{ending->Phase, Seconds()}};
    std::vector<std::pair<std::string, float>> shown; // a lyric line and when it first showed
    float requestedAt = -1.0f;
    bool heldInMiddle = true;
    float maxWhiteAlpha = 0.0f;
    while (Frame < 2500 && requestedAt < 0.0f)
    {
        Step();
        if (ending->Phase != phases.back().first)
            phases.push_back({ending->Phase, Seconds()});
        const GUIText* text = lyrics->Text();
        ASSERT_NE(text, nullptr);
        if (text->Colour.a > 0.0f && (shown.empty() || shown.back().first != text->Text))
            shown.push_back({text->Text, Seconds()});
        if (ending->Phase == EndingPhase::Hold)
            heldInMiddle = heldInMiddle && ending->Credit(9)->Position.y == 0.5f * h;
        if (ending->Phase == EndingPhase::FromWhite)
            maxWhiteAlpha = std::max(maxWhiteAlpha, ending->Screen()->Colour.a);
        if (engine->Objects.LoadRequest)
            requestedAt = Seconds();
    }
    // The recorded timeline: phase, and when it began (Start gives its update back, then each
    // phase takes its own time; the scroll takes (1232 - 360) / 40 = 21.8 s).
    const std::vector<std::pair<EndingPhase, float>> expected{
        {EndingPhase::FromWhite, 0.02f}, {EndingPhase::Still1, 1.04f},
        {EndingPhase::Turn, 2.04f},     {EndingPhase::Still2, 3.04f},    {EndingPhase::PanelIn, 4.04f},
        {EndingPhase::Scroll, 5.04f},   {EndingPhase::Hold, 26.84f},     {EndingPhase::FadeOut, 31.84f}};
    ASSERT_EQ(phases.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(phases[i].first, expected[i].first) << i;
        // A float timer run down in steps of 0.02 may need one frame more than its time, so each
        // phase may start up to a frame later than the one before it.
        EXPECT_GE(phases[i].second, expected[i].second - 0.021f) << "phase " << int(expected[i].first);
        EXPECT_LE(phases[i].second, expected[i].second + 0.021f * float(i + 1)) << "phase " << int(expected[i].first);
    }
    EXPECT_TRUE(heldInMiddle);
    EXPECT_GT(maxWhiteAlpha, 0.9f);
    EXPECT_GE(requestedAt, 33.84f - 0.021f);
    EXPECT_LE(requestedAt, 33.84f + 0.021f * 10);
    EXPECT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\FinalMainMenu.scn");
    EXPECT_FLOAT_EQ(ending->Screen()->Colour.a, 1.0f);
    EXPECT_NEAR(camera->GetTransform()->GetEulerDegrees().y, 45.0f, 0.01f);
    EXPECT_FLOAT_EQ(ending->Panel()->Colour.a, 0.5f);
    // The lyric lines in file order, each 0.5 + 3 + 0.5 s and one reading update apart.
    ASSERT_EQ(shown.size(), lyricLines.size());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_EQ(shown[i].first, lyricLines[i]);
        // Three steps an entry, each of which may take a frame more than its time.
        EXPECT_GE(shown[i].second, 0.04f + float(i) * 4.02f - 0.021f) << i;
        EXPECT_LE(shown[i].second, 0.04f + float(i) * 4.02f + 0.021f * float(3 * i + 1)) << i;
    }
}

// Without a credit list the ending still holds, fades out and moves on; phase times of 0 end
// their phase at once without dividing by them.
TEST_F(EndingScene, AnEmptyListStillMovesOn)
{
    LoadReadable("object Empty\n  component EndingSceneAnim\n    FadeInTime = 0\n    TurnTime = 0\n"
                 "    BlackFadeIn = 0\n    FadeOutTime = 0\n    StillTime1 = 0\n    StillTime2 = 0\n"
                 "    TextStop = 0.1\n    CreditsFile = Assets/Data/none.txt\n    NextScene = after.scn\n");
    FindGameObject("EndingCamera")->Destroy();
    Step(2);
    EndingSceneAnim* ending = Find<EndingSceneAnim>("Empty");
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->CreditCount(), 0u);
    engine->Objects.LoadRequest = false;
    for (int i = 0; i < 30 && !engine->Objects.LoadRequest; ++i)
    {
        Step();
        EXPECT_FALSE(std::isnan(ending->Screen()->Colour.a));
    }
    EXPECT_TRUE(engine->Objects.LoadRequest);
    EXPECT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\after.scn");
}

} // namespace
