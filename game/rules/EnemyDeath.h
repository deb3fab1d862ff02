#pragma once
// The steps of an enemy's death, run by its Dead state in one frame, in this order:
//
//     const Vec3 p = own transform's world position;
//     SpawnDeathExplosion(p, DeathExplosion);          // its own explosion, or the two common ones
//     if (const char* drop = EnemyDropRule::Choose())  // when this enemy drops by the rule
//         SpawnDrop(drop, p);
//     FinishEnemyDeath(*GetOwner(), EnemyKind::FishTank);
//
// A prefab that cannot be loaded makes nothing; the other steps still run.

#include "engine/base/math/Vec3.h"
#include "game/rules/EnemyEvents.h"

#include <cstdint>

class GameObject;

// The explosion every enemy without one of its own leaves: a ring blast, then flying screws.
struct EnemyDeathExplosions
{
    const char* Ring = "Explosion_RingSphere";
    const char* Screws = "Explosion_Screws";
};

// How far above the death position a drop appears.
inline constexpr float DropHeight = 3.0f;

// The prefab by name, placed at the world point; null when it does not instantiate.
GameObject* SpawnPrefabAt(const char* name, const Vec3& worldPoint);
// The same for a cached prefab by its name hash (0 gives null).
GameObject* SpawnPrefabByHashAt(uint32_t prefabHash, const Vec3& worldPoint);

// The enemy's own explosion prefab (by hash) at p when it instantiates; otherwise the ring and
// then the screws, each at p.
void SpawnDeathExplosion(const Vec3& p, uint32_t ownExplosion = 0, const EnemyDeathExplosions& common = {});

// The drop prefab at p + (0, DropHeight, 0); null when it does not instantiate.
GameObject* SpawnDrop(const char* name, const Vec3& p);

// Dispatches Destroyed with the kind, then destroys the object (and its subtree at the end of
// the frame) unless it is already queued for destruction.
void FinishEnemyDeath(GameObject& own, EnemyKind kind);
