/*
 * Fills in the steps that the shared state machine leaves open: difficulty scaling, the attack
 * decision, the shot and the death effects. While engaged, the base brakes first and then calls
 * EngageAttack, which may start a charge; when the charge time is over the base calls FireWeapon
 * and goes back to engaging.
 */
#include "game/enemies/fishtank/FishTankMain.h"

#include "engine/core/components/Registration.h"
#include "game/rules/EnemyDeath.h"
#include "game/enemies/EnemyDropRule.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/LevelGameData.h"

REGISTER_COMPONENT(FishTankMain);

void FishTankMain::ScaleForDifficulty()
{
    if (GenericHealth* health = Parts.Health())
        health->Health *= EnemyTuningFactor(0);
    // AttackRate is a wait in seconds, so a factor below 1 makes attacks more frequent.
    AttackRate *= EnemyTuningFactor(1);
    AtkChargeTime *= EnemyTuningFactor(2);
    // Must follow the scaling of AtkChargeTime: 0.5 s times a factor of 0.8 gives 0.4 s, hence a
    // ring rate of 2.5.
    MatchCueToCharge();
}

void FishTankMain::EngageAttack(float)
{
    // The exact comparison works because braking clamps the speed to 0.
    if (DesiredVelocity.z == 0.0f)
        TryAttack();
}

void FishTankMain::TryAttack()
{
    if (IsLockedOn() && AttackTimer == 0.0f)
        StartAttack(AttackRate);
}

void FishTankMain::FireWeapon()
{
    // The cast relies on the base having looked the component up by WeaponTypeId. Without a weapon
    // the charge still ends, only without a shot.
    if (auto* weapon = static_cast<FishTankWeap*>(Weapon.Get()))
        weapon->Fire();
}

void FishTankMain::Die(const Vec3& p)
{
    SpawnDeathExplosion(p, DeathExplosion);
    // A null choice means that nothing is dropped.
    if (DropsItem)
        if (const char* drop = EnemyDropRule::Choose())
            SpawnDrop(drop, p);
}

void FishTankMain::BuildFields()
{
    using T = FishTankMain;
    AddFloatField<&T::GetAcceleration, &T::SetAcceleration>("Acceleration");
    AddFloatField<&T::GetAttackRate, &T::SetAttackRate>("Attack Rate");
    AddFloatField<&T::GetChasingLimit, &T::SetChasingLimit>("Chasing Limit");
    AddFloatField<&T::GetChasingRange, &T::SetChasingRange>("Chasing Range");
    AddField(MakeFieldDescriptor<T>("Drops Item", FieldKind::Bool, &FieldText::BoolToText<T>,
                                    &FieldText::BoolFromText<T>, &T::GetDropsItem, &T::SetDropsItem));
    AddFloatField<&T::GetMaximumSpeed, &T::SetMaximumSpeed>("Maximum Speed");
    AddFloatField<&T::GetAtkChargeTime, &T::SetAtkChargeTime>("AtkChargeTime");
    AddFloatField<&T::GetCollisionPush, &T::SetCollisionPush>("CollisionPush");
    AddField(MakeFieldDescriptor<T>("DeathExplosion", FieldKind::PrefabReference, &FieldText::PrefabRefToText<T>,
                                    &FieldText::PrefabRefFromText<T>, &T::GetDeathExplosion,
                                    &T::SetDeathExplosion));
}
