#pragma once

#include "engine/base/math/Vec3.h"

// A rotation as four 32-bit floats stored w first. Rotations are expected to be unit
// quaternions; the transform pass renormalises ones that have drifted. A default-constructed
// quaternion is the identity.
struct Quaternion
{
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float wValue, float xValue, float yValue, float zValue)
        : w(wValue), x(xValue), y(yValue), z(zValue) {}

    // Hamilton product: a * b rotates by b first, then by a.
    constexpr Quaternion operator*(const Quaternion& b) const
    {
        return {w * b.w - x * b.x - y * b.y - z * b.z,
                w * b.x + x * b.w + y * b.z - z * b.y,
                w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w};
    }
    constexpr bool operator==(const Quaternion& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
};

constexpr Quaternion QuaternionIdentity() { return {1.0f, 0.0f, 0.0f, 0.0f}; }
constexpr Quaternion QuaternionConjugate(const Quaternion& q) { return {q.w, -q.x, -q.y, -q.z}; }
constexpr float QuaternionDot(const Quaternion& a, const Quaternion& b)
{
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

// Divides all four components by the length, in place. A zero quaternion is not guarded.
void QuaternionNormalize(Quaternion& q);

// The rotated x, y and z unit axes: the columns of the rotation matrix.
constexpr Vec3 QuaternionRight(const Quaternion& q)
{
    return {1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.w * q.z), 2.0f * (q.x * q.z - q.w * q.y)};
}
constexpr Vec3 QuaternionUp(const Quaternion& q)
{
    return {2.0f * (q.x * q.y - q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z), 2.0f * (q.y * q.z + q.w * q.x)};
}
constexpr Vec3 QuaternionForward(const Quaternion& q)
{
    return {2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
}

// v rotated by the unit quaternion q (q v q*).
Vec3 QuaternionRotate(const Quaternion& q, const Vec3& v);

// Rotation by angle radians about a unit axis.
Quaternion QuaternionFromAxisAngle(const Vec3& axis, float angle);

// Euler angles in radians combine as qy(ey) * qz(ez) * qx(ex): x is applied first to a vector,
// then z, then y. Every Euler setter and rotator of the engine uses this rule.
Quaternion QuaternionFromEuler(float ex, float ey, float ez);
Quaternion QuaternionFromEuler(const Vec3& euler);

// The exact inverse of QuaternionFromEuler, in radians. Near the poles (t = xy + zw beyond
// +-0.49999) the result is (0, +-2 atan2(x, w), +-pi/2).
Vec3 QuaternionToEuler(const Quaternion& q);

// The rotation whose matrix has the given orthonormal axes as its columns. Every branch gives
// the same rotation (possibly with the opposite sign), also for turns of exactly 180 degrees.
Quaternion QuaternionFromAxes(const Vec3& right, const Vec3& up, const Vec3& forward);

// Turns `from` toward `to` by at most maxAngle radians along the shorter way; returns `to`
// itself once the remaining turn fits in the step. Both signs of `to` name the same rotation
// and are treated alike, so repeated steps converge instead of stepping past the target.
Quaternion QuaternionRotateTowards(const Quaternion& from, const Quaternion& to, float maxAngle);

// Spherical interpolation in storage order: b is negated when the dot product is negative,
// and nearly equal rotations (dot above 0.9995) blend linearly. The result is not normalised.
Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t);
