/*
 * Takes the side planes from a clip matrix and tests a box by carrying each plane into the box's
 * own space, so no corners are transformed. A box outside near a corner, but not wholly behind one
 * plane, is kept.
 */
#include "engine/graphics/render/CullFrustum.h"

#include <cmath>

CullFrustum CullFrustum::FromClipMatrix(const Matrix4& clip)
{
    CullFrustum frustum;
    const float* w = &clip.m[12];
    for (int axis = 0; axis < 2; ++axis)
    {
        const float* row = &clip.m[axis * 4];
        for (int i = 0; i < 4; ++i)
        {
            // The condition -w <= x is w + x >= 0, so adding the rows gives that plane and
            // subtracting gives x <= w.
            frustum.Planes[axis * 2][i] = w[i] + row[i];
            frustum.Planes[axis * 2 + 1][i] = w[i] - row[i];
        }
    }
    return frustum;
}

bool CullFrustum::Outside(const Matrix4& world, const Vec3& centre, const Vec3& halfExtents) const
{
    const float* m = world.m;
    const float c[3] = {centre.x, centre.y, centre.z};
    const float h[3] = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    for (const float* plane : Planes)
    {
        // The plane carried into the mesh's space: plane (row) times world.
        float local[4];
        for (int j = 0; j < 4; ++j)
            local[j] = plane[0] * m[j] + plane[1] * m[4 + j] + plane[2] * m[8 + j] + plane[3] * m[12 + j];
        float distance = local[3], reach = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            distance += local[k] * c[k];
            reach += std::fabs(local[k]) * h[k];
        }
        // The reach is the box's extent towards the inner side: distance -3 with reach 2 is
        // outside, with reach 3 it touches and stays.
        if (distance + reach < 0.0f)
            return true;
    }
    return false;
}
