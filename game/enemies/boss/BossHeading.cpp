/*
 * Builds a rotation from a direction by normalising it as forward and deriving right and up with
 * cross products; the level variant drops y and goes through the same path.
 */
#include "game/enemies/boss/BossHeading.h"

#include <cmath>

namespace
{
constexpr float MinLengthSquared = 1e-12f;
}

bool HeadingAlong(const Vec3& direction, Quaternion& out)
{
    const float lengthSquared = Vec3LengthSquared(direction);
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(lengthSquared > MinLengthSquared) || !std::isfinite(lengthSquared))
        return false;
    const Vec3 forward = direction / std::sqrt(lengthSquared);
    Vec3 right = Vec3Cross(Vec3{0.0f, 1.0f, 0.0f}, forward);
    // Forward along world up makes the first cross product vanish. For (0, 1, 0) the second gives
    // right (-1, 0, 0) and up (0, 0, 1).
    if (Vec3LengthSquared(right) < 1e-10f)
        right = Vec3Cross(Vec3{0.0f, 0.0f, 1.0f}, forward);
    right = Vec3Normalize(right);
    const Vec3 up = Vec3Cross(forward, right);
    out = QuaternionFromAxes(right, up, forward);
    return true;
}

bool LevelHeadingAlong(const Vec3& direction, Quaternion& out)
{
    return HeadingAlong(Vec3{direction.x, 0.0f, direction.z}, out);
}
