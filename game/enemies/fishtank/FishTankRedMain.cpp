/*
 * Supplies the red tank's own steps to the shared state machine, which decides when each one runs.
 * The attack follows the path from EngageAttack through TryAttack and StartAttack to FireWeapon,
 * and the weapon is handed a world position rather than firing straight ahead.
 */
#include "game/enemies/fishtank/FishTankRedMain.h"

#include "engine/core/components/Registration.h"
#include "game/rules/EnemyDeath.h"
#include "game/enemies/EnemyDropRule.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/LevelGameData.h"

REGISTER_COMPONENT(FishTankRedMain);

void FishTankRedMain::ScaleForDifficulty()
{
    if (GenericHealth* health = Parts.Health())
        health->Health *= EnemyTuningFactor(3);
    AttackRate *= EnemyTuningFactor(4);
    AtkChargeTime *= EnemyTuningFactor(5);
    // The ring rate is derived from the charge time, so it is set after that has been scaled.
    MatchCueToCharge();
}

// With a rate of 4 the wait lies between 4 and 4.5 seconds. This applies to Idle entries; attacks
// repeated while engaged wait the plain rate.
float FishTankRedMain::IdleAttackTimer() const { return AttackRate + RandomRange(0.0f, 0.5f); }

void FishTankRedMain::EngageAttack(float)
{
    if (DesiredVelocity.z == 0.0f)
        TryAttack();
}

void FishTankRedMain::TryAttack()
{
    // The countdown stops at exactly 0, so equality is enough here.
    if (IsLockedOn() && AttackTimer == 0.0f)
        StartAttack(AttackRate);
}

void FishTankRedMain::FireWeapon()
{
    auto* weapon = static_cast<FishTankRedWeap*>(Weapon.Get());
    const Transform* target = Parts.Target();
    // StartAttack has already reset the attack timer, so a skipped shot still costs the full wait.
    if (weapon && target)
        weapon->Fire(target->GetWorldPosition());
}

void FishTankRedMain::Die(const Vec3& p)
{
    SpawnDeathExplosion(p);
    if (const char* drop = EnemyDropRule::Choose())
        SpawnDrop(drop, p);
}

void FishTankRedMain::BuildFields()
{
    using T = FishTankRedMain;
    AddFloatField<&T::GetAcceleration, &T::SetAcceleration>("Acceleration");
    AddFloatField<&T::GetAttackRate, &T::SetAttackRate>("Attack Rate");
    AddFloatField<&T::GetChasingLimit, &T::SetChasingLimit>("Chasing Limit");
    AddFloatField<&T::GetChasingRange, &T::SetChasingRange>("Chasing Range");
    // Choose takes no argument, so this value does not affect the drop.
    AddFloatField<&T::GetDropRate, &T::SetDropRate>("Drop Rate");
    AddFloatField<&T::GetMaximumSpeed, &T::SetMaximumSpeed>("Maximum Speed");
    AddFloatField<&T::GetAtkChargeTime, &T::SetAtkChargeTime>("AtkChargeTime");
    AddFloatField<&T::GetCollisionPush, &T::SetCollisionPush>("CollisionPush");
}
