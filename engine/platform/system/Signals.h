#pragma once
// Fatal signals (abort, floating-point error, illegal instruction, segmentation fault, termination).

namespace platform
{

// Installs handler for the five signals. Each signal runs it once and then takes the signal's
// default action, so a fault ends the process instead of returning to the faulting instruction,
// and a termination request really terminates.
void InstallFatalSignalHandlers(void (*handler)());

}  // namespace platform
