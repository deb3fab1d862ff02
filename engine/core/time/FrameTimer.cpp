/*
 * Measures frame times from the platform's performance counter. Init sets the starting count and
 * frequency, so it must run before the first Tick. Each Tick subtracts the previous total from the
 * whole time since the start, so rounding does not build up.
 */
#include "engine/core/time/FrameTimer.h"

#include "engine/platform/system/Clock.h"

float FrameTimer::DeltaTime = 0.016f;
float FrameTimer::UnscaledDeltaTime = 0.016f;
float FrameTimer::ElapsedTime = 0.0f;
float FrameTimer::TimeScale = 1.0f;
int64_t FrameTimer::StartCount = 0;
int64_t FrameTimer::Frequency = 1;
int64_t FrameTimer::LastCount = 0;

namespace
{
// Kept in double: a float of the seconds since start loses whole milliseconds after a few hours.
double gElapsedSeconds = 0.0;
}

void FrameTimer::Init()
{
    DeltaTime = 0.016f;
    UnscaledDeltaTime = 0.016f;
    ElapsedTime = 0.0f;
    TimeScale = 1.0f;
    gElapsedSeconds = 0.0;
    Frequency = platform::PerformanceFrequency();
    // Keeps the division in Tick off zero.
    if (Frequency <= 0)
        Frequency = 1;
    StartCount = LastCount = platform::PerformanceCounter();
}

void FrameTimer::Tick()
{
    LastCount = platform::PerformanceCounter();
    double t = static_cast<double>(LastCount - StartCount) / static_cast<double>(Frequency);
    double raw = t - gElapsedSeconds;
    gElapsedSeconds = t;
    ElapsedTime = static_cast<float>(t);
    // A 0.1 s frame gives 0.025 here, while ElapsedTime still moves on by the full 0.1.
    float clamped = raw > MaxFrameTime ? MaxFrameTime : static_cast<float>(raw);
    UnscaledDeltaTime = clamped;
    DeltaTime = TimeScale * clamped;
}
