#pragma once
// The fish tank, the basic chasing enemy: it notices the player within "Chasing Range", drives at
// it, brakes inside "Chasing Limit", charges its cannon behind the attack cue once its
// LockOntoTarget has the player, fires one shell and repeats. Hit by a player projectile it
// flashes red; it slides off walls and other enemies, stands still while stunned, and at death
// explodes, may leave a pick-up and announces its end.

#include "engine/core/components/ComponentNames.h"
#include "game/enemies/fishtank/FishTankBase.h"
#include "game/enemies/fishtank/FishTankWeap.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char FishTankMain[] = "FishTankMain";
}

class FishTankMain : public FishTankBase<FishTankMain, ComponentNames::FishTankMain>
{
public:
    static constexpr int DeadState = 5;
    static constexpr float AiCheckInterval = 0.5f;
    static constexpr bool CountsAttackTimer = true;
    static constexpr uint32_t WeaponTypeId = FishTankWeap::ClassTypeId;

    // Body "Health", "Attack Rate" and "AtkChargeTime" by tuning entries 0, 1 and 2; the cue's
    // ring then runs for the charge time.
    void ScaleForDifficulty();
    float IdleAttackTimer() const { return AttackRate; }
    void ChaseExtra(float) {}
    // Stopped, locked on and the attack timer run down: a charge starts.
    void EngageAttack(float dt);
    void TryAttack();
    void FireWeapon();
    // "DeathExplosion" when it instantiates, else the two common explosions; a drop by the drop
    // rule when "Drops Item".
    void Die(const Vec3& p);
    void ContactEnter(Collision3D* other) { StandardEnter(other); }
    void ContactStay(Collision3D* other) { StandardStay(other); }

    // "Acceleration", "Attack Rate", "Chasing Limit", "Chasing Range", "Drops Item", "Maximum
    // Speed", "AtkChargeTime", "CollisionPush", "DeathExplosion" after "Active".
    static void BuildFields();

    bool GetDropsItem() const { return DropsItem; }
    void SetDropsItem(bool drops) { DropsItem = drops; }
    uint32_t GetDeathExplosion() const { return DeathExplosion; }
    void SetDeathExplosion(uint32_t hash) { DeathExplosion = hash; }

    bool DropsItem = true;
    uint32_t DeathExplosion = 0;
};
