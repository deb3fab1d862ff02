#pragma once
// The boss's repair drone. The boss writes its target (the boss's landing spot) right after
// creating it; the drone's spawn glow "SpawnGlow" grows and shrinks, then the drone flies
// straight at the target at a speed that gets it there in "ArriveTime" seconds and on past it,
// until it touches the boss (which heals by "HealAmt" and removes it) or is shot down. Its
// collider belongs on layer 10, the one the boss listens to.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char Enemy_Special_MedBot[] = "Enemy_Special_MedBot";
}

enum class MedBotPhase : int32_t
{
    GlowIn = 0,
    GlowOut = 1,
    Flying = 2,
};

class Enemy_Special_MedBot : public GameComponent<Enemy_Special_MedBot, ComponentNames::Enemy_Special_MedBot>
{
public:
    // The speed and heading toward the target. A target at the start position gives speed 0
    // and keeps the drone's rotation: it hovers where it is.
    void Init() override;
    void Update(float dt) override;

    // "ArriveTime", "HealAmt", "DeathExplosion", "SpawnSpeed" after "Active".
    static void BuildFields();

    float GetArriveTime() const { return ArriveTime; }
    void SetArriveTime(float v) { ArriveTime = v; }
    float GetHealAmt() const { return HealAmt; }
    void SetHealAmt(float v) { HealAmt = v; }
    uint32_t GetDeathExplosion() const { return DeathExplosion; }
    void SetDeathExplosion(uint32_t hash) { DeathExplosion = hash; }
    float GetSpawnSpeed() const { return SpawnSpeed; }
    void SetSpawnSpeed(float v) { SpawnSpeed = v; }

    float ArriveTime = 5.0f;
    float HealAmt = 100.0f;
    uint32_t DeathExplosion = 0;
    float SpawnSpeed = 2.0f;

    Vec3 Target;
    float Speed = 0.0f;
    CompHandle<Transform> Own;
    CompHandle<Transform> Glow;
    CompHandle<CustomComponent> Health;
    float GlowValue = 0.01f;
    MedBotPhase Phase = MedBotPhase::GlowIn;

private:
    void SetGlowScale();
};
