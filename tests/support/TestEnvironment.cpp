/*
 * Keeps one null window host and one manual clock per process, each built on first use.
 */
#include "tests/support/TestEnvironment.h"

namespace qwtest
{

platform::NullWindowHost& TestWindow()
{
    static platform::NullWindowHost host;
    return host;
}

platform::ManualClock& TestClock()
{
    static platform::ManualClock clock;
    return clock;
}

void InstallTestPlatform()
{
    platform::SetWindowHost(&TestWindow());
}

}  // namespace qwtest
