/*
 * Waits a minimum time, then destroys its object at the first update that finds no live particle.
 */
#include "game/presentation/effects/EffectExplosionRound.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(EffectExplosionRound);

void EffectExplosionRound::Init()
{
    Elapsed = 0.0f;
    WaitTime = 0.0f;
    const GameObject* owner = GetOwner();
    ParticleSystem* emitter = owner ? owner->GetParticleSystem() : nullptr;
    Emitter = CompHandle<ParticleSystem>(emitter);
    if (emitter)
        WaitTime = emitter->MinLifeTime;
}

void EffectExplosionRound::Update(float dt)
{
    // With a wait of 0.5 and dt 0.2, three updates bring Elapsed to 0.6 and the fourth is the
    // first to look at the particles.
    if (WaitTime > Elapsed)
    {
        Elapsed += dt;
        return;
    }
    ParticleSystem* emitter = LiveComponent(Emitter);
    if (emitter && emitter->LiveCount != 0)
        return;
    if (emitter)
        emitter->SetActive(false);
    if (GameObject* owner = GetOwner(); owner && owner->Alive)
        owner->Destroy();
}
