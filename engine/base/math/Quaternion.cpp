#include "engine/base/math/Quaternion.h"

#include <cmath>

#include "engine/base/math/MathUtil.h"

void QuaternionNormalize(Quaternion& q)
{
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    q.w /= length;
    q.x /= length;
    q.y /= length;
    q.z /= length;
}

Vec3 QuaternionRotate(const Quaternion& q, const Vec3& v)
{
    const Quaternion r = q * Quaternion(0.0f, v.x, v.y, v.z) * QuaternionConjugate(q);
    return {r.x, r.y, r.z};
}

Quaternion QuaternionFromAxisAngle(const Vec3& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return {std::cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s};
}

Quaternion QuaternionFromEuler(float ex, float ey, float ez)
{
    const float cx = std::cos(ex * 0.5f), sx = std::sin(ex * 0.5f);
    const float cy = std::cos(ey * 0.5f), sy = std::sin(ey * 0.5f);
    const float cz = std::cos(ez * 0.5f), sz = std::sin(ez * 0.5f);
    return {cx * cy * cz - sx * sy * sz,
            sx * cy * cz + cx * sy * sz,
            cx * sy * cz + sx * cy * sz,
            cx * cy * sz - sx * sy * cz};
}

Quaternion QuaternionFromEuler(const Vec3& euler)
{
    return QuaternionFromEuler(euler.x, euler.y, euler.z);
}

Vec3 QuaternionToEuler(const Quaternion& q)
{
    const float t = q.x * q.y + q.z * q.w;
    if (t > 0.49999f)
        return {0.0f, 2.0f * std::atan2(q.x, q.w), HalfPi};
    if (t < -0.49999f)
        return {0.0f, -2.0f * std::atan2(q.x, q.w), -HalfPi};
    return {std::atan2(2.0f * (q.w * q.x - q.y * q.z), 1.0f - 2.0f * q.x * q.x - 2.0f * q.z * q.z),
            std::atan2(2.0f * (q.w * q.y - q.z * q.x), 1.0f - 2.0f * q.y * q.y - 2.0f * q.z * q.z),
            std::asin(2.0f * t)};
}

Quaternion QuaternionFromAxes(const Vec3& right, const Vec3& up, const Vec3& forward)
{
    const float m00 = right.x, m11 = up.y, m22 = forward.z;
    // The trace branch divides by sqrt(1 + trace) = 2|w|. Near a half turn that root is only
    // rounding noise and the result would be garbage, so it is used only while |w| > 1/2; the
    // other branches give the same rotation there (possibly with the opposite sign).
    const float trace = 1.0f + m00 + m11 + m22;
    if (trace > 1.0f)
    {
        const float s = 0.5f / std::sqrt(trace);
        return {0.25f / s, (up.z - forward.y) * s, (forward.x - right.z) * s, (right.y - up.x) * s};
    }
    if (m00 >= m11 && m00 >= m22)
    {
        const float l = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        return {(up.z - forward.y) / l, l * 0.25f, (right.y + up.x) / l, (right.z + forward.x) / l};
    }
    if (m11 >= m22)
    {
        const float l = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        return {(forward.x - right.z) / l, (right.y + up.x) / l, l * 0.25f, (forward.y + up.z) / l};
    }
    const float l = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    return {(right.y - up.x) / l, (right.z + forward.x) / l, (forward.y + up.z) / l, l * 0.25f};
}

Quaternion QuaternionRotateTowards(const Quaternion& from, const Quaternion& to, float maxAngle)
{
    // q and -q are one rotation. Taking `to` in the hemisphere of `from` keeps delta.w (the
    // cosine of half the remaining turn) non-negative, so the "fits in the step" test can pass
    // and the walk settles on the target instead of stepping across it forever.
    Quaternion target = to;
    if (QuaternionDot(from, to) < 0.0f)
        target = Quaternion(-to.w, -to.x, -to.y, -to.z);

    const Quaternion delta = target * QuaternionConjugate(from);
    if (std::cos(maxAngle * 0.5f) <= delta.w)
        return to;
    const Vec3 axisPart(delta.x, delta.y, delta.z);
    const float axisLength = Vec3Length(axisPart);
    if (axisLength < MathEpsilon)
        return to; // no turn left that float precision can express
    const Vec3 axis = axisPart / axisLength;
    const float s = std::sin(maxAngle * 0.5f);
    const Quaternion step(std::cos(maxAngle * 0.5f), axis.x * s, axis.y * s, axis.z * s);
    return step * from;
}

Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion end = b;
    float c = QuaternionDot(a, b);
    if (c < 0.0f)
    {
        end = Quaternion(-b.w, -b.x, -b.y, -b.z);
        c = -c;
    }
    float wa = 1.0f - t;
    float wb = t;
    if (c <= 0.9995f)
    {
        const float s = std::sqrt(1.0f - c * c);
        const float theta = std::atan2(s, c);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return {wa * a.w + wb * end.w, wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z};
}
