/*
 * Init resolves six named points under the owner's transform into handles, then draws random
 * numbers to choose points and prefabs, and SpawnAt makes and parents each object. The lookups
 * must come before the draws, because a drawn index goes straight into the point lists.
 */
#include "game/front/mainmenu/MainMenuTileMgr.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/Random.h"

REGISTER_COMPONENT(MainMenuTileMgr);

void MainMenuTileMgr::Init()
{
    // Emptied first so that another Init does not append to the old entries.
    EnemyPoints.clear();
    HeliSharkPoints.clear();
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    TransformSystem* transforms = TransformSystem::Instance();
    // A failed lookup still yields a handle, an empty one, so both lists hold three entries and
    // the indexes 0 to 2 stay valid.
    auto find = [&](const char* name)
    { return CompHandle<Transform>(own && transforms ? transforms->FindInSubtree(own, name) : nullptr); };
    for (const char* name : {"EnemySpawnPt1", "EnemySpawnPt2", "EnemySpawnPt3"})
        EnemyPoints.push_back(find(name));
    for (const char* name : {"HeliSharkSpawnPt1", "HeliSharkSpawnPt2", "HeliSharkSpawnPt3"})
        HeliSharkPoints.push_back(find(name));

    const size_t i = size_t(platform::GameRand() % 3);
    // The prefab is drawn while the argument is evaluated, before SpawnAt looks at the point, so
    // an empty point uses up the draw all the same.
    SpawnAt(platform::GameRand() % 2 ? EnemySpawn1 : EnemySpawn2, EnemyPoints[i]);
    // Stepping on by one modulo 3 can't land on the first point again: i = 2 gives 0. The kind is
    // drawn anew, so both enemies may be the same prefab.
    if (platform::GameRand() % 2)
        SpawnAt(platform::GameRand() % 2 ? EnemySpawn1 : EnemySpawn2, EnemyPoints[(i + 1) % 3]);
    const size_t j = size_t(platform::GameRand() % 3);
    SpawnAt(HeliSharkSpawn, HeliSharkPoints[j]);
    if (platform::GameRand() % 2)
        SpawnAt(HeliSharkSpawn, HeliSharkPoints[(j + 1) % 3]);
}

void MainMenuTileMgr::SpawnAt(uint32_t prefab, const CompHandle<Transform>& point)
{
    // The point is checked before anything is instantiated, so a missing point leaves no
    // unparented object in the scene.
    const Transform* at = point.Get();
    GameObject* pointObject = at ? at->GetOwner() : nullptr;
    if (!pointObject)
        return;
    GameObject* made = PrefabCache::InstantiateByHash(prefab);
    if (!made)
        return;
    if (Transform* placed = made->GetTransform())
        placed->SetParentHandle(GameObjectHandle(pointObject));
}

void MainMenuTileMgr::BuildFields()
{
    using namespace FieldText;
    using T = MainMenuTileMgr;
    auto prefab = [](const char* name, uint32_t (T::*getter)() const, void (T::*setter)(uint32_t))
    {
        AddField(MakeFieldDescriptor<T>(name, FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>,
                                        getter, setter));
    };
    prefab("EnemySpawn1", &T::GetEnemySpawn1, &T::SetEnemySpawn1);
    prefab("EnemySpawn2", &T::GetEnemySpawn2, &T::SetEnemySpawn2);
    prefab("HeliSharkSpawn", &T::GetHeliSharkSpawn, &T::SetHeliSharkSpawn);
}
