// The game binary started in the first test level (its own run folder, whose "Init.stn" names
// "flow_a"): Escape opens the pause page, "Quit" asks for confirmation, and "Yes" fades to black
// and ends the game with exit code 0.

#include "tests/support/GameProcess.h"
#include "tests/support/PrivateDisplay.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace qwtest;

namespace
{

const char* kCaption = "Quarrowind - Tessaport";

void PutInt32(std::ofstream& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    const char b[4] = {char(u & 0xff), char((u >> 8) & 0xff), char((u >> 16) & 0xff), char((u >> 24) & 0xff)};
    out.write(b, 4);
}

void Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class LevelQuitGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Its clicks go where the pointer is on the screen: on a display of its own no other
        // test's window can lie over the game's buttons meanwhile. The screen is larger than the
        // window, as a desktop's is.
        if (!PrivateDisplay::Use("1920x1080x24") || !HaveDisplay())
            GTEST_SKIP() << "no X display of its own (Xvfb and xdotool)";
        root = fs::temp_directory_path() / ("qw_level_quit_" + std::to_string(::getpid()));
        fs::remove_all(root);
        runtime = root / "runtime";
        run = root / "run";
        fs::create_directories(runtime);
        fs::create_directories(run);
        // The run folder's content, but for the start settings.
        for (const auto& entry : fs::directory_iterator(QW_RUN_DIR))
            if (entry.path().filename() != "Init.stn")
                fs::create_symlink(entry.path(), run / entry.path().filename());
        std::ofstream init(run / "Init.stn", std::ios::binary);
        const std::string scene = "flow_a";
        PutInt32(init, 0);
        PutInt32(init, 0);
        PutInt32(init, 0);
        PutInt32(init, int32_t(scene.size()));
        init.write(scene.data(), std::streamsize(scene.size()));
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root, runtime, run;
};

struct Rgb
{
    int R = 0, G = 0, B = 0;
};

Rgb PixelOf(unsigned long window, int x, int y)
{
    Rgb p;
    WindowPixel(window, x, y, p.R, p.G, p.B);
    return p;
}

int Difference(Rgb a, Rgb b)
{
    return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
}

// The pause page's dark blue panel where the level shows its sand.
bool PausePageShown(unsigned long window)
{
    const Rgb p = PixelOf(window, 340, 110);
    return p.B > p.R + 10;
}

TEST_F(LevelQuitGame, TheConfirmedQuitOfThePausePageEndsTheGameWithExitCodeZero)
{
    GameProcess game(runtime.string());
    game.WorkingDir = run.string();
    game.CeilingSeconds = 80.0;  // three tries within the test's time limit
    WindowInfo window;
    // A game that cannot show its window on the display of the test's own is tried again, then
    // on the display the test was given; what each try met is kept for the failure message.
    std::string tries;
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt)
    {
        if (attempt == 2 && !PrivateDisplay::UseShared())
            break;
        ASSERT_TRUE(game.Start());
        shown = game.WaitForWindow(kCaption, "GameWindow", 1280, 720, window);
        if (shown)
            break;
        const char* display = std::getenv("DISPLAY");
        tries += "try " + std::to_string(attempt + 1) + " on " + (display ? display : "no display") +
                 (game.Running() ? " (the game runs, no window)" : " (the game ended)") +
                 (PrivateDisplay::Alive() ? ", own server alive" : ", own server gone") +
                 (HaveDisplay() ? ", the display answers" : ", the display does not answer") + ":\n" +
                 ReadFile(game.OutputPath) + game.Stacks() + "\n";
        game.Kill();
        std::ofstream(game.OutputPath, std::ios::trunc);
    }
    if (!tries.empty())
        std::printf("%s", tries.c_str());
    ASSERT_TRUE(shown) << tries;
    for (int i = 0; i < 300 && ReadFile(game.OutputPath).find("Loaded Primitives.obj") == std::string::npos; ++i)
        Pause(0.1);
    Pause(2.0); // the level loads and fades in
    ASSERT_TRUE(game.Running()) << ReadFile(game.OutputPath);

    // Escape opens the pause page (so may the focus, when another window took it meanwhile).
    BringToFront(window.Id);
    Pause(0.5);
    // A loaded machine can take seconds per frame: keep asking until the page shows.
    for (int i = 0; i < 12 && !PausePageShown(window.Id); ++i)
    {
        BringToFront(window.Id);
        SendKey("Escape");
        for (int wait = 0; wait < 10 && !PausePageShown(window.Id); ++wait)
            Pause(0.3);
    }
    ASSERT_TRUE(PausePageShown(window.Id));

    // "Quit" of the pause page brings the confirmation, whose "Yes" lies at the centre.
    const Rgb before = PixelOf(window.Id, 640, 360);
    for (int i = 0; i < 3 && Difference(PixelOf(window.Id, 640, 360), before) < 30; ++i)
    {
        BringToFront(window.Id);
        ClickAt(window.X + 790, window.Y + 490); // "Quit", right column, bottom row
        Pause(1.5);
    }
    ASSERT_GE(Difference(PixelOf(window.Id, 640, 360), before), 30) << "the confirmation is shown";
    ASSERT_TRUE(game.Running()) << "the quit waits for its confirmation";

    for (int i = 0; i < 3 && game.Running(); ++i)
    {
        BringToFront(window.Id);
        ClickAt(window.X + 640, window.Y + 360);
        game.Wait(10.0);
    }
    ASSERT_TRUE(game.Wait(20.0)) << ReadFile(game.OutputPath);
    EXPECT_EQ(game.ExitCode, 0) << ReadFile(game.OutputPath);
}

} // namespace
