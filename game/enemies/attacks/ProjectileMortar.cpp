/*
 * Runs a mortar shell's ground marker from start-up to removal. Init resolves the rocket,
 * indicator and ring to handles and puts the indicator on the impact point, so the point must be
 * written before it runs. Update then shrinks the ring and watches the handles: loss of the rocket
 * removes the indicator, and loss of the indicator removes the shell.
 */
#include "game/enemies/attacks/ProjectileMortar.h"

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "game/rules/EffectLifetime.h"

#include <algorithm>

REGISTER_COMPONENT(ProjectileMortar);

namespace
{
// An object queued for destruction can still resolve through its handle, so the pending flag
// counts as gone too.
bool Gone(const GameObjectHandle& handle)
{
    const GameObject* object = handle.Get();
    return !object || object->DestroyPending;
}
} // namespace

void ProjectileMortar::Init()
{
    const GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    TransformSystem& transforms = Engine::Instance()->Transforms;
    const Transform* rocket = own ? transforms.FindInSubtree(own, "Rocket") : nullptr;
    Rocket = GameObjectHandle(rocket ? rocket->GetOwner() : nullptr);
    Transform* indicator = own ? transforms.FindInSubtree(own, "TargetIndicator") : nullptr;
    IndicatorTransform = CompHandle<Transform>(indicator);
    TargetIndicator = GameObjectHandle(indicator ? indicator->GetOwner() : nullptr);
    ImpactPoint.y = IndicatorHeight;
    if (indicator)
    {
        // The cannon has only just placed the shell: its world matrix may be a frame old.
        if (Transform* parent = indicator->GetParent())
            transforms.UpdateWorldMatrixNow(parent);
        indicator->SetWorldPosition(ImpactPoint);
    }
    RingTransform = CompHandle<Transform>(indicator ? transforms.FindInSubtree(indicator, "Atk_RingS") : nullptr);
}

void ProjectileMortar::Update(float dt)
{
    GameObject* indicator = TargetIndicator.Get();
    if (!indicator)
    {
        DestroyOnce(GetOwner());
        return;
    }
    Transform* ring = RingTransform.Get();
    if (ring && FlightTime > 0.0f)
    {
        // A frame longer than the whole flight would turn the ring inside out; it stops at 0.
        const float factor = std::max(0.0f, 1.0f - dt / FlightTime);
        // The factor applies to the current scale, so the shrink compounds: flight time 2 and dt
        // 0.5 give 0.75 a frame, about 0.32 after four frames.
        ring->SetScale(ring->Scale * factor);
    }
    // A shell whose rocket was not found at start-up also counts as gone and loses its indicator
    // in the first update.
    if (!Gone(Rocket))
        return;
    DestroyOnce(indicator);
}
