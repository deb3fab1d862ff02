/*
 * Runs the engine on an SDL window with the test clock, a null sound library and, unless
 * SystemInput is set, null input devices. The order is Open, StartEngine, Frame as often as
 * needed, then Stop. StartEngine dereferences Host, so Open must have succeeded first.
 */
#include "tests/support/RealWindowEngine.h"

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/input/Input.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace qwtest
{

namespace
{

// Borrowed: the caller of MakeInput owns the devices, and this pointer only lets the test reach
// them.
platform::NullInputDevices* gInput = nullptr;

std::unique_ptr<platform::InputDevices> MakeInput()
{
    auto devices = std::make_unique<platform::NullInputDevices>();
    gInput = devices.get();
    return devices;
}

} // namespace

bool RealWindowEngine::Open(const char* caption)
{
    if (!std::getenv("DISPLAY"))
        return false;
    Host = platform::CreateSdlWindowHost("GameWindow");
    return Host && Host->CreateMainWindow("GameWindow", caption, DisplaySettings::Width, DisplaySettings::Height);
}

bool RealWindowEngine::Frame(double seconds)
{
    if (SystemInput && Host)
    {
        // The messages themselves are thrown away; reading them is what empties the queue.
        platform::WindowMessage message;
        while (Host->PeekMessage(message))
        {
        }
    }
    Graphics::Device.BindMainTarget();
    TestClock().Advance(seconds);
    return engine->Frame();
}

bool RealWindowEngine::ShowFocused()
{
    if (!Host)
        return false;
    Host->Show();
    Host->BringToFront();
    // Real time, since the test clock stands still in this loop.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
    {
        platform::WindowMessage message;
        while (Host->PeekMessage(message))
        {
        }
        // The SDL devices answer Lost until the window has the focus.
        if (::Input::AcquireDevices() == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void RealWindowEngine::WindowPosition(int& x, int& y) const
{
    // Both stay 0 when there is no window host.
    x = y = 0;
    if (Host)
        Host->GetWindowPosition(x, y);
}

bool RealWindowEngine::StartEngine()
{
    // The factory, clock and sound library are set before Init so that the engine starts with
    // them.
    platform::SetInputDevicesFactory(SystemInput ? nullptr : &MakeInput);
    platform::SetClockSource(&TestClock());
    AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
    engine = Engine::Instance();
    // The capture covers Init alone and ends whether or not it succeeds.
    testing::internal::CaptureStdout();
    const bool started = engine->Init(*Host);
    StartOutput = testing::internal::GetCapturedStdout();
    // Taken after Init, as gInput is filled only once MakeInput has run.
    Input = SystemInput ? nullptr : gInput;
    return started;
}

void RealWindowEngine::Stop()
{
    // Without a started engine only the window is destroyed, so Stop also suits a skipped test.
    if (engine)
    {
        // Read before Shutdown, while the device is still up.
        EXPECT_EQ(Graphics::Device.Gpu()->TakeErrorCount(), 0u);
        SetGamePaused(false);
        Engine::Shutdown();
        platform::SetClockSource(nullptr);
        platform::SetInputDevicesFactory(nullptr);
        engine = nullptr;
        Input = gInput = nullptr;
    }
    if (Host)
        Host->DestroyMainWindow();
}

} // namespace qwtest
