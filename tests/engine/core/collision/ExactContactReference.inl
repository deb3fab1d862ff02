#pragma once

#include <cmath>

namespace reference
{
template <typename A, typename B>
Verdict Swept(A a, const B& b, D3 sweep, double tolerance, Verdict (*test)(const A&, const B&, double))
{
    const double length = std::sqrt(sweep.x * sweep.x + sweep.y * sweep.y + sweep.z * sweep.z);
    // Every position along the sweep lies within tolerance / 2 of a sample, so a sample grown by
    // the band holds the positions between its neighbours.
    const int samples = 1 + static_cast<int>(std::ceil(length / tolerance));
    bool borderline = false;
    for (int i = 0; i <= samples; ++i)
    {
        const double t = double(i) / samples;
        const Verdict v = test(Moved(a, {sweep.x * t, sweep.y * t, sweep.z * t}), b, tolerance);
        if (v == Verdict::Touch)
            return Verdict::Touch;
        borderline = borderline || v == Verdict::Borderline;
    }
    return borderline ? Verdict::Borderline : Verdict::Apart;
}
} // namespace reference
