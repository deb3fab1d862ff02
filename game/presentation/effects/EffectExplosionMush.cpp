/*
 * Watches two particle emitters and destroys their object when both have run dry. Update passes
 * through three phases: the start delay, the cloud time, then the checks for empty emitters, which
 * begin on the update after Stopping is set.
 */
#include "game/presentation/effects/EffectExplosionMush.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(EffectExplosionMush);

namespace
{
bool IsOn(const ParticleSystem* emitter)
{
    return emitter && emitter->IsActive();
}
} // namespace

void EffectExplosionMush::Init()
{
    Elapsed = 0.0f;
    Stopping = false;
    StartDelay = StartDelaySeconds;
    CloudTime = 0.0f;
    const GameObject* owner = GetOwner();
    Emitter = CompHandle<ParticleSystem>(owner ? owner->GetParticleSystem() : nullptr);
    CloudEmitter = CompHandle<ParticleSystem>();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    const Transform* cloud = own ? TransformSystem::Instance()->FindInSubtree(own, "MushCloud") : nullptr;
    const GameObject* cloudObject = cloud ? cloud->GetOwner() : nullptr;
    if (ParticleSystem* emitter = cloudObject ? cloudObject->GetParticleSystem() : nullptr)
    {
        CloudEmitter = CompHandle<ParticleSystem>(emitter);
        // Without a cloud emitter this stays 0, and the second phase ends at the first update with
        // a positive dt.
        CloudTime = emitter->MinLifeTime;
    }
}

void EffectExplosionMush::Update(float dt)
{
    StartDelay -= dt;
    if (StartDelay >= 0.0f)
        return;
    // Without this wait an emitter that has not yet produced a particle would count as empty and
    // be switched off.
    if (!Stopping)
    {
        Elapsed += dt;
        Stopping = Elapsed > CloudTime;
        return;
    }
    ParticleSystem* cloud = LiveComponent(CloudEmitter);
    ParticleSystem* own = LiveComponent(Emitter);
    if (IsOn(cloud) && cloud->LiveCount == 0)
        cloud->SetActive(false);
    if (IsOn(own) && own->LiveCount == 0)
        own->SetActive(false);
    // The emitters are asked again after the switching above, so the object can go in the same
    // update as the last one.
    if (IsOn(cloud) || IsOn(own))
        return;
    if (GameObject* owner = GetOwner(); owner && owner->Alive)
        owner->Destroy();
}
