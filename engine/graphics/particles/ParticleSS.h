#pragma once
// Particle emitters.

#include "engine/core/components/System.h"
#include "engine/graphics/particles/ParticleSystem.h"

#include <cstdint>

// Owns every ParticleSystem of the scene (pool of stable elements, free stack, paused flag).
// Once per frame, unless paused, it opens the front-end's particle pass and updates and draws
// every alive and active emitter in pool order; while paused particles neither move nor draw.
class ParticleSS : public System<ParticleSS, ParticleSystem>
{
public:
    ParticleSS();

    // A new emitter for the object (the last freed slot first) with the defaults.
    ParticleSystem* Add(int32_t owner);
    // The registry factory of "ParticleSystem": Add on the current system; null without one.
    static Component* Create(int32_t owner);
    // The particle array freed, flags cleared and index freed; a free slot is left alone.
    void Remove(int32_t index);
    // Every emitter destroyed with its particles.
    void Clear();

    void Update(float dt);
};
