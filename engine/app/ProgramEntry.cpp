/*
 * Starts the game behind a splash screen, then pumps window messages and runs frames until
 * something ends the loop. The main thread and the splash thread meet only through gSplashState:
 * the main thread waits for the first splash frame, sets up the engine, announces EngineReady and
 * waits for Gone before it shows its window. In the loop, messages go to GameWindowProc, and a
 * frame runs only when none is waiting. However the loop ends, the engine is stopped before the
 * exit callbacks run.
 */
#include "engine/app/ProgramEntry.h"

#include <chrono>
#include <thread>

#include "engine/core/process/AppGuards.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/input/Input.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/system/SingleInstance.h"
#include "engine/platform/window/SplashWindow.h"

// The main thread writes ThreadStarted and EngineReady, the splash thread the other steps. It is
// not set back to None, so the splash runs once per process.
std::atomic<int32_t> gSplashState{SplashState::None};

namespace
{

// Borrowed, not owned. Null until StartEngine sets it, which is why its users test it first.
platform::WindowHost* gMainWindow = nullptr;

// Both threads wait on the hand-over; neither may starve the other of the core.
template <typename Pred>
void WaitFor(Pred pred)
{
    while (!pred())
        std::this_thread::yield();
}

void DrawSplashLayered(platform::SplashWindow& window, const platform::Image* image, uint8_t fade)
{
    int x = 0, y = 0;
    if (image)
    {
        platform::Rect work = window.WorkArea();
        // Centres the image in the work area. With Left 0, Right 1920 and an image 400 wide: 1920
        // + (0 - 1920 - 400) / 2 = 760, the same as (1920 - 400) / 2.
        x = work.Right + (work.Left - work.Right - image->Width) / 2;
        y = work.Top + (work.Bottom - work.Top - image->Height) / 2;
    }
    window.Draw(image, x, y, fade);
}

// One pass of the splash loop draws a frame; a short pause lets the fade be seen.
void SplashPause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
}

}  // namespace

// 255 is 15 steps of 17, so a fade from 0 reaches full opacity in exactly 15 calls. From 238 on
// the result is pinned to 255, since a further step could wrap round in eight bits.
uint8_t SplashFadeIn(uint8_t fade)
{
    return fade < 255 - kSplashFadeStep ? static_cast<uint8_t>(fade + kSplashFadeStep) : 255;
}

uint8_t SplashFadeOut(uint8_t fade)
{
    // Below one step the result is 0 rather than a wrapped large value: 17 gives 0, and so does
    // 10.
    return fade < kSplashFadeStep ? 0 : static_cast<uint8_t>(fade - kSplashFadeStep);
}

// Must reach Gone on every path, because WinMain waits for it without a time limit. The maker is
// taken by value, since the thread is detached and needs its own copy.
void SplashThreadMain(std::function<std::unique_ptr<platform::SplashWindow>()> makeSplash)
{
    std::unique_ptr<platform::SplashWindow> window = makeSplash ? makeSplash() : nullptr;
    // With no real window, the null one lets the states advance all the same.
    if (!window)
        window = std::make_unique<platform::NullSplashWindow>();

    platform::Rect monitor = window->MonitorRect();
    // An empty monitor rectangle falls back to the centre of a 1280 x 720 screen.
    int centreX = monitor.Width() > 0 ? monitor.Left + monitor.Width() / 2 : 640;
    int centreY = monitor.Height() > 0 ? monitor.Top + monitor.Height() / 2 : 360;

    platform::Image image;
    bool haveImage = platform::LoadImageFile(kSplashImagePath, image);
    int width = 512, height = 512, x = centreX, y = centreY;
    if (haveImage)
    {
        // Leaves 96 pixels on each side of the image: one 320 wide gets a 512 window, which on a
        // 1920 monitor starts at 960 - 256 = 704.
        width = image.Width + 192;
        height = image.Height + 192;
        x = centreX - width / 2;
        y = centreY - height / 2;
    }
    const platform::Image* shown = haveImage ? &image : nullptr;

    window->Create(kSplashClass, kSplashCaption, x, y, width, height);
    gSplashState.exchange(SplashState::WindowCreated);
    window->Show();

    uint8_t fade = 0;
    if (gSplashState.load() < SplashState::FirstFrameShown)
    {
        DrawSplashLayered(*window, shown, fade);
        // This releases WinMain's first wait, so engine set-up starts only after something has
        // been drawn, if only at opacity 0.
        gSplashState.exchange(SplashState::FirstFrameShown);
    }
    while (gSplashState.load() != SplashState::EngineReady)
    {
        // A request to quit skips the wait for the engine but still fades out and reports Gone.
        if (!window->PumpMessage())
            break;
        fade = SplashFadeIn(fade);
        DrawSplashLayered(*window, shown, fade);
        SplashPause();
    }
    // Starts from whatever opacity was reached, so a short start-up fades out in fewer steps.
    while (fade != 0)
    {
        fade = SplashFadeOut(fade);
        DrawSplashLayered(*window, shown, fade);
        SplashPause();
    }
    window->Hide();
    gSplashState.exchange(SplashState::Gone);
}

