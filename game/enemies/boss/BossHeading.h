#pragma once
// Headings built from a direction for the boss's landing spots and its repair drones. The
// rotation's forward axis points along the direction; the axes are always orthonormal and
// right-handed in the engine's sense, and a direction of no length gives no heading at all.

#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

// The rotation whose forward axis is the direction (its right axis level, its up axis the rest);
// false, out untouched, for a zero direction. A direction straight up or down keeps the world's
// forward as its up axis so that the result stays finite.
bool HeadingAlong(const Vec3& direction, Quaternion& out);

// The same for the direction laid flat (its y dropped): the boss stands upright on every spot,
// whatever the height of the point it looks at. False, out untouched, when nothing is left.
bool LevelHeadingAlong(const Vec3& direction, Quaternion& out);
