/*
 * Steps and draws the scene's emitters inside one particle pass per update, and hands out and
 * takes back their pool slots.
 */
#include "engine/graphics/particles/ParticleSS.h"

#include "engine/graphics/render/Graphics.h"

ParticleSS::ParticleSS() : System(SystemIndex::ParticleSystem) {}

ParticleSystem* ParticleSS::Add(int32_t owner)
{
    ParticleSystem& emitter = AddEntry(owner);
    emitter.Init(owner);
    return &emitter;
}

Component* ParticleSS::Create(int32_t owner)
{
    ParticleSS* system = Instance();
    return system ? system->Add(owner) : nullptr;
}

void ParticleSS::Remove(int32_t index)
{
    ParticleSystem* emitter = GetAt(index);
    if (!emitter || !emitter->Alive)
        return;
    // The count goes with the array: left behind, it would index places that no longer exist.
    emitter->LiveCount = 0;
    emitter->Particles = {};
    FreeEntry(index);
}

void ParticleSS::Clear()
{
    ClearPool();
}

void ParticleSS::Update(float dt)
{
    // Leaving before the pass opens keeps begin and end paired.
    if (Paused)
        return;
    Graphics::BeginParticlePass();
    for (int32_t i = 0; i < Count(); ++i)
    {
        ParticleSystem& emitter = Pool[static_cast<size_t>(i)];
        if (emitter.IsAliveAndActive())
            emitter.Update(dt);
    }
    Graphics::EndParticlePass();
}