void StartSplash(PlatformServices& services)
{
    int32_t expected = SplashState::None;
    // Only the call that moves the state away from None starts a thread; a later one returns here.
    if (!gSplashState.compare_exchange_strong(expected, SplashState::ThreadStarted))
        return;
    // Nobody joins the thread; WinMain waits for the Gone state instead.
    std::thread(SplashThreadMain, services.MakeSplash).detach();
}

bool StartEngine(platform::WindowHost& window)
{
    DisplaySettings::Width = 1280;
    DisplaySettings::Height = 720;
    DisplaySettings::Aspect = 16.0f / 9.0f;
    // The settings and the window must be in place before Init, which is the last step.
    gMainWindow = &window;
    platform::SetWindowHost(&window);
    InstallExitGuards();
    SetAccessibilityShortcutsAllowed(false);
    return Engine::Instance()->Init(window);
}

void StopEngine()
{
    Engine::Shutdown();
}

void SetDisplayMode(int width, int height, bool fullScreen)
{
    // Asking for the mode already in force does nothing, even with a different size.
    if ((DisplaySettings::FullScreen != 0) == fullScreen)
        return;
    DisplaySettings::FullScreen = fullScreen ? 1 : 0;
    platform::WindowHost* host = gMainWindow ? gMainWindow : platform::GetWindowHost();
    if (fullScreen)
    {
        if (host)
            host->EnterBorderlessFullScreen();
        // Width, Height and Aspect keep the windowed values for the return to the window.
        return;
    }
    DisplaySettings::Width = width;
    DisplaySettings::Height = height;
    // A height of 0 takes 16:9 instead of dividing by zero.
    DisplaySettings::Aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.0f / 9.0f;
    if (host)
        host->EnterWindowed(width, height);
}

// Closing goes in stages: Close destroys the window, Destroy posts the quit, and the Quit message
// ends the loop in WinMain, which handles it before calling here.
void GameWindowProc(const platform::WindowMessage& message)
{
    platform::WindowHost* host = gMainWindow;
    switch (message.Kind)
    {
    case platform::MessageKind::Close:
        if (host)
            host->DestroyMainWindow();
        break;
    case platform::MessageKind::Destroy:
        if (host)
            host->PostQuit(0);
        RunExitCallbacks();
        break;
    case platform::MessageKind::Activate:
        OnWindowActivation(message.Code != 0);
        break;
    case platform::MessageKind::RaiseRequest:
        if (host)
        {
            host->Restore();
            host->BringToFront();
        }
        break;
    default:
        break;
    }
}

int WinMain(PlatformServices& services)
{
    platform::WindowHost& window = *services.Window;
    if (services.Lock && !services.Lock->TryAcquire())
    {
        // The running instance picks this up through PollRaiseRequest in its own message loop and
        // comes to the front.
        services.Lock->RequestRaise();
        window.ShowMessageBox("An instance of this game is already running!", kWindowCaption,
                              platform::MessageBoxKind::Information);
        return 1;
    }
    if (!window.CreateMainWindow(kWindowClass, kWindowCaption, 1280, 720))
    {
        window.ShowMessageBox("Unable to set up graphics. Closing application...", "Error",
                              platform::MessageBoxKind::Error);
        return 1;
    }
    // The main window stays hidden behind the splash until the engine is ready.
    window.Hide();

    StartSplash(services);
    // A splash that ended early (asked to quit) has gone past 3 already.
    WaitFor([] { return gSplashState.load() >= SplashState::FirstFrameShown; });

    // A failure does not return at once: the splash must still be told to finish, and Frame then
    // returns false and ends the loop.
    bool ready = StartEngine(window);
    if (ready)
    {
        SetDisplayMode(DisplaySettings::Width, DisplaySettings::Height, false);
        Graphics::SetViewport(DisplaySettings::Width, DisplaySettings::Height, false);
        Graphics::Letterbox = false;
    }

    int32_t state = gSplashState.load();
    // Raises the state but never lowers it. If the splash has already reached Gone, a plain store
    // of EngineReady would overwrite that and the next wait would not end. A failed exchange
    // reloads state, so the test sees the newer value.
    while (state < SplashState::EngineReady && !gSplashState.compare_exchange_weak(state, SplashState::EngineReady))
    {
    }
    WaitFor([] { return gSplashState.load() == SplashState::Gone; });

    if (ready)
    {
        window.Restore();
        window.BringToFront();
        Input::AcquireDevices();
    }

    int exitCode = 0;
    for (;;)
    {
        platform::WindowMessage message;
        if (window.PeekMessage(message))
        {
            if (message.Kind == platform::MessageKind::Quit)
            {
                exitCode = message.Code;
                break;
            }
            GameWindowProc(message);
            // Drains the waiting messages before the next frame.
            continue;
        }
        if (services.Lock && services.Lock->PollRaiseRequest())
            GameWindowProc({platform::MessageKind::RaiseRequest, 0, 0, 0});
        if (!Engine::Instance()->Frame())
            break;
    }
    StopEngine();
    RunExitCallbacks();
    // A failed set-up is a failure, whatever ended the loop.
    return ready ? exitCode : 1;
}
