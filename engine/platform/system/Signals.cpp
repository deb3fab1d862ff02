#include "engine/platform/system/Signals.h"

#include <csignal>
#include <initializer_list>

namespace platform
{

namespace
{

void (*gHandler)() = nullptr;

void OnSignal(int sig)
{
    // SA_RESETHAND has put the default action back; the handler runs only for the first signal.
    static volatile sig_atomic_t running = 0;
    if (!running)
    {
        running = 1;
        if (gHandler)
            gHandler();
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

void InstallFatalSignalHandlers(void (*handler)())
{
    gHandler = handler;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGABRT, SIGFPE, SIGILL, SIGSEGV, SIGTERM})
        sigaction(sig, &action, nullptr);
}

}  // namespace platform
