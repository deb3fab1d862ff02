#pragma once
// Random floats, directions and points from the game's generator (platform::GameRand, 0..32767).
// In the comments u is one draw, GameRand() / 32767, a float in [0, 1]. Each helper makes a fixed
// number of draws in a fixed order, so a run's results depend only on the generator's seed.

#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

// u.
float Random01();
// a + u (b - a); b may be below a.
float RandomRange(float a, float b);
// (cos t, sin t), t = u x 2 pi.
Vec2 RandomUnitVec2();
// RandomUnitVec2() x u, with u drawn first: the radius is uniform, so points gather at the centre.
Vec2 RandomInDisc();
// Uniform on the unit sphere: z = 2 u1 - 1, t = u2 x 2 pi, (r cos t, r sin t, z), r = sqrt(1 - z^2).
Vec3 RandomUnitVec3();
// normalize(w x v) with w = (2 u3 - 1, 2 u2 - 1, 2 u1 - 1): a random unit vector perpendicular to
// v. Where that cross product vanishes (v zero, or w along v) it is some unit vector
// perpendicular to v instead ((1, 0, 0) for a zero v), never a non-finite one.
Vec3 RandomPerpendicular(const Vec3& v);
// v turned by (u4 - 0.5) x spread radians about the axis normalize(20 u3 - 10, 20 u2 - 10,
// 20 u1 - 10) (drawn from a cube, so not uniform over directions): at most spread / 2 away from
// v; spread 0 gives v.
Vec3 RandomConeDirection(const Vec3& v, float spread);
