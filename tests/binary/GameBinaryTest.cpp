/*
 * Starts the built game as a process of its own and judges it from outside, by its windows,
 * message boxes, exit code and captured output. The fixture gives each test a fresh runtime
 * folder, and every game process gets such a folder when it is constructed. A test starts a game,
 * waits for a window or box to appear, lets the game end and then checks the exit code. The last
 * test wants no display, so it stands outside the fixture and manages its own folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;
using namespace qwtest;

namespace
{

const char* kCaption = "Quarrowind - Tessaport";

class GameBinary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp, so runtime is still empty when TearDown runs and nothing is
        // removed.
        if (!HaveDisplay())
            GTEST_SKIP() << "no X display";
        runtime = fs::temp_directory_path() /
                  ("qw_game_" + std::to_string(::getpid()) + "_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process ids are reused, so an earlier run that died before TearDown may have left a
        // folder of the same name.
        fs::remove_all(runtime);
        fs::create_directories(runtime);
    }
    void TearDown() override { fs::remove_all(runtime); }
    fs::path runtime;
};

}  // namespace

TEST_F(GameBinary, ShowsTheWindowTogglesFullScreenRefusesASecondInstanceAndClosesCleanly)
{
    GameProcess game(runtime.string());
    ASSERT_TRUE(game.Start());
    // The splash is up for at least its fade in and out, a quarter of a second.
    WindowInfo splash;
    EXPECT_TRUE(game.WaitForWindow("Quarrowind - Tessaport - Splash", "GameSplash", 0, 0, splash))
        << ReadFile(game.OutputPath);
    WindowInfo window;
    ASSERT_TRUE(game.WaitForWindow(kCaption, "GameWindow", 1280, 720, window))
        << ReadFile(game.OutputPath) << game.Stacks();
    EXPECT_EQ(window.X, 0);
    EXPECT_EQ(window.Y, 0);

    // F2 goes to borderless full screen over the whole screen and back to the 1280 x 720 window.
    SendKey("F2");
    WindowInfo full;
    int screenWidth = 0, screenHeight = 0;
    ScreenSize(screenWidth, screenHeight);
    EXPECT_TRUE(game.WaitForWindow(kCaption, "GameWindow", screenWidth, screenHeight, full));
    SendKey("F2");
    // This wait fills window again, so the close request below goes to the window as it is after
    // both switches.
    EXPECT_TRUE(game.WaitForWindow(kCaption, "GameWindow", 1280, 720, window));

    // Both processes get the same runtime folder, unlike games of different tests, which must not
    // see each other as a running instance.
    GameProcess second(runtime.string());
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.WaitClosingMessageBoxes(kCaption, 30.0)) << ReadFile(second.OutputPath);
    EXPECT_EQ(second.ExitCode, 1);
    EXPECT_NE(ReadFile(second.OutputPath).find("An instance of this game is already running!"), std::string::npos);
    // The refused start must leave the first game alone; it is still needed for the close below.
    EXPECT_TRUE(game.Running());

    RequestClose(window.Id);
    ASSERT_TRUE(game.Wait(30.0)) << ReadFile(game.OutputPath);
    EXPECT_EQ(game.ExitCode, 0) << ReadFile(game.OutputPath);
}

TEST_F(GameBinary, WithoutOpenGl45TheGameSaysSoAndExitsWithOne)
{
    GameProcess game(runtime.string());
    // Mesa then offers no 4.5 core context.
    game.Environment.push_back({"MESA_GL_VERSION_OVERRIDE", "3.3"});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitClosingMessageBoxes("Error", 30.0)) << ReadFile(game.OutputPath);
    EXPECT_EQ(game.ExitCode, 1);
    std::string output = ReadFile(game.OutputPath);
    EXPECT_NE(output.find("Unable to set up graphics. Closing application..."), std::string::npos) << output;
}

TEST_F(GameBinary, StartsWithEveryShaderProgramCompiled)
{
    GameProcess game(runtime.string());
    ASSERT_TRUE(game.Start());
    WindowInfo window;
    ASSERT_TRUE(game.WaitForWindow(kCaption, "GameWindow", 1280, 720, window))
        << ReadFile(game.OutputPath) << game.Stacks();
    RequestClose(window.Id);
    ASSERT_TRUE(game.Wait(30.0)) << ReadFile(game.OutputPath);
    EXPECT_EQ(game.ExitCode, 0);
    const std::string output = ReadFile(game.OutputPath);
    // Exit code 0 alone would miss a shader failure the game survives, so the output is searched
    // for the failure messages too.
    for (const char* line : {"Failed to compile shader", "Failed to generate input layout", "Failed to create constant",
                             "Shader not found!"})
        EXPECT_EQ(output.find(line), std::string::npos) << output;
}

// Without an X server to show it in, the game says it cannot set up graphics and ends, rather than
// running on unseen.
TEST(GameBinaryWithoutDisplay, SaysItCannotSetUpGraphicsAndExitsWithOne)
{
    const fs::path runtime = fs::temp_directory_path() / ("qw_game_nodisplay_" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    GameProcess game(runtime.string());
    // Gives a display number from 60000 to 64999, far above those servers normally use: process id
    // 12345 leads to ":62345".
    game.Environment.push_back({"DISPLAY", ":" + std::to_string(60000 + ::getpid() % 5000)});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Wait(30.0)) << ReadFile(game.OutputPath);
    EXPECT_EQ(game.ExitCode, 1);
    const std::string output = ReadFile(game.OutputPath);
    EXPECT_NE(output.find("Unable to set up graphics. Closing application..."), std::string::npos) << output;
    fs::remove_all(runtime);
}
