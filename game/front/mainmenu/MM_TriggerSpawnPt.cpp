/*
 * Makes one object per child point whenever a contact starts. Init caches the points as handles,
 * and OnCollisionEnter walks a copy of that list.
 */
#include "game/front/mainmenu/MM_TriggerSpawnPt.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/front/mainmenu/PlaceAtPoint.h"

REGISTER_COMPONENT(MM_TriggerSpawnPt);

void MM_TriggerSpawnPt::Init()
{
    // Emptied first, so running Init again does not list the points twice. Without a transform the
    // list stays empty and contacts make nothing.
    SpawnPoints.clear();
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    TransformSystem* transforms = TransformSystem::Instance();
    if (!own || !transforms)
        return;
    std::vector<Transform*> children;
    transforms->CollectTransforms(own->GetChildren(), children);
    for (Transform* child : children)
        SpawnPoints.emplace_back(child);
}

void MM_TriggerSpawnPt::OnCollisionEnter(Collision3D*)
{
    // Copied: a made object may start a contact of its own while the list is walked.
    const std::vector<CompHandle<Transform>> points = SpawnPoints;
    for (const CompHandle<Transform>& point : points)
    {
        GameObject* made = PrefabCache::InstantiateByHash(ObjToSpawn);
        if (!made)
            continue;
        // The point is resolved after the object is made. If the point is gone by then, the object
        // keeps the placement it was created with.
        if (const Transform* at = point.Get())
            PlaceAtPoint(made, *at);
    }
}

void MM_TriggerSpawnPt::BuildFields()
{
    using namespace FieldText;
    using T = MM_TriggerSpawnPt;
    AddField(MakeFieldDescriptor<T>("ObjToSpawn", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetObjToSpawn, &T::SetObjToSpawn));
}
