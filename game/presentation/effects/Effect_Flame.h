#pragma once
// A burst of flame: the rings of its children light one by one, last child first, 0.2 s apart;
// half a second after the last the flame goes out (rings finish their cycle, the emitter stops),
// and once nothing is left to show the whole object goes. Whatever stays inside its collider
// with a GenericEffectStatus is set burning.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "game/presentation/effects/Effect_FlameRing.h"

#include <cstdint>
#include <vector>

namespace ComponentNames
{
inline constexpr char Effect_Flame[] = "Effect_Flame";
}

class Effect_Flame : public GameComponent<Effect_Flame, ComponentNames::Effect_Flame>
{
public:
    static constexpr float BurnSeconds = 9999.0f;
    static constexpr float BurnDamagePerSecond = 60.0f;

    // Rotation reset, 3 units down, then the rings and the emitter of the direct children.
    void Init() override;
    void Update(float dt) override;
    // Burns what stays in the flame (not the first frame of a contact).
    void OnCollisionStay(Collision3D* other) override;

    bool Stopping = false;
    int32_t NextRing = -1;
    float IgniteInterval = 0.2f;
    float BurnTime = 0.5f;
    float Timer = 0.0f;
    std::vector<CompHandle<Effect_FlameRing>> Rings;
    CompHandle<ParticleSystem> Emitter;
};
