#pragma once
// The headless platform the unit tests run on: a null window host, the manual clock and no sound.

#include "engine/platform/Clock.h"
#include "engine/platform/NullWindowHost.h"

namespace qwtest
{

void InstallTestPlatform();
platform::NullWindowHost& TestWindow();
platform::ManualClock& TestClock();

}  // namespace qwtest
