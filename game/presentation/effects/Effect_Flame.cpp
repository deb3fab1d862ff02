/*
 * Directs a group of flame rings and one particle emitter from ignition to removal. Init gathers
 * them from the direct children, and Update lights the rings through Ignite, then clears their
 * Loop flags and waits until they and the emitter are done. Collisions run beside this and hand a
 * burn effect to the touching object.
 */
#include "game/presentation/effects/Effect_Flame.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/rules/StatusEffects.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(Effect_Flame);

void Effect_Flame::Init()
{
    Rings.clear();
    Emitter = CompHandle<ParticleSystem>();
    Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr;
    if (own)
    {
        // The rotation goes first, so the local move after it is not tilted by it.
        own->SetEulerRadians(0.0f, 0.0f, 0.0f);
        own->TranslateLocal(0.0f, -3.0f, 0.0f);
        std::vector<Transform*> children;
        TransformSystem::Instance()->CollectTransforms(own->Children, children);
        for (Transform* child : children)
        {
            GameObject* object = child->GetOwner();
            if (!object)
                continue;
            // A child with a ring is never taken as the emitter, and of several emitters the last
            // one found is kept.
            if (Effect_FlameRing* ring = object->Get<Effect_FlameRing>())
                Rings.emplace_back(ring);
            else if (ParticleSystem* emitter = object->GetParticleSystem())
                Emitter = CompHandle<ParticleSystem>(emitter);
        }
    }
    // With no rings this is -1, and Update goes straight to the burn time.
    NextRing = static_cast<int32_t>(Rings.size()) - 1;
    // Rings that started before the flame moved take their start again, from the moved flame.
    for (const auto& handle : Rings)
        if (Effect_FlameRing* ring = LiveComponent(handle))
            ring->TakeStart();
}

void Effect_Flame::Update(float dt)
{
    Timer += dt;
    // With three rings the lights fall at about 0.2, 0.4 and 0.6 seconds. Each one resets the
    // timer, so the burn time counts from the last and the flame stops at about 1.1. A ring that
    // is gone still uses up its turn.
    if (Timer >= IgniteInterval && NextRing >= 0)
    {
        Timer = 0.0f;
        if (Effect_FlameRing* ring = LiveComponent(Rings[size_t(NextRing)]))
            ring->Ignite();
        --NextRing;
    }
    else if (Timer >= BurnTime && !Stopping)
    {
        Stopping = true;
        Timer = 0.0f;
        for (const auto& handle : Rings)
            if (Effect_FlameRing* ring = LiveComponent(handle))
                ring->Loop = false;
        if (ParticleSystem* emitter = LiveComponent(Emitter))
            emitter->EmitRate = 9999.0f;
    }
    if (!Stopping)
        return;
    // Finished alone is not enough: a ring with Loop set would light again at its next update.
    for (const auto& handle : Rings)
        if (const Effect_FlameRing* ring = LiveComponent(handle); ring && (ring->Loop || ring->State != Effect_FlameRing::Finished))
            return;
    if (const ParticleSystem* emitter = LiveComponent(Emitter); emitter && emitter->LiveCount != 0)
        return;
    if (GameObject* owner = GetOwner(); owner && owner->Alive)
        owner->Destroy();
}

void Effect_Flame::OnCollisionStay(Collision3D* other)
{
    GameObject* object = other ? other->GetOwner() : nullptr;
    GenericEffectStatus* status = object ? object->Get<GenericEffectStatus>() : nullptr;
    if (!status)
        return;
    // The effect is built anew for every stay call, so the status component receives it repeatedly
    // during one contact.
    const DamageOverTimeEffect burn(BurnSeconds, BurnDamagePerSecond);
    status->ApplyEffect(StatusEffectKind::Burn, burn);
}
