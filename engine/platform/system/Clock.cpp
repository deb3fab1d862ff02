/*
 * Reads nanoseconds from the monotonic clock unless a replacement source is set, and asks that
 * same source for both counter and frequency so that ticks divided by frequency give seconds.
 */
#include "engine/platform/system/Clock.h"

#include <chrono>

namespace platform
{

namespace
{
ClockSource* gClock = nullptr;
}

int64_t PerformanceCounter()
{
    if (gClock)
        return gClock->Counter();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t PerformanceFrequency()
{
    if (gClock)
        return gClock->Frequency();
    return 1000000000;
}

void SetClockSource(ClockSource* source)
{
    gClock = source;
}

}  // namespace platform
