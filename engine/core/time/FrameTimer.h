#pragma once
// The frame clock: each frame's time clamped to 0.025 s and multiplied by the time scale.

#include <cstdint>

struct FrameTimer
{
    static float DeltaTime;          // clamped and scaled: what every update receives
    static float UnscaledDeltaTime;  // clamped, before the time scale (runs while paused)
    static float ElapsedTime;        // seconds since the timer started
    static float TimeScale;
    static int64_t StartCount;
    static int64_t Frequency;
    static int64_t LastCount;

    static constexpr float MaxFrameTime = 0.025f;

    static void Init();
    static void Tick();

    static float GetDeltaTime() { return DeltaTime; }
    static float GetUnscaledDeltaTime() { return UnscaledDeltaTime; }
    static float GetElapsedTime() { return ElapsedTime; }
};
