/*
 * Drives FrameTimer from a clock moved by hand and checks the static results it leaves behind.
 * Each step advances the clock, calls Tick, then compares the real step capped at 0.025 s, that
 * step times TimeScale, and the running total. Timer and clock source are global, so each test
 * installs its own clock before Init and takes it out before that clock goes out of scope.
 */
#include <gtest/gtest.h>

#include "engine/core/time/FrameTimer.h"
#include "engine/platform/system/Clock.h"

TEST(FrameTimer, ClampsLongFramesScalesAndNeverRaisesShortOnes)
{
    platform::ManualClock clock;
    platform::SetClockSource(&clock);
    FrameTimer::Init();
    EXPECT_FLOAT_EQ(FrameTimer::DeltaTime, 0.016f);

    struct Case
    {
        double seconds;
        float scale;
        float unscaled;
        float scaled;
    };
    const Case cases[] = {
        {0.2, 1.0f, 0.025f, 0.025f},   {0.001, 1.0f, 0.001f, 0.001f}, {0.0, 1.0f, 0.0f, 0.0f},
        {0.2, 0.5f, 0.025f, 0.0125f},  {0.01, 2.0f, 0.01f, 0.02f},    {0.025, 1.0f, 0.025f, 0.025f},
    };
    double elapsed = 0.0;
    for (const Case& c : cases)
    {
        FrameTimer::TimeScale = c.scale;
        clock.Advance(c.seconds);
        // The total takes the uncapped seconds: after the first case it is 0.2, although that step
        // was cut to 0.025.
        elapsed += c.seconds;
        FrameTimer::Tick();
        EXPECT_NEAR(FrameTimer::UnscaledDeltaTime, c.unscaled, 1e-6) << c.seconds;
        EXPECT_NEAR(FrameTimer::DeltaTime, c.scaled, 1e-6) << c.seconds << " x " << c.scale;
        EXPECT_NEAR(FrameTimer::ElapsedTime, elapsed, 1e-5);
    }
    platform::SetClockSource(nullptr);
}

TEST(FrameTimer, FrameTimesStayExactAfterManyHours)
{
    platform::ManualClock clock;
    platform::SetClockSource(&clock);
    FrameTimer::Init();
    FrameTimer::TimeScale = 1.0f;
    // At 72000 s neighbouring floats lie about 0.0078 s apart, so a 0.004 s step survives only if
    // the readings are subtracted in double.
    clock.Advance(20.0 * 3600.0);
    FrameTimer::Tick();
    clock.Advance(0.004);
    FrameTimer::Tick();
    EXPECT_NEAR(FrameTimer::UnscaledDeltaTime, 0.004f, 1e-6);
    platform::SetClockSource(nullptr);
}
