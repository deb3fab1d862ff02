#pragma once
// Removes a one-emitter explosion once its particles are gone: it waits the emitter's shortest
// particle life, then for the last particle to die, then switches the emitter off and destroys
// the object.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/graphics/particles/ParticleSystem.h"

namespace ComponentNames
{
inline constexpr char EffectExplosionRound[] = "EffectExplosionRound";
}

class EffectExplosionRound : public GameComponent<EffectExplosionRound, ComponentNames::EffectExplosionRound>
{
public:
    void Init() override;
    // An object without an emitter counts as empty: it goes once the wait (none) is over.
    void Update(float dt) override;

    CompHandle<ParticleSystem> Emitter;
    float WaitTime = 0.0f;
    float Elapsed = 0.0f;
};
