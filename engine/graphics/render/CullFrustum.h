#pragma once
// The side planes of a camera's clip volume in world space, for dropping objects whose bounds lie
// wholly outside before they are queued.

#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Vec3.h"

struct CullFrustum
{
    // The four planes -w <= x <= w and -w <= y <= w of a clip matrix acting on column vectors
    // (clip = m * world position). Near and far are left out: the passes that clamp depth still
    // draw what lies beyond them.
    static CullFrustum FromClipMatrix(const Matrix4& clip);

    // Whether the box (centre and half extents in the mesh's own space, placed by world) lies
    // wholly on the outer side of one plane. A negative half extent counts by its size.
    bool Outside(const Matrix4& world, const Vec3& centre, const Vec3& halfExtents) const;

    float Planes[4][4] = {}; // a, b, c, d: a x + b y + c z + d >= 0 inside; all zero culls nothing
};
