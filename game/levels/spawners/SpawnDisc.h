#pragma once
// The spawners' random point in a disc: an angle a = 2 pi rand() / 32767, then a fraction
// u = rand() / 32767, giving (cos a u radius, sin a u radius) on the world X and Z axes.

#include "engine/base/math/Vec2.h"

Vec2 DrawDiscOffset(float radius);
