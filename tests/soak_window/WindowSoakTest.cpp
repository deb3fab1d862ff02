// The real game binary on a real window, driven for minutes by random input (keys the game reads,
// Space, Tab, Escape, F2, mouse moves and clicks) in "s4_enemies_demo". The window is read back on
// a timer; the test fails when it shows one flat colour (the cursor aside) for three seconds or
// more, and when the game dies. Screenshots go to TestOutput/ at a steady pace and at a failure.
//
// The pause page's "main menu" leads to "FinalMainMenu", which stands in for the main menu as a
// dark screen in its background colour with only the cursor: that flat frame is the scene, not a
// fault, and the run starts the game again in the demo from there.
//
// Long: not part of the ordinary run. QW_WINDOW_SOAK_MINUTES sets its length; without it the test
// skips. QW_WINDOW_SOAK_SEED repeats a run.

#include "engine/platform/assets/ImageFile.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/GameProcess.h"
#include "tests/support/PrivateDisplay.h"


#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

// Last: the X headers define macros (Bool, None) that clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;
using namespace qwtest;

namespace
{

const char* kCaption = "Quarrowind - Tessaport";
constexpr double kShotInterval = 0.25;    // seconds between read-backs
constexpr double kUniformLimit = 3.0;     // seconds of one flat colour that fail the run
constexpr double kKeepEvery = 30.0;       // seconds between the saved screenshots
constexpr double kUniformShare = 0.985;   // of the sampled pixels; the cursor covers the rest
// The stand-in main menu's background, 0.05 0.07 0.12.
constexpr uint8_t kMenuColour[3] = {13, 18, 31};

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

// The whole window as RGBA8, top row first; empty when it cannot be read.
platform::Image CaptureWindow(unsigned long window)
{
    platform::Image frame;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return frame;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(dpy, window, &attributes) && attributes.map_state == IsViewable)
    {
        if (XImage* image = XGetImage(dpy, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                      AllPlanes, ZPixmap))
        {
            frame.Width = attributes.width;
            frame.Height = attributes.height;
            frame.Rgba.resize(size_t(frame.Width) * size_t(frame.Height) * 4);
            auto channel = [](unsigned long pixel, unsigned long mask) {
                int shift = 0;
                while (mask && !(mask & 1ul))
                    mask >>= 1, ++shift;
                return mask ? uint8_t(((pixel >> shift) & mask) * 255ul / mask) : uint8_t(0);
            };
            for (int y = 0; y < frame.Height; ++y)
                for (int x = 0; x < frame.Width; ++x)
                {
                    const unsigned long p = XGetPixel(image, x, y);
                    uint8_t* out = &frame.Rgba[(size_t(y) * size_t(frame.Width) + size_t(x)) * 4];
                    out[0] = channel(p, image->red_mask);
                    out[1] = channel(p, image->green_mask);
                    out[2] = channel(p, image->blue_mask);
                    out[3] = 255;
                }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(dpy);
    return frame;
}

// True when nearly every pixel of a coarse grid has one colour (within a small tolerance); that
// colour in colour.
bool IsUniform(const platform::Image& frame, uint8_t colour[3])
{
    if (frame.Rgba.empty())
        return false;
    std::map<uint32_t, int> counts;
    int samples = 0;
    for (int y = 4; y < frame.Height; y += 8)
        for (int x = 4; x < frame.Width; x += 8)
        {
            const uint8_t* p = &frame.Rgba[(size_t(y) * size_t(frame.Width) + size_t(x)) * 4];
            ++counts[uint32_t(p[0] / 8) << 16 | uint32_t(p[1] / 8) << 8 | uint32_t(p[2] / 8)];
            ++samples;
        }
    int most = 0;
    uint32_t common = 0;
    for (const auto& [key, count] : counts)
        if (count > most)
            most = count, common = key;
    for (int c = 0; c < 3; ++c)
        colour[c] = uint8_t(((common >> (16 - 8 * c)) & 0xFF) * 8 + 4);
    return samples > 0 && double(most) >= kUniformShare * samples;
}

class WindowSoak : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* minutes = std::getenv("QW_WINDOW_SOAK_MINUTES");
        if (!minutes || std::atof(minutes) <= 0)
            GTEST_SKIP() << "set QW_WINDOW_SOAK_MINUTES to run the window soak";
        if (!HaveDisplay())
            GTEST_SKIP() << "no X display";
        Minutes = std::atof(minutes);
        if (const char* seed = std::getenv("QW_WINDOW_SOAK_SEED"))
            Seed = uint32_t(std::strtoul(seed, nullptr, 10));
        root = fs::temp_directory_path() / ("qw_window_soak_" + std::to_string(::getpid()));
        fs::remove_all(root);
        runtime = root / "runtime";
        run = root / "run";
        fs::create_directories(runtime);
        fs::create_directories(run);
        for (const auto& entry : fs::directory_iterator(QW_RUN_DIR))
            if (entry.path().filename() != "Init.stn")
                fs::create_symlink(entry.path(), run / entry.path().filename());
        std::ofstream init(run / "Init.stn", std::ios::binary);
        const std::string scene = "s4_enemies_demo";
        PutInt32(init, 0);
        PutInt32(init, 0);
        PutInt32(init, 0);
        PutInt32(init, int32_t(scene.size()));
        init.write(scene.data(), std::streamsize(scene.size()));
    }
    void TearDown() override
    {
        if (!root.empty())
            fs::remove_all(root);
    }

