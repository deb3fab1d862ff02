#pragma once
// Removes a mushroom-cloud explosion once its particles are gone: after a 0.1 s start delay and
// the cloud's shortest particle life, each of its two emitters (its own and that of "MushCloud"
// below it) is switched off as soon as it is empty, the cloud first; the object goes when both
// are off.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/graphics/particles/ParticleSystem.h"

namespace ComponentNames
{
inline constexpr char EffectExplosionMush[] = "EffectExplosionMush";
}

class EffectExplosionMush : public GameComponent<EffectExplosionMush, ComponentNames::EffectExplosionMush>
{
public:
    static constexpr float StartDelaySeconds = 0.1f;

    void Init() override;
    // A missing emitter counts as off and empty, so an object without emitters goes once the
    // delay and the (zero) cloud time are over.
    void Update(float dt) override;

    CompHandle<ParticleSystem> Emitter;
    CompHandle<ParticleSystem> CloudEmitter;
    float CloudTime = 0.0f;
    float Elapsed = 0.0f;
    float StartDelay = StartDelaySeconds;
    bool Stopping = false;
};
