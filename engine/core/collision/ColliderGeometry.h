#pragma once

#include "engine/core/collision/ColliderShape.h"
#include "engine/base/math/Matrix4.h"

// One collider placed in the world for a query: what the contact and ray tests need of a
// Collision3D, with no pool or object behind it, so the geometry can be tested on its own.
//
// World is the collider's world matrix (the owner's World times the translation to Offset),
// so a box's corners are World x Corners and its centre is World x origin. Boxes and cubes
// follow every scale in World. A sphere's Radius is given separately (Dimensions.x times the
// owner's own local x scale, never the parent's), as the game's tuning expects.
//
// Sizes may be anything a scene file holds. A negative half extent or radius describes the
// same volume as its magnitude; a non-finite size or matrix makes the collider touch nothing
// and be hit by no ray (IsUsable), so one bad collider never disturbs the others.
struct ColliderGeometry
{
    ColliderShape Type = ColliderShape::Cube;
    Matrix4 World;
    Vec3 Dimensions;
    float Radius = 0.0f;

    bool IsSphere() const { return Type == ColliderShape::Sphere; }

    // Every number the tests read is finite.
    bool IsUsable() const;

    // World x origin.
    Vec3 Centre() const { return Matrix4GetTranslation(World); }
};

// The 8 local corners of a cube or box of half extents dims, in the fixed order
// (x, y, z), (-x, y, z), (-x, -y, z), (x, -y, z), (-x, -y, -z), (-x, y, -z), (x, y, -z), (x, -y, -z).
void BuildCorners(const Vec3& dims, Vec3 out[8]);

// The squared radius of a sphere about Centre that holds the whole collider: for a sphere,
// Radius squared plus the squared length of offset turned and scaled by the owner's matrix
// (offsetInOwner, the collider's Offset; the bound is then generous, never short); for a cube
// or box, the squared distance from the centre to its farthest corner, scale included.
float BoundingRadiusSquared(const ColliderGeometry& collider, const Vec3& offsetInOwner);

// A first point of the collider: World x corner 1 for a cube or box; for a sphere the centre
// plus (Radius, 0, 0).
Vec3 StartPoint(const ColliderGeometry& collider);

// The point of the collider, swept along sweep, that lies farthest along direction. Corners
// are kept only when strictly farther than the one kept, so ties go to the earlier corner.
// A zero direction gives the start corner (a sphere: its centre).
Vec3 SupportPoint(const ColliderGeometry& collider, const Vec3& direction, const Vec3& sweep);
