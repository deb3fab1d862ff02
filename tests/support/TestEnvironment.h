#pragma once
// The headless platform the unit tests run on: a null window host, the manual clock and no sound.

#include "engine/platform/system/Clock.h"
#include "engine/platform/window/NullWindowHost.h"

namespace qwtest
{

void InstallTestPlatform();
platform::NullWindowHost& TestWindow();
platform::ManualClock& TestClock();

}  // namespace qwtest
