#pragma once
// The placement both enemy spawners share: count enemies at random points of a disc around
// centre, each a fish tank or a heli-shark by the two kind switches. Per enemy: an angle, a
// fraction and, when both kinds are on, a kind draw (1 + GameRand() mod 100 below 50: a fish tank).
// A heli-shark also rises by heliRise along its own up axis. A prefab that is 0 or not cached
// yields no object: that enemy is skipped.

#include "engine/base/math/Vec3.h"

#include <cstdint>

struct EnemySpawnKinds
{
    bool FishTanks = true;
    bool HeliSharks = false;
    uint32_t FishTankPrefab = 0;
    uint32_t HeliSharkPrefab = 0;
};

void SpawnEnemies(int32_t count, const Vec3& centre, float radius, const EnemySpawnKinds& kinds, float heliRise);
