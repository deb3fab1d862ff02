// The game executable: picks the platform back ends and runs the game.

#include <cstdlib>

#include "engine/core/ProgramEntry.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/SplashWindow.h"
#include "engine/platform/WindowHost.h"

int main()
{
    std::unique_ptr<platform::WindowHost> window = platform::CreateSdlWindowHost();
    if (!window)
        window = platform::CreateNullWindowHost();
    std::unique_ptr<platform::InstanceLock> lock = platform::CreateInstanceLock("quarrowind");

    PlatformServices services;
    services.Window = window.get();
    services.Lock = lock.get();
    services.MakeSplash = [] { return platform::CreateX11SplashWindow(); };
    int code = WinMain(services);
    // The exit callbacks have run; the window goes before the process ends.
    window.reset();
    return code;
}
