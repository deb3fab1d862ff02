/*
 * Scatters a batch of enemies in one pass, keeping no state between calls; a count of 0 or less
 * places none.
 */
#include "game/levels/spawners/EnemySpawning.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/Random.h"
#include "game/levels/spawners/SpawnPlacement.h"

void SpawnEnemies(int32_t count, const Vec3& centre, float radius, const EnemySpawnKinds& kinds, float heliRise)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const Vec2 offset = DrawDiscOffset(radius);
        const Vec3 position(centre.x + offset.x, centre.y, centre.z + offset.y);
        // With both switches off this stays false, and heli-sharks are placed.
        bool fishTank = kinds.FishTanks;
        // The draw runs from 1 to 100, so 49 of the 100 values give a fish tank.
        if (kinds.FishTanks && kinds.HeliSharks)
            fishTank = static_cast<uint32_t>(platform::GameRand()) % 100u + 1u < 50u;
        GameObject* enemy = PrefabCache::InstantiateByHash(fishTank ? kinds.FishTankPrefab : kinds.HeliSharkPrefab);
        Transform* t = enemy ? enemy->GetTransform() : nullptr;
        if (!t)
            continue;
        t->SetPosition(position);
        t->Dirty = 1;
        // The rise is relative, so it must follow SetPosition.
        if (!fishTank)
            t->TranslateLocal(0.0f, heliRise, 0.0f);
    }
}
