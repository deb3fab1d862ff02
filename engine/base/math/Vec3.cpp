/*
 * Compares vectors within a tolerance and rebuilds a perpendicular unit pair from two directions.
 */
#include "engine/base/math/Vec3.h"

#include "engine/base/math/MathUtil.h"

bool NearlyEqual(const Vec3& a, const Vec3& b)
{
    return std::fabs(a.x - b.x) < MathEpsilon && std::fabs(a.y - b.y) < MathEpsilon &&
           std::fabs(a.z - b.z) < MathEpsilon;
}

void OrthoNormalize(Vec3& dir, Vec3& up)
{
    dir = Vec3Normalize(dir);
    // dir (0, 0, 1) and up (0, 1, 1) give up (0, 1, 0).
    up = Vec3Normalize(Vec3Cross(Vec3Cross(dir, up), dir));
}
