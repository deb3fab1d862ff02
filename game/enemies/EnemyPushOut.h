#pragma once
// How a ground enemy reacts to a stay contact with something solid: ground and walls (layers 0
// and 1) or another enemy's body (layer 12). Each frame of contact its forward speed drops by its
// "CollisionPush" (per frame, not per second; never below 0) and its object slides 0.01
// horizontally away from the other object's origin, along world +x when the two stand exactly
// above each other.
//
// Colliders of the enemy's own object tree are no obstacle: an enemy's root collider (layer 1)
// and its body (layer 12) touch each other all the time, and the enemy would push itself along.

#include "engine/base/math/Vec3.h"

#include <cstdint>

class Collision3D;
class GenericStatsChange;
class Transform;

// Whether a collider on the layer is something an enemy pushes out of.
bool IsPushOutLayer(int32_t layer);

// Whether transform is root or lies below it.
bool IsInSubtree(const Transform& root, const Transform* transform);

// The reaction to one stay contact of the enemy whose root transform is own. desiredVelocity is
// the behaviour's own (only its z, the forward speed, is lowered); when it was lowered it goes to
// stats (null for none). Nothing happens for another layer, a collider of the own tree, or a
// collider whose object is gone; false then, true when the enemy was pushed.
bool EnemyPushOut(Transform& own, const Collision3D* other, float collisionPush, Vec3& desiredVelocity,
                  GenericStatsChange* stats);
