// The game executable: picks the platform back ends and runs the game.

#include <cstdio>
#include <cstdlib>

#include "engine/app/ProgramEntry.h"
#include "engine/platform/system/SingleInstance.h"
#include "engine/platform/window/SplashWindow.h"
#include "engine/platform/window/WindowHost.h"

int main()
{
    // Diagnostics are whole lines; keep them even when the output is a file and the game is killed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::unique_ptr<platform::WindowHost> window = platform::CreateSdlWindowHost();
    if (!window)
    {
        // No window system to show the game in: say so and stop rather than run unseen.
        std::fprintf(stderr, "[Error] Unable to set up graphics. Closing application...\n");
        return 1;
    }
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
