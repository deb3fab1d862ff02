/*
 * Gathers handles to the object's direct children at Init, then counts a timer down and, each time
 * it runs out, places a random number of prefab copies at randomly drawn children. Only Init fills
 * the list, so a child attached later is not drawn unless Init runs again.
 */
#include "game/levels/spawners/RandomSpawnInChild.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/Random.h"
#include "game/levels/spawners/SpawnPlacement.h"

#include <algorithm>
#include <cstdio>

REGISTER_COMPONENT(RandomSpawnInChild);

void RandomSpawnInChild::Init()
{
    // Clearing first lets a repeated Init rebuild the list instead of entering each child twice.
    Children.clear();
    const Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr;
    TransformSystem* transforms = TransformSystem::Instance();
    // The transform stores its children as indices, which the transform system turns into
    // pointers; an index that yields none is left out.
    if (own && transforms)
        for (int32_t index : own->Children)
            if (Transform* child = transforms->GetAt(index))
                Children.emplace_back(child);
    // The first batch comes a full Interval after Init, not at the first Update.
    BatchTimer = Interval;
}

void RandomSpawnInChild::Update(float dt)
{
    BatchTimer -= dt;
    if (BatchTimer > 0.0f)
        return;
    // The overshoot is dropped and one Update places at most one batch: with Interval 0.5, a step
    // of 1.2 gives one batch and a fresh wait of 0.5.
    BatchTimer = Interval;
    // Drawn before the empty test, so a spawner without children still uses up one random number
    // per batch.
    const uint32_t r = static_cast<uint32_t>(platform::GameRand());
    if (Children.empty())
        return;
    const uint32_t perBatch = static_cast<uint32_t>(std::max(SpawnPerInterval, 1));
    // With SpawnPerInterval 3, a draw of 7 gives 7 % 3 + 1 = 2 copies.
    const uint32_t copies = r % perBatch + 1;
    for (uint32_t left = copies; left > 0; --left)
    {
        // Draws are independent, so several copies of a batch can land on the same child.
        const uint32_t c = static_cast<uint32_t>(platform::GameRand()) % Children.size();
        std::printf("%u %u\n", c, left);
        // A child destroyed since Init gives no position: that copy is skipped.
        Transform* child = Children[c].Get();
        if (!child || !child->Alive)
            continue;
        GameObject* copy = PrefabCache::InstantiateByHash(SpawnObj);
        Transform* t = copy ? copy->GetTransform() : nullptr;
        if (!t)
            continue;
        t->SetWorldPosition(WorldPositionNow(child->GetOwner()));
        t->Dirty = 1;
    }
}

void RandomSpawnInChild::BuildFields()
{
    using namespace FieldText;
    using T = RandomSpawnInChild;
    AddField(MakeFieldDescriptor<T>("SpawnObj", FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>,
                                    &T::GetSpawnObj, &T::SetSpawnObj));
    AddField(MakeFieldDescriptor<T>("Interval", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetInterval, &T::SetInterval));
    AddField(MakeFieldDescriptor<T>("SpawnPerInterval", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetSpawnPerInterval, &T::SetSpawnPerInterval));
}
