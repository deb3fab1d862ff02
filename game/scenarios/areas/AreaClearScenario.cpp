/*
 * Swaps out or removes the objects an area tracker on the same owner has listed, all within the
 * trigger call. OnTriggered reads the tracker's list twice, first to place replacements and then
 * to destroy, and queues the end last.
 */
#include "game/scenarios/areas/AreaClearScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/rules/AreaTrackerScenario.h"

REGISTER_COMPONENT(AreaClearScenario);

void AreaClearScenario::OnTriggered()
{
    const GameObject* owner = GetOwner();
    if (auto* tracker = owner ? owner->Get<AreaTrackerScenario>() : nullptr)
    {
        // Has to come before DestroyTracked, since the positions are read from the tracked objects
        // while they are still alive.
        if (!PrefabReplacement.empty())
            PlaceReplacements(*tracker);
        tracker->DestroyTracked();
    }
    QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
}

void AreaClearScenario::PlaceReplacements(const AreaTrackerScenario& tracker) const
{
    TransformSystem& transforms = Engine::Instance()->Transforms;
    for (const GameObjectHandle& handle : tracker.GetTracked())
    {
        GameObject* object = handle.Get();
        Transform* transform = object && object->Alive ? object->GetTransform() : nullptr;
        if (!transform)
            continue;
        // The stored world matrix may lag behind this frame's movement, so it is refreshed before
        // the position is read.
        transforms.UpdateWorldMatrixNow(transform);
        const Vec3 where = transform->GetWorldPosition();
        GameObject* replacement = PrefabCache::Instantiate(PrefabReplacement);
        // Only the position is carried over; rotation and scale stay as the prefab built them.
        if (Transform* placed = replacement ? replacement->GetTransform() : nullptr)
            placed->SetPosition(where);
    }
}

void AreaClearScenario::BuildFields()
{
    using T = AreaClearScenario;
    AddIsTriggeredField();
    AddTextField("PrefabReplacement", &T::GetPrefabReplacement, &T::SetPrefabReplacement);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
