#include "tests/support/RealWindowEngine.h"

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace qwtest
{

namespace
{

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
    Graphics::Device.BindMainTarget();
    TestClock().Advance(seconds);
    return engine->Frame();
}

bool RealWindowEngine::StartEngine()
{
    platform::SetInputDevicesFactory(&MakeInput);
    platform::SetClockSource(&TestClock());
    AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
    engine = Engine::Instance();
    testing::internal::CaptureStdout();
    const bool started = engine->Init(*Host);
    StartOutput = testing::internal::GetCapturedStdout();
    Input = gInput;
    return started;
}

void RealWindowEngine::Stop()
{
    if (engine)
    {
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
