#pragma once
// A stationary laser turret on a fixed cycle: Idle 2.5 s, Charge 2.0 s with the "PE" particles,
// Cue 0.8 s with the warning line "Cue_Laser" while the base stops turning, then Fire: the beam
// "Laser" (a unit-length beam along its own z, below "Turret_Head" so it turns with the head)
// is stretched to where the tank stood and fades at 3.4 alpha per second. At 0 health it
// explodes, may leave a pick-up (1 in 24 each for the shield, fire, cannon and homing-rocket
// pick-ups, 8 in 24 a coin magnet) and removes the whole turret: the component sits on a child
// of the turret's root and destroys that root.
//
// The death runs once; a turret placed at a root removes its own object instead. Fire ends
// when the alpha has run out even when the beam has no children to fade.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/graphics/render/Renderer.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char LaserTurret[] = "LaserTurret";
}

class LockOntoTarget;

enum class LaserTurretState : int32_t
{
    Idle = 0,
    Charge = 1,
    Cue = 2,
    Fire = 3,
};

class LaserTurret : public GameComponent<LaserTurret, ComponentNames::LaserTurret>
{
public:
    static constexpr float IdleTime = 2.5f;
    static constexpr float ChargeTime = 2.0f;
    static constexpr float CueTime = 0.8f;
    static constexpr float FadeRate = 3.4f; // alpha per second
    static constexpr float DropY = 0.5f;
    static constexpr int32_t DropRolls = 24;

    // The parts and the beam's rest z, then Idle.
    void Init() override;
    // The state step, then the death when "Health" is at or below 0.
    void Update(float dt) override;

    // The drop for a roll of the game generator mod 24, or null for none.
    static const char* DropFor(int32_t roll);

    LaserTurretState State = LaserTurretState::Idle;
    float IdleTimer = 0.0f;
    float ChargeTimer = 0.0f;
    float CueTimer = 0.0f;
    float BeamAlpha = 1.0f;
    bool Died = false;
    CompHandle<Transform> Own;
    CompHandle<CustomComponent> Health;
    CompHandle<CustomComponent> BaseLock;
    CompHandle<CustomComponent> HeadLock;
    CompHandle<ParticleSystem> Charge;
    CompHandle<Renderer> Cue;
    GameObjectHandle Laser;
    CompHandle<Transform> LaserTransform;
    float LaserRestZ = 0.0f;
    CompHandle<Transform> AimTarget;

private:
    // The entry work of the state, then the state.
    void SetState(LaserTurretState state);
    void SetBeamAlpha(float alpha) const;
    void Die();
};
