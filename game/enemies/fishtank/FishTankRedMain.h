#pragma once
// The red fish tank: the fish tank's states and contacts with a mortar for a cannon. It waits a
// little longer and less regularly between attacks, lobs its shell at where the player stands
// when the charge ends, and rolls the drop rule at every death.

#include "engine/core/components/ComponentNames.h"
#include "game/enemies/fishtank/FishTankBase.h"
#include "game/enemies/fishtank/FishTankRedWeap.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char FishTankRedMain[] = "FishTankRedMain";
}

class FishTankRedMain : public FishTankBase<FishTankRedMain, ComponentNames::FishTankRedMain>
{
public:
    static constexpr int DeadState = 4;
    static constexpr float AiCheckInterval = 0.5f;
    static constexpr bool CountsAttackTimer = true;
    static constexpr uint32_t WeaponTypeId = FishTankRedWeap::ClassTypeId;

    FishTankRedMain()
    {
        AttackRate = 4.0f;
        MaximumSpeed = 18.0f;
    }

    // Body "Health", "Attack Rate" and "AtkChargeTime" by tuning entries 3, 4 and 5.
    void ScaleForDifficulty();
    // "Attack Rate" plus up to half a second more (a second draw after the idle timer's).
    float IdleAttackTimer() const;
    void ChaseExtra(float) {}
    void EngageAttack(float dt);
    void TryAttack();
    // At the target's position of this moment; no target, no shot.
    void FireWeapon();
    void Die(const Vec3& p);
    void ContactEnter(Collision3D* other) { StandardEnter(other); }
    void ContactStay(Collision3D* other) { StandardStay(other); }

    // "Acceleration", "Attack Rate", "Chasing Limit", "Chasing Range", "Drop Rate", "Maximum
    // Speed", "AtkChargeTime", "CollisionPush" after "Active".
    static void BuildFields();
};
