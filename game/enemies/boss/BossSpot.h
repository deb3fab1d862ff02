#pragma once
// One landing spot of the boss arena, as the arena data reads it from a spot object and the boss
// copies it at each descent.

#include "engine/core/objects/GameObjectHandle.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

struct BossSpot
{
    Vec3 Position;          // where the boss lands (world)
    GameObjectHandle SpotLeft;  // where a bullet sweep starts
    GameObjectHandle SpotRight; // where it ends
    Vec3 SpawnLoc1;         // where drones start and minions drop in (world)
    Vec3 SpawnLoc2;
    Quaternion Rotation = QuaternionIdentity(); // the boss's heading on the spot
};
