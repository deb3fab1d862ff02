/*
 * Runs the program's entry from start-up to exit code with null windows, splashes, locks and input
 * devices in place of the real ones. Tests that touch process-wide state run in a child process,
 * which reports its steps as text through ChildWrite. The parent compares that text with one
 * expected string, so the order of the steps is checked along with their results. The splash fade
 * and the display mode switch are also tested without the entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/process/AppGuards.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/app/ProgramEntry.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/system/SingleInstance.h"
#include "engine/platform/window/SplashWindow.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

using qwtest::ChildWrite;
using qwtest::RunInChild;

namespace
{

// Hands the splash thread a window whose record outlives the thread.
class SplashProxy : public platform::SplashWindow
{
public:
    // The splash thread gets sole ownership of the proxy, which holds only a share of the record,
    // so the test can still read the record after the thread has ended.
    explicit SplashProxy(std::shared_ptr<platform::NullSplashWindow> target) : Target(std::move(target)) {}
    platform::Rect MonitorRect() override { return Target->MonitorRect(); }
    platform::Rect WorkArea() override { return Target->WorkArea(); }
    bool Create(const std::string& c, const std::string& t, int x, int y, int w, int h) override
    {
        return Target->Create(c, t, x, y, w, h);
    }
    void Show() override { Target->Show(); }
    void Hide() override { Target->Hide(); }
    void Draw(const platform::Image* image, int x, int y, uint8_t fade) override { Target->Draw(image, x, y, fade); }
    bool PumpMessage() override { return Target->PumpMessage(); }

private:
    std::shared_ptr<platform::NullSplashWindow> Target;
};

// Behaves as if another instance already held the lock. The raise request is written to the
// channel, where its place among the other steps can be checked.
class RefusingLock : public platform::InstanceLock
{
public:
    bool TryAcquire() override { return false; }
    void RequestRaise() override { ChildWrite("raise;"); }
    bool PollRaiseRequest() override { return false; }
};

// Writes one entry per call, so a callback that ran twice would show up twice in the expected
// text.
void OnExit(bool) { ChildWrite("exit;"); }

}  // namespace

TEST(Splash, FadeTakesFifteenStepsEachWay)
{
    uint8_t fade = 0;
    int in = 0;
    // The loop ends only at exactly 255, so a fade that jumped over that value would never finish.
    while (fade != 255)
    {
        fade = SplashFadeIn(fade);
        ++in;
    }
    int out = 0;
    while (fade != 0)
    {
        fade = SplashFadeOut(fade);
        ++out;
    }
    EXPECT_EQ(in, 15);
    EXPECT_EQ(out, 15);
    // Both ends are clamped. In uint8_t arithmetic a step past 255 or below 0 would wrap round,
    // turning a nearly opaque splash faint or a faint one opaque.
    EXPECT_EQ(SplashFadeIn(250), 255);
    EXPECT_EQ(SplashFadeOut(10), 0);
}

TEST(Splash, WindowIsCreatedWithMarginThenSizedToTheImageInTheWorkArea)
{
    auto r = RunInChild([] {
        auto record = std::make_shared<platform::NullSplashWindow>();
        std::thread splash(SplashThreadMain, [record] { return std::make_unique<SplashProxy>(record); });
        // The record is filled by the splash thread, so it may be read only once the state says
        // that the first frame is up.
        while (gSplashState.load() < SplashState::FirstFrameShown)
            std::this_thread::yield();
        char line[160];
        std::snprintf(line, sizeof line, "created %s %s %d,%d %dx%d;", record->ClassName.c_str(),
                      record->Caption.c_str(), record->CreatedAt.Left, record->CreatedAt.Top, record->CreatedAt.Width(),
                      record->CreatedAt.Height());
        ChildWrite(line);
        // Reports the engine as ready, which lets the splash fade out and its thread return; the
        // join below relies on that.
        gSplashState.exchange(SplashState::EngineReady);
        splash.join();
        std::snprintf(line, sizeof line, "drawn %d,%d %dx%d fade %d visible %d state %d", record->X, record->Y,
                      record->Width, record->Height, int(record->LastFade), int(record->Visible),
                      int(gSplashState.load()));
        ChildWrite(line);
    });
    // The image is 320 x 320; the monitor 1920 x 1080.
    EXPECT_EQ(r.Channel, "created GameSplash Quarrowind - Tessaport - Splash 704,284 512x512;"
                         "drawn 800,380 320x320 fade 0 visible 0 state 5");
}

TEST(ProgramEntry, RunsFramesAndClosingTheWindowExitsWithZeroAfterTheCallbacksRanOnce)
{
    auto r = RunInChild([] {
        platform::NullWindowHost window;
        PlatformServices services;
        services.Window = &window;
        services.MakeSplash = [] { return std::make_unique<platform::NullSplashWindow>(); };
        AddExitCallback(OnExit);
        // Static, because the callback stays in the engine's single instance and must still find
        // the counter whenever it runs.
        static int frames = 0;
        Engine::Instance()->Objects.SetCallback(int(SceneCallbackKind::FrameEnd), "closer", [&window] {
            // The close message is injected at the end of the third frame and must be handled
            // before a fourth begins, hence the expected count of 3.
            if (++frames == 3)
                window.Inject({platform::MessageKind::Close, 0, 0, 0});
        });
        int code = WinMain(services);
        char line[128];
        std::snprintf(line, sizeof line, "code %d frames %d class %s caption %s client %dx%d visible %d", code,
                      frames, window.ClassName.c_str(), window.WindowCaption.c_str(), window.ClientWidth,
                      window.ClientHeight, int(window.Visible));
        ChildWrite(line);
        // Passes the entry's result on as the child's own exit code, so the parent can check it as
        // the system would see it.
        std::exit(code);
    });
    EXPECT_TRUE(r.Exited);
    EXPECT_EQ(r.ExitCode, 0);
    // "exit;" stands before the code, which shows that the exit callback ran inside WinMain, and
    // it stands there once.
    EXPECT_EQ(r.Channel, "exit;code 0 frames 3 class GameWindow caption Quarrowind - Tessaport client 1280x720 visible 0");
}

TEST(ProgramEntry, SplashThatQuitsEarlyDoesNotHangStartUp)
{
    auto r = RunInChild([] {
        platform::NullWindowHost window;
        PlatformServices services;
        services.Window = &window;
        services.MakeSplash = [] {
            auto s = std::make_unique<platform::NullSplashWindow>();
            // The splash thread ends without reaching its first frame. Start-up that waited only
            // for that frame would hang, and the child would be reported as timed out.
            s->QuitRequested = true;
            return s;
        };
        // Queued before the entry runs, so the game closes as soon as it handles its messages.
        window.Inject({platform::MessageKind::Close, 0, 0, 0});
        std::exit(WinMain(services));
    });
    EXPECT_FALSE(r.TimedOut);
    EXPECT_TRUE(r.Exited);
    EXPECT_EQ(r.ExitCode, 0);
}

TEST(ProgramEntry, FailedInputSetUpShowsItsMessageRunsNoFrameAndExitsWithOne)
{
    auto r = RunInChild([] {
        platform::NullWindowHost window;
        PlatformServices services;
        services.Window = &window;
        // The factory is set for the whole process, so replacing it inside the child leaves the
        // other tests with theirs.
        platform::SetInputDevicesFactory([]() -> std::unique_ptr<platform::InputDevices> {
            auto devices = std::make_unique<platform::NullInputDevices>();
            devices->FailCreate = true;
            return devices;
        });
        static int frames = 0;
        Engine::Instance()->Objects.SetCallback(int(SceneCallbackKind::FrameEnd), "count", [] { ++frames; });
        int code = WinMain(services);
        for (const auto& box : window.MessageBoxes)
            ChildWrite((box.Caption + ": " + box.Text + ";").c_str());
        ChildWrite(("frames " + std::to_string(frames)).c_str());
        std::exit(code);
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Channel, "Error: Unable to set up input. Closing application...;frames 0");
}

TEST(ProgramEntry, SecondInstanceRaisesTheFirstAndExitsWithOne)
{
    auto r = RunInChild([] {
        platform::NullWindowHost window;
        RefusingLock lock;
        PlatformServices services;
        services.Window = &window;
        services.Lock = &lock;
        int code = WinMain(services);
        ChildWrite(window.MessageBoxes.size() == 1 ? window.MessageBoxes[0].Text.c_str() : "no box");
        // The instance check has to come before the main window is created, or a refused start
        // would flash a window over the running game.
        ChildWrite(window.Created ? ";window" : ";no window");
        std::exit(code);
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Channel, "raise;An instance of this game is already running!;no window");
}

TEST(DisplayMode, SwitchesBetweenFramedWindowAndBorderlessFullScreen)
{
    auto r = RunInChild([] {
        platform::NullWindowHost window;
        // This creation is itself the first entry in Calls, so the counts in the report start at
        // 1. A count that does not rise shows that SetDisplayMode left the window alone.
        window.CreateMainWindow("GameWindow", "Quarrowind - Tessaport", 1280, 720);
        platform::SetWindowHost(&window);
        char line[200];
        auto report = [&](const char* what) {
            std::snprintf(line, sizeof line, "%s: %zu calls full %d top %d client %dx%d at %d,%d game %dx%d %.4f;",
                          what, window.Calls.size(), int(window.FullScreen), int(window.TopMost), window.ClientWidth,
                          window.ClientHeight, window.PosX, window.PosY, DisplaySettings::Width,
                          DisplaySettings::Height, DisplaySettings::Aspect);
            ChildWrite(line);
        };
        SetDisplayMode(1280, 720, false);  // already windowed: nothing
        report("same");
        SetDisplayMode(1280, 720, true);
        report("full");
        // The 800 x 600 is ignored, not stored for later: the report still gives a game size of
        // 1280 x 720.
        SetDisplayMode(800, 600, true);  // already full screen: nothing, sizes kept
        report("again");
        SetDisplayMode(1280, 720, false);
        report("windowed");
    });
    // Full screen changes the client area to 1920 x 1080, while the game keeps its 1280 x 720 and
    // the aspect 1280 / 720 = 1.7778.
    EXPECT_EQ(r.Channel,
              "same: 1 calls full 0 top 0 client 1280x720 at 0,0 game 1280x720 1.7778;"
              "full: 2 calls full 1 top 1 client 1920x1080 at 0,0 game 1280x720 1.7778;"
              "again: 2 calls full 1 top 1 client 1920x1080 at 0,0 game 1280x720 1.7778;"
              "windowed: 3 calls full 0 top 0 client 1280x720 at 0,0 game 1280x720 1.7778;");
}
