#pragma once
// The sea-horse, a stationary laser turret. With the player tank within "AttackRange" (3-D, not
// squared) and no cooldown left, its head and tube locks turn toward the tank; once the head is
// aimed it shows an aiming line ("Cue_Laser") stretched exactly to the tank with the charge
// particles ("SeahorsePE"), then after "LaserChargeTime" fires the beam ("Laser") of the same
// length, which fades out over "LaserTime"; "AttackCooldown" is added to the cooldown at each
// shot. Hits flash it red; at 0 health it explodes and drops a pick-up by the drop rule. It
// raises no enemy events, ignores stuns and never moves.
//
// The player is the object "TankPlayer" at or below the object named "PlayerTankName". Missing
// parts are skipped by the steps that need them: without the player it stays idle, without
// both locks it stays aiming, and without an aiming line or beam the shot ends at once.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/EnemyDamageFlash.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char SeahorseMain[] = "SeahorseMain";
}

class LockOntoTarget;

enum class SeahorseState : int32_t
{
    Idle = 0,
    Aim = 1,
    Charge = 2,
    Fire = 3,
};

class SeahorseMain : public GameComponent<SeahorseMain, ComponentNames::SeahorseMain>
{
public:
    static constexpr int32_t PlayerProjectileLayer = 4;
    static constexpr float DropY = 2.1f;

    void Init() override;
    // Flash, death (nothing else that frame), cooldown, the state step.
    void Update(float dt) override;
    void OnCollisionEnter(Collision3D* other) override;

    // The length of the aiming line and the beam in the tube's space for a tank d away: d over
    // the z scale of the sea-horse's root (d itself when that scale is about 0).
    float LocalLength(float d) const;

    // "AttackCooldown", "AttackCooldownTimer", "AttackRange", "LaserChargeTime",
    // "LaserChargeTimer", "LaserTime", "LaserTimer", "LaserOffset", "PlayerTankName" after
    // "Active".
    static void BuildFields();

    float GetAttackCooldown() const { return AttackCooldown; }
    void SetAttackCooldown(float v) { AttackCooldown = v; }
    float GetAttackCooldownTimer() const { return AttackCooldownTimer; }
    void SetAttackCooldownTimer(float v) { AttackCooldownTimer = v; }
    float GetAttackRange() const { return AttackRange; }
    void SetAttackRange(float v) { AttackRange = v; }
    float GetLaserChargeTime() const { return LaserChargeTime; }
    void SetLaserChargeTime(float v) { LaserChargeTime = v; }
    float GetLaserChargeTimer() const { return LaserChargeTimer; }
    void SetLaserChargeTimer(float v) { LaserChargeTimer = v; }
    float GetLaserTime() const { return LaserTime; }
    void SetLaserTime(float v) { LaserTime = v; }
    float GetLaserTimer() const { return LaserTimer; }
    void SetLaserTimer(float v) { LaserTimer = v; }
    float GetLaserOffset() const { return LaserOffset; }
    void SetLaserOffset(float v) { LaserOffset = v; }
    const std::string& GetPlayerTankName() const { return PlayerTankName; }
    void SetPlayerTankName(const std::string& v) { PlayerTankName = v; }

    float AttackCooldown = 1.0f;
    float AttackCooldownTimer = 0.0f;
    float AttackRange = 100.0f;
    float LaserChargeTime = 0.25f;
    float LaserChargeTimer = 0.0f;
    float LaserTime = 0.125f;
    float LaserTimer = 0.0f;
    float LaserOffset = -2.5f;
    std::string PlayerTankName = "PTank_Iso_MkIII";

    int32_t State = static_cast<int32_t>(SeahorseState::Idle);
    GameObjectHandle Player;
    CompHandle<CustomComponent> HeadLock;
    CompHandle<CustomComponent> TubeLock;
    GameObjectHandle ChargeParticles;
    GameObjectHandle Laser;
    CompHandle<Renderer> Cue;
    CompHandle<CustomComponent> Health;
    CompHandle<Audio> ShotSound;
    EnemyDamageFlash Flash;
    bool Dead = false;

private:
    LockOntoTarget* Head() const;
    LockOntoTarget* Tube() const;
    Transform* Root() const;
    // The distance to the player with both world matrices brought up to date; false without one.
    bool Distance(float& out) const;
    void SetLocksActive(bool on) const;
    void SetBeamAlpha(float alpha) const;
    void Die();
    void StepIdle();
    void StepAim();
    void StepCharge(float dt);
    void StepFire(float dt);
};
