/*
 * Keeps two lists of function pointers, one run once at the program's end and one run on window
 * activation changes, beside a word of flag bits. Normal exit, std::terminate and fatal signals
 * all lead to RunExitCallbacks once InstallExitGuards has hooked them. The first call to get
 * through sets ExitCallbacksRan; from then on adding or removing callbacks and activation events
 * do nothing.
 */
#include "engine/core/process/AppGuards.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <vector>

#include "engine/core/settings/DisplaySettings.h"
#include "engine/platform/system/Signals.h"
#include "engine/platform/window/WindowHost.h"

namespace
{

uint32_t gGuardFlags = 0;
// The fatal paths may race the main thread; the flag above stays the record, this decides.
std::atomic_flag gCallbacksStarted = ATOMIC_FLAG_INIT;
bool gAtExitRegistered = false;

std::vector<ExitCallback>& ExitCallbacks()
{
    static std::vector<ExitCallback> list;
    return list;
}

std::vector<WindowActivationCallback>& ActivationCallbacks()
{
    static std::vector<WindowActivationCallback> list;
    return list;
}

bool CallbacksRan()
{
    return (gGuardFlags & GuardFlags::ExitCallbacksRan) != 0;
}

// std::abort runs no atexit handlers, so the exit callbacks have to run here first.
[[noreturn]] void OnTerminate()
{
    OnFatalSignal();
    std::abort();
}

void RunExitGuardsAtExit()
{
    if (!(gGuardFlags & GuardFlags::ShortcutsAllowed))
        SetAccessibilityShortcutsAllowed(true);
    RunExitCallbacks();
}

}  // namespace

uint32_t GetGuardFlags()
{
    return gGuardFlags;
}

void InstallExitGuards()
{
    gGuardFlags |= GuardFlags::ShortcutsAllowed;
    // On the first install this call also constructs the function-local list, ahead of std::atexit
    // below. Static objects and atexit handlers unwind in reverse order, so the list still exists
    // when RunExitGuardsAtExit walks it.
    if (ExitCallbacks().capacity() < 16)
        ExitCallbacks().reserve(16);
    std::set_terminate(OnTerminate);
    platform::InstallFatalSignalHandlers(OnFatalSignal);
    if (!gAtExitRegistered)
    {
        gAtExitRegistered = true;
        std::atexit(RunExitGuardsAtExit);
    }
}

void SetAccessibilityShortcutsAllowed(bool allow)
{
    bool allowed = (gGuardFlags & GuardFlags::ShortcutsAllowed) != 0;
    if (allow == allowed)
        return;
    if (allow)
        gGuardFlags |= GuardFlags::ShortcutsAllowed;
    else
        gGuardFlags &= ~GuardFlags::ShortcutsAllowed;
}

void RunExitCallbacks()
{
    if (CallbacksRan() || gCallbacksStarted.test_and_set())
        return;
    // Set before the loop, not after: a callback that calls AddExitCallback is then turned away,
    // so the list cannot grow or reallocate while it is walked.
    gGuardFlags |= GuardFlags::ExitCallbacksRan;
    std::vector<ExitCallback>& list = ExitCallbacks();
    for (size_t i = 0; i < list.size(); ++i)
        list[i](false);
    list.clear();
}

void AddExitCallback(ExitCallback callback)
{
    if (!CallbacksRan())
        ExitCallbacks().push_back(callback);
}

void AddWindowActivationCallback(WindowActivationCallback callback)
{
    if (!CallbacksRan())
        ActivationCallbacks().push_back(callback);
}

// Erases the first match only: a callback added twice needs two removals.
void RemoveWindowActivationCallback(WindowActivationCallback callback)
{
    if (CallbacksRan())
        return;
    std::vector<WindowActivationCallback>& list = ActivationCallbacks();
    auto it = std::find(list.begin(), list.end(), callback);
    if (it != list.end())
        list.erase(it);
}

void OnWindowActivation(bool active)
{
    if (CallbacksRan())
        return;
    if (DisplaySettings::FullScreen)
    {
        if (platform::WindowHost* host = platform::GetWindowHost())
        {
            if (active)
                host->Restore();
            else
                host->Minimise();
        }
    }
    // A callback may add or remove entries; walk a copy.
    std::vector<WindowActivationCallback> list = ActivationCallbacks();
    for (WindowActivationCallback callback : list)
        callback(active);
}

void OnFatalSignal()
{
    RunExitCallbacks();
}
