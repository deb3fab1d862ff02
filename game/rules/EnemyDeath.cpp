/*
 * Spawns an enemy's death effects and drops at world points, then announces and destroys the
 * enemy. Spawning goes through PlaceAt, which passes a null object on untouched.
 */
#include "game/rules/EnemyDeath.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/EffectLifetime.h"

namespace
{
GameObject* PlaceAt(GameObject* spawned, const Vec3& worldPoint)
{
    if (Transform* transform = spawned ? spawned->GetTransform() : nullptr)
        transform->SetWorldPosition(worldPoint);
    return spawned;
}
} // namespace

GameObject* SpawnPrefabAt(const char* name, const Vec3& worldPoint)
{
    return PlaceAt(PrefabCache::Instantiate(name), worldPoint);
}

GameObject* SpawnPrefabByHashAt(uint32_t prefabHash, const Vec3& worldPoint)
{
    return PlaceAt(PrefabCache::InstantiateByHash(prefabHash), worldPoint);
}

void SpawnDeathExplosion(const Vec3& p, uint32_t ownExplosion, const EnemyDeathExplosions& common)
{
    // Falls through to the common pair both for hash 0 and for an own prefab that does not
    // instantiate.
    if (ownExplosion != 0 && SpawnPrefabByHashAt(ownExplosion, p))
        return;
    SpawnPrefabAt(common.Ring, p);
    SpawnPrefabAt(common.Screws, p);
}

GameObject* SpawnDrop(const char* name, const Vec3& p)
{
    return SpawnPrefabAt(name, p + Vec3(0.0f, DropHeight, 0.0f));
}

void FinishEnemyDeath(GameObject& own, EnemyKind kind)
{
    // Raised before the destruction is queued, so listeners run while this call has not yet
    // touched the object.
    RaiseEnemyEvent(EnemyEventCode::Destroyed, kind);
    DestroyOnce(&own);
}
