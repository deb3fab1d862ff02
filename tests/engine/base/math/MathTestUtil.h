#pragma once

#include <array>
#include <cmath>

#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

// Reference rotations built in double precision from the textbook axis matrices, independent of
// the engine's quaternion formulas. Left-handed: a positive turn about y takes +z toward +x.
namespace mathref
{
using Mat3 = std::array<double, 9>;

inline Mat3 Mul(const Mat3& a, const Mat3& b)
{
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return r;
}
inline Mat3 RotX(double t) { return {1, 0, 0, 0, std::cos(t), -std::sin(t), 0, std::sin(t), std::cos(t)}; }
inline Mat3 RotY(double t) { return {std::cos(t), 0, std::sin(t), 0, 1, 0, -std::sin(t), 0, std::cos(t)}; }
inline Mat3 RotZ(double t) { return {std::cos(t), -std::sin(t), 0, std::sin(t), std::cos(t), 0, 0, 0, 1}; }

// Ry(ey) Rz(ez) Rx(ex): x applied first.
inline Mat3 Euler(double ex, double ey, double ez) { return Mul(Mul(RotY(ey), RotZ(ez)), RotX(ex)); }
} // namespace mathref

// The angle of the rotation that takes a to b, in radians (0 for the same rotation, either sign).
inline float RotationAngleBetween(const Quaternion& a, const Quaternion& b)
{
    const float d = std::fabs(QuaternionDot(a, b)) /
                    std::sqrt(QuaternionDot(a, a) * QuaternionDot(b, b));
    return 2.0f * std::acos(std::fmin(1.0f, d));
}

inline bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f)
{
    return std::fabs(std::fabs(QuaternionDot(a, b)) - 1.0f) < tolerance;
}
