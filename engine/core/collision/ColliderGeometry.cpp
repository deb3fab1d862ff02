/*
 * Answers the geometric questions about one placed collider: whether its numbers are finite, how
 * far it reaches from its centre, and which of its points lies farthest along a direction. Spheres
 * are worked out from centre and radius, boxes and cubes by putting their local corners through
 * World. Nothing is stored between calls.
 */
#include "engine/core/collision/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 LinearPart(const Matrix4& m, const Vec3& v)
{
    return Matrix4TransformDirection(m, v);
}
} // namespace

bool ColliderGeometry::IsUsable() const
{
    for (float value : World.m)
        if (!std::isfinite(value))
            return false;
    return IsFinite(Dimensions) && std::isfinite(Radius);
}

void BuildCorners(const Vec3& d, Vec3 out[8])
{
    // Order matters: StartPoint and SupportPoint both begin from corner 1, and Collision3D
    // compares corner 0 with its dimensions to detect a size change.
    out[0] = {d.x, d.y, d.z};
    out[1] = {-d.x, d.y, d.z};
    out[2] = {-d.x, -d.y, d.z};
    out[3] = {d.x, -d.y, d.z};
    out[4] = {-d.x, -d.y, -d.z};
    out[5] = {-d.x, d.y, -d.z};
    out[6] = {d.x, d.y, -d.z};
    out[7] = {d.x, -d.y, -d.z};
}

float BoundingRadiusSquared(const ColliderGeometry& collider, const Vec3& offsetInOwner)
{
    if (collider.IsSphere())
    {
        // The collider's matrix carries the offset already; the owner's linear part is the same.
        const Vec3 turned = LinearPart(collider.World, offsetInOwner);
        return collider.Radius * collider.Radius + Vec3LengthSquared(turned);
    }
    // For an orthogonal matrix every corner is equally far; a skewed one (a rotated child of a
    // parent scaled unevenly) has a farthest corner, and the bound must reach it.
    const Vec3& d = collider.Dimensions;
    float best = 0.0f;
    // Four corners suffice: the other four are their negatives, and a linear map keeps opposite
    // corners equally long.
    const Vec3 patterns[4] = {{d.x, d.y, d.z}, {d.x, -d.y, d.z}, {d.x, d.y, -d.z}, {d.x, -d.y, -d.z}};
    for (const Vec3& corner : patterns)
        best = std::max(best, Vec3LengthSquared(LinearPart(collider.World, corner)));
    return best;
}

Vec3 StartPoint(const ColliderGeometry& collider)
{
    if (collider.IsSphere())
        return collider.Centre() + Vec3(1.0f, 0.0f, 0.0f) * std::fabs(collider.Radius);
    const Vec3& d = collider.Dimensions;
    return Matrix4TransformPoint(collider.World, Vec3(-d.x, d.y, d.z));
}

Vec3 SupportPoint(const ColliderGeometry& collider, const Vec3& direction, const Vec3& sweep)
{
    Vec3 kept;
    if (collider.IsSphere())
    {
        const float length = Vec3Length(direction);
        kept = collider.Centre();
        if (length > 0.0f)
            kept += direction * (std::fabs(collider.Radius) / length);
    }
    else
    {
        Vec3 corners[8];
        BuildCorners(collider.Dimensions, corners);
        // With direction (0, 1, 0) and an unrotated cube, corners 0 and 1 tie, and this starting
        // choice keeps corner 1.
        kept = Matrix4TransformPoint(collider.World, corners[1]);
        float keptDot = Vec3Dot(kept, direction);
        for (const Vec3& corner : corners)
        {
            const Vec3 world = Matrix4TransformPoint(collider.World, corner);
            const float dot = Vec3Dot(world, direction);
            if (dot > keptDot)
            {
                kept = world;
                keptDot = dot;
            }
        }
    }
    // The sweep shifts every point equally, so it cannot change which corner wins; a sweep
    // perpendicular to direction is left out.
    if (Vec3Dot(kept + sweep, direction) > Vec3Dot(kept, direction))
        return kept + sweep;
    return kept;
}
