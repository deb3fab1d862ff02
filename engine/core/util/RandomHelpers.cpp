#include "engine/core/util/RandomHelpers.h"

#include <cmath>

#include "engine/base/math/MathUtil.h"
#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Quaternion.h"
#include "engine/platform/system/Random.h"

// Every draw is its own statement: the order of evaluation of function arguments is not fixed,
// and the draw order is part of what these helpers promise.

namespace
{

float Draw()
{
    return static_cast<float>(platform::GameRand()) / static_cast<float>(platform::kGameRandMax);
}

// A unit vector perpendicular to v, chosen from the axis v leans on least.
Vec3 AnyPerpendicular(const Vec3& v)
{
    if (Vec3LengthSquared(v) < MathEpsilon)
        return Vec3(1.0f, 0.0f, 0.0f);
    const float ax = std::fabs(v.x);
    const float ay = std::fabs(v.y);
    const float az = std::fabs(v.z);
    const Vec3 axis = (ax <= ay && ax <= az) ? Vec3(1, 0, 0) : (ay <= az ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
    return Vec3Normalize(Vec3Cross(axis, v));
}

}  // namespace

float Random01()
{
    return Draw();
}

float RandomRange(float a, float b)
{
    const float u = Draw();
    return a + u * (b - a);
}

Vec2 RandomUnitVec2()
{
    const float angle = Draw() * TwoPi;
    return Vec2(std::cos(angle), std::sin(angle));
}

Vec2 RandomInDisc()
{
    const float radius = Draw();
    const Vec2 direction = RandomUnitVec2();
    return direction * radius;
}

Vec3 RandomUnitVec3()
{
    const float u1 = Draw();
    const float u2 = Draw();
    const float z = 2.0f * u1 - 1.0f;
    const float angle = u2 * TwoPi;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(angle), r * std::sin(angle), z);
}

Vec3 RandomPerpendicular(const Vec3& v)
{
    const float u1 = Draw();
    const float u2 = Draw();
    const float u3 = Draw();
    const Vec3 w(2.0f * u3 - 1.0f, 2.0f * u2 - 1.0f, 2.0f * u1 - 1.0f);
    // Only the direction of v matters; a tiny one is scaled up first, so its cross product with w
    // keeps its precision instead of vanishing below the parallel test.
    Vec3 along = v;
    if (Vec3LengthSquared(v) < MathEpsilon)
    {
        const float largest = std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
        if (largest > 0.0f)
            along = v / largest;
    }
    const Vec3 c = Vec3Cross(w, along);
    if (Vec3LengthSquared(c) < MathEpsilon * MathEpsilon)
        return AnyPerpendicular(along);
    return Vec3Normalize(c);
}

Vec3 RandomConeDirection(const Vec3& v, float spread)
{
    const float u1 = Draw();
    const float u2 = Draw();
    const float u3 = Draw();
    const float u4 = Draw();
    const Vec3 raw(20.0f * u3 - 10.0f, 20.0f * u2 - 10.0f, 20.0f * u1 - 10.0f);
    // The generator's draws never make all three exactly 0.5 (32767 is odd); kept safe anyway.
    const float length = Vec3Length(raw);
    if (length < MathEpsilon)
        return v;
    const Vec3 axis = raw / length;
    const float angle = (u4 - 0.5f) * spread;
    const float s = std::sin(angle * 0.5f);
    const Quaternion q(std::cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s);
    return Matrix4TransformDirection(Matrix4FromQuaternion(q), v);
}
