#pragma once
// The performance counter: ticks and their frequency. Tests may put a clock of their own in front.

#include <cstdint>

namespace platform
{

class ClockSource
{
public:
    virtual ~ClockSource() = default;
    virtual int64_t Counter() = 0;
    virtual int64_t Frequency() = 0;
};

int64_t PerformanceCounter();
int64_t PerformanceFrequency();

// Replaces the real counter (null restores it).
void SetClockSource(ClockSource* source);

// A clock that only moves when told to; one tick is one microsecond.
class ManualClock : public ClockSource
{
public:
    int64_t Counter() override { return Now; }
    int64_t Frequency() override { return 1000000; }
    void Advance(double seconds) { Now += static_cast<int64_t>(seconds * 1000000.0 + 0.5); }
    int64_t Now = 1000000;
};

}  // namespace platform
