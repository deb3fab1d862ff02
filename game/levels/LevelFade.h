#pragma once
// The timer arithmetic of the level's interface fades. A fade time of 0 or less means the fade is
// over at once, never a division by zero.

// t / duration, 1 when the duration is 0 or less.
inline float FadeFraction(float t, float duration)
{
    return duration > 0.0f ? t / duration : 1.0f;
}

// The timer lowered by dt, never below 0.
inline float CountDown(float timer, float dt)
{
    const float t = timer - dt;
    return t > 0.0f ? t : 0.0f;
}

// The timer raised by dt, never above end.
inline float CountUp(float timer, float dt, float end)
{
    const float t = timer + dt;
    return t < end ? t : end;
}