    double Minutes = 0;
    uint32_t Seed = std::random_device{}();
    fs::path root, runtime, run;
};

// One random action of a player who mashes: a key tapped or held, the mouse moved or clicked.
void RandomInput(std::mt19937& random, const WindowInfo& window)
{
    static const char* keys[] = {"w", "a", "s", "d", "Up", "Down", "Left", "Right", "space", "Tab", "Escape",
                                 "F2", "Return", "q", "e", "1", "2", "3", "4", "shift"};
    const int pick = int(random() % 100);
    if (pick < 55)
    {
        const char* key = keys[random() % std::size(keys)];
        // F2 and Escape are rarer than the rest, as a player presses them.
        if ((std::string(key) == "F2" || std::string(key) == "Escape") && random() % 4 != 0)
            key = "space";
        const int hold = int(random() % 400);
        Xdotool(std::string("keydown ") + key + " sleep " + std::to_string(hold / 1000.0) + " keyup " + key);
    }
    else if (pick < 85)
    {
        const int x = window.X + int(random() % unsigned(std::max(1, window.Width)));
        const int y = window.Y + int(random() % unsigned(std::max(1, window.Height)));
        Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
    }
    else
        Xdotool(std::string("click ") + (random() % 5 == 0 ? "3" : "1"));
}

} // namespace

TEST_F(WindowSoak, RandomInputNeverLeavesTheWindowOneFlatColour)
{
    std::printf("window soak: %.1f minutes, seed %u\n", Minutes, Seed);
    std::mt19937 random(Seed);
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(Minutes * 60.0);
    int starts = 0, menuVisits = 0;
    while (Clock::now() < end)
    {
        GameProcess game(runtime.string());
        game.WorkingDir = run.string();
        ASSERT_TRUE(game.Start());
        ++starts;
        WindowInfo window;
        ASSERT_TRUE(game.WaitForWindow(kCaption, "GameWindow", 0, 0, window))
            << ReadFile(game.OutputPath) << game.Stacks();
        for (int i = 0; i < 300 && ReadFile(game.OutputPath).find("Loaded Primitives.obj") == std::string::npos; ++i)
            Pause(0.1);
        Pause(3.0); // the level loads and fades in
        BringToFront(window.Id);

        auto lastShot = Clock::now(), lastKept = Clock::now(), uniformSince = Clock::time_point{};
        bool uniform = false;
        int kept = 0;
        while (Clock::now() < end && game.Running())
        {
            RandomInput(random, window);
            if (Clock::now() - lastShot < std::chrono::duration<double>(kShotInterval))
                continue;
            lastShot = Clock::now();
            // F2 changes the window's size; follow it.
            for (const WindowInfo& w : FindWindows(kCaption))
                if (w.Pid == game.Pid() || w.Pid == 0)
                    window = w;
            const platform::Image frame = CaptureWindow(window.Id);
            if (Clock::now() - lastKept > std::chrono::duration<double>(kKeepEvery))
            {
                lastKept = Clock::now();
                SaveFrame(frame, "window_soak_" + std::to_string(starts) + "_" + std::to_string(kept++));
            }
            uint8_t colour[3] = {};
            if (!IsUniform(frame, colour))
            {
                uniform = false;
                continue;
            }
            bool menu = true;
            for (int c = 0; c < 3; ++c)
                menu = menu && std::abs(int(colour[c]) - int(kMenuColour[c])) <= 4;
            if (menu)
            {
                ++menuVisits;
                SaveFrame(frame, "window_soak_menu_" + std::to_string(menuVisits));
                break;
            }
            if (!uniform)
                uniform = true, uniformSince = Clock::now();
            const double seconds = std::chrono::duration<double>(Clock::now() - uniformSince).count();
            if (seconds >= kUniformLimit)
            {
                SaveFrame(frame, "window_soak_uniform");
                const uint8_t* p = frame.Rgba.data() + (size_t(frame.Height / 2) * size_t(frame.Width)) * 4;
                FAIL() << "one flat colour (" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]) << ") for "
                       << seconds << " s, seed " << Seed << "; the game printed:\n"
                       << ReadFile(game.OutputPath);
            }
        }
        if (game.Running())
        {
            game.Kill();
            continue;
        }
        // A run may end through the pause page's "Quit"; anything else is a failure.
        ASSERT_TRUE(game.Wait(5.0));
        ASSERT_EQ(game.ExitCode, 0) << "seed " << Seed << "; the game printed:\n" << ReadFile(game.OutputPath);
        std::remove(game.OutputPath.c_str());
    }
    std::printf("window soak: %d starts, %d returns to the stand-in main menu\n", starts, menuVisits);
}
