#pragma once
// What the spawners share to place things: the random point in a disc, an angle
// a = 2 pi GameRand() / 32767 and then a fraction u = GameRand() / 32767 giving (cos a u radius,
// sin a u radius) on the world X and Z axes; and an object's world position brought up to date
// first, since a spawner that starts in its scene's first frame would otherwise read the world
// matrix before the frame's transform pass has built it.

#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

class GameObject;

Vec2 DrawDiscOffset(float radius);
// The origin for a null object or one without a transform.
Vec3 WorldPositionNow(GameObject* object);
