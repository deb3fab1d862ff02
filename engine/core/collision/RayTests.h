#pragma once

#include "engine/core/collision/ColliderGeometry.h"

// A ray: origin and direction. Distances along a ray are in units of the direction's length,
// so callers find the hit point as Origin + Direction x distance; the direction is expected to
// be of unit length, which makes them world distances.
struct Ray
{
    Vec3 Origin;
    Vec3 Direction;
};

// Where the ray enters the sphere (centre, radius Radius). Only points ahead of the origin
// count: a sphere behind the origin, or one that holds the origin, is not hit. A ray through
// the centre hits at the distance to the near surface. False (distance untouched) on no hit,
// for a zero or non-finite direction and for an unusable collider.
bool RaySphere(const Ray& ray, const ColliderGeometry& collider, float& distance);

// Where the ray enters the box or cube, tested in the collider's own frame. Only entry points
// ahead of the origin count, so a box behind the origin, or one that holds the origin, is not
// hit. False (distance untouched) on no hit, when the collider's matrix cannot be inverted,
// and for an unusable collider.
bool RayBox(const Ray& ray, const ColliderGeometry& collider, float& distance);

// RaySphere for a sphere, RayBox for a cube or box.
bool RayCollider(const Ray& ray, const ColliderGeometry& collider, float& distance);

// What the mouse ray needs of a camera: eye, look direction, up, vertical field of view in
// radians, near and far distances.
struct RayCamera
{
    Vec3 Eye{0.0f, 0.0f, -10.0f};
    Vec3 Direction{0.0f, 0.0f, 1.0f};
    Vec3 Up{0.0f, 1.0f, 0.0f};
    float FieldOfView = 0.7853982f;
    float NearZ = 0.1f;
    float FarZ = 1000.0f;
};

// The world ray through the pixel (mouseX, mouseY) of a width x height game resolution (origin
// top left, y down) for the camera and the display aspect: the unprojection of that pixel at
// depth 0 and 1; the origin lies on the near plane and the direction is of unit length. When the
// camera's matrices cannot be inverted the ray runs from the eye along its look direction.
Ray ComputeRayThroughPixel(const RayCamera& camera, float aspect, float mouseX, float mouseY, float width, float height);
