#pragma once
// The sound generators' synthesis: a mono clip of samples at kSampleRate, each the value of a
// function of time and a noise source, clamped to [-1, 1]. The noise is a fixed xorshift
// sequence, so every build writes the same sounds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace gen
{

inline constexpr int kSampleRate = 44100;

struct Noise
{
    uint32_t State = 0x9E3779B9u;
    // The next value in [-1, 1).
    double Next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return static_cast<double>(State) / 2147483648.0 - 1.0;
    }
};

inline std::vector<float> Sound(double seconds, const std::function<double(double t, Noise&)>& f)
{
    std::vector<float> out(static_cast<size_t>(seconds * kSampleRate));
    Noise noise;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(std::clamp(f(static_cast<double>(i) / kSampleRate, noise), -1.0, 1.0));
    return out;
}

} // namespace gen
