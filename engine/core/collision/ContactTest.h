#pragma once

#include "engine/core/collision/ColliderGeometry.h"

// The narrow phase of the collision step: does collider a, swept along the vector sweep (the
// frame's motion of a relative to b), touch collider b?
//
// The volume tested for a is every place a passes through while moving by sweep (the box or
// sphere stretched along the motion); b stays where it is. Touching counts as contact. The
// answer is exact up to float rounding for every pair of shapes:
//   - sphere and sphere: the distance from b's centre to the segment a's centre sweeps;
//   - sphere and box: the distance between the box and the segment the sphere's centre sweeps
//     (in the box's own frame; a box skewed by an unevenly scaled parent is measured along its
//     own edge directions, which is exact only while they stay perpendicular);
//   - box and box: the separating-axis test over both boxes' face normals, the faces the sweep
//     adds, and the cross products of their edge directions (the sweep counting as an edge).
// A collider that is not usable (non-finite numbers) touches nothing.
//
// On contact, point receives a point of b on or inside a: for spheres the point of b nearest
// to a, for boxes the corner of b deepest into a along the axis of least overlap. On no
// contact point is left unchanged.
bool ShapesTouch(const ColliderGeometry& a, const ColliderGeometry& b, const Vec3& sweep, Vec3& point);
