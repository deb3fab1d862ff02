#pragma once
// Process-wide guards installed before the engine starts: exit callbacks that run exactly once
// however the program ends, window-activation callbacks, and the accessibility-key settings.

#include <cstdint>

namespace GuardFlags
{
constexpr uint32_t ExitCallbacksRan = 1u << 0;
constexpr uint32_t ShortcutsAllowed = 1u << 1;
}  // namespace GuardFlags

using ExitCallback = void (*)(bool);
using WindowActivationCallback = void (*)(bool);

void InstallExitGuards();
// The desktop has no accessibility hot keys to guard here; the flag is kept for the callers.
void SetAccessibilityShortcutsAllowed(bool allow);
void RunExitCallbacks();
void AddExitCallback(ExitCallback callback);
void AddWindowActivationCallback(WindowActivationCallback callback);
void RemoveWindowActivationCallback(WindowActivationCallback callback);
void OnWindowActivation(bool active);
void OnFatalSignal();

uint32_t GetGuardFlags();
