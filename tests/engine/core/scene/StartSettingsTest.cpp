/*
 * Checks how a binary start settings file becomes a pending window size and the path of the first
 * scene. The tests build files byte by byte, read them with ReadStartSettingsFile and compare
 * StartWindowSize() and FirstScene. The pending size and DisplaySettings are global and outlive a
 * test, so each is set or cleared around the reads that depend on it. The last two tests read
 * files made elsewhere: Init.stn in the working directory and the output of the start tool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/settings/StartSettings.h"

namespace
{

namespace fs = std::filesystem;

// Gives the four bytes of a value, lowest first: 1920 is 0x780 and becomes 80 07 00 00. Going
// through unsigned keeps the shifts well defined for negatives, so -1 becomes four ff bytes.
std::string Int32(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return {char(u & 0xff), char(u >> 8 & 0xff), char(u >> 16 & 0xff), char(u >> 24 & 0xff)};
}

// Lays out width, height, a zero, the name length and the name. The length is passed apart from
// the name so that it can be wrong, as in the row that declares 10 bytes and supplies 3.
std::string File(int32_t w, int32_t h, int32_t n, const std::string& name)
{
    return Int32(w) + Int32(h) + Int32(0) + Int32(n) + name;
}

// A pending size of 0 by 0 means that none was requested, and an empty Scene that no name was
// accepted.
struct Case
{
    const char* What;
    std::string Bytes;
    int32_t PendingWidth;
    int32_t PendingHeight;
    std::string Scene;
};

class StartSettingsFile : public testing::Test
{
protected:
    const std::string Path = std::string("scenetest_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".stn";
    StartSettingsFile()
    {
        // These values fill in for a side that is refused when the other is accepted, so the
        // expected sizes below depend on them.
        DisplaySettings::Width = 1280;
        DisplaySettings::Height = 720;
    }
    ~StartSettingsFile() override
    {
        std::error_code ec;
        fs::remove(Path, ec);
        // The pending size is global and would otherwise be seen by the next test in the process.
        StartWindowSize() = {};
    }
};

TEST_F(StartSettingsFile, SizesInRangeArePendingAndNamesBecomeScenePaths)
{
    const std::string longName(255, 'L');
    // A side out of range is replaced on its own: 1921 by 1080 gives 1280 by 1080, and 640 by 479
    // gives 640 by 720. With neither side accepted, nothing is pending. A file that ends early
    // keeps the sizes read so far, so four bytes holding 1024 give 1024 by 720 and no scene. The
    // name with a zero inside passes its length of 6, or the string would stop at the zero.
    const Case cases[] = {
        {"both accepted", File(1920, 1080, 6, "Level1"), 1920, 1080, "Assets\\Scenes\\Level1.scn"},
        {"lowest accepted", File(640, 480, 10, "EngineDemo"), 640, 480, "Assets\\Scenes\\EngineDemo.scn"},
        {"width too wide", File(1921, 1080, 1, "a"), 1280, 1080, "Assets\\Scenes\\a.scn"},
        {"height too low", File(640, 479, 1, "a"), 640, 720, "Assets\\Scenes\\a.scn"},
        {"width only", File(800, 0, 1, "a"), 800, 720, "Assets\\Scenes\\a.scn"},
        {"neither", File(0, 0, 10, "EngineDemo"), 0, 0, "Assets\\Scenes\\EngineDemo.scn"},
        {"a name of 255 bytes", File(0, 0, 255, longName), 0, 0, "Assets\\Scenes\\" + longName + ".scn"},
        {"no name", File(0, 0, 0, ""), 0, 0, "Assets\\Scenes\\.scn"},
        {"a zero inside ends the name", File(0, 0, 6, std::string("Ab\0cde", 6)), 0, 0, "Assets\\Scenes\\Ab.scn"},
        {"a length of 256", File(0, 0, 256, std::string(256, 'x')), 0, 0, ""},
        {"a negative length", File(0, 0, -1, "abc"), 0, 0, ""},
        {"a name cut short", File(0, 0, 10, "abc"), 0, 0, ""},
        {"a name that climbs out", File(0, 0, 11, "..\\..\\evil\\"), 0, 0, ""},
        {"an absolute name", File(0, 0, 4, "/etc"), 0, 0, ""},
        {"only the width", Int32(1024), 1024, 720, ""},
        {"twelve bytes", Int32(1024) + Int32(600) + Int32(0), 1024, 600, ""},
        {"an empty file", "", 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        StartWindowSize() = {};
        { std::ofstream(Path, std::ios::binary) << c.Bytes; }
        StartSettings settings;
        // Even the empty file counts as read; false is left for a file that is missing, as the
        // next test shows.
        EXPECT_TRUE(ReadStartSettingsFile(Path, settings)) << c.What;
        EXPECT_EQ(StartWindowSize().Width, c.PendingWidth) << c.What;
        EXPECT_EQ(StartWindowSize().Height, c.PendingHeight) << c.What;
        EXPECT_EQ(settings.FirstScene, c.Scene) << c.What;
        EXPECT_EQ(DisplaySettings::Width, 1280) << "the display size is left to the renderer";
    }
}

TEST_F(StartSettingsFile, AMissingFileRequestsNothing)
{
    StartSettings settings;
    EXPECT_FALSE(ReadStartSettingsFile("scenetest_no_such.stn", settings));
    EXPECT_EQ(settings.FirstScene, "");
    EXPECT_FALSE(StartWindowSize().Requested());
}

// Height 900 is accepted alone, so the width comes from the display, 1280. Then 1024 is accepted
// and 5000 is not, and the height stays at the pending 900 instead of going back to 720.
TEST(StartResolution, AnAcceptedValueKeepsTheOtherAlreadyPending)
{
    DisplaySettings::Width = 1280;
    DisplaySettings::Height = 720;
    PendingWindowSize pending;
    ReadStartResolution(0, 900, pending);
    EXPECT_EQ(pending.Width, 1280);
    EXPECT_EQ(pending.Height, 900);
    ReadStartResolution(1024, 5000, pending);
    EXPECT_EQ(pending.Width, 1024);
    EXPECT_EQ(pending.Height, 900);
}

TEST(StartResolution, TheGeneratedInitFileStartsWindowedOnTheLogos)
{
    StartSettings settings;
    ASSERT_TRUE(ReadStartSettingsFile("Init.stn", settings));
    EXPECT_EQ(settings.FirstScene, "Assets\\Scenes\\logo.scn");
    EXPECT_FALSE(StartWindowSize().Requested());
    // This test has no fixture to clear the global for it.
    StartWindowSize() = {};
}

// The start tool takes a scene with or without its extension; both start the same scene.
TEST(StartResolution, TheStartToolTakesASceneNameWithOrWithoutItsExtension)
{
    // Relative to the working directory, so the test is skipped when it runs somewhere the tool
    // cannot be found.
    const fs::path tool = fs::path("..") / "tools" / "gen_init_stn";
    if (!fs::exists(tool))
        GTEST_SKIP() << "tool not built: " << tool;
    const fs::path folder = fs::path("scenetest_gen_init_stn");
    fs::create_directories(folder);
    const struct
    {
        const char* Argument;
        const char* Scene;
    } cases[] = {
        {"level2", "Assets\\Scenes\\level2.scn"},
        {"level2.scn", "Assets\\Scenes\\level2.scn"},
        {"s6_screens", "Assets\\Scenes\\s6_screens.scn"},
        {"ending.scn", "Assets\\Scenes\\ending.scn"},
    };
    // The rows share one folder, so each run of the tool has to replace the Init.stn of the run
    // before.
    for (const auto& c : cases)
    {
        const std::string command = tool.string() + " " + folder.string() + " " + c.Argument;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        StartSettings settings;
        ASSERT_TRUE(ReadStartSettingsFile((folder / "Init.stn").string(), settings)) << c.Argument;
        EXPECT_EQ(settings.FirstScene, c.Scene) << c.Argument;
        StartWindowSize() = {};
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
