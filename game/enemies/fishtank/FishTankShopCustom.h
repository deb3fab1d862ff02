#pragma once
// The fish tank of the shop scenes: it chases the object "TargetName" names (the player's tank
// when empty), may start a charge while still driving, bumps a unit back from the ground and
// other enemies' bodies instead of sliding, keeps its numbers at every difficulty and always
// leaves a coin magnet.

#include "engine/core/components/ComponentNames.h"
#include "game/enemies/fishtank/FishTankBase.h"
#include "game/enemies/fishtank/FishTankWeap.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char FishTankShopCustom[] = "FishTankShopCustom";
}

class FishTankShopCustom : public FishTankBase<FishTankShopCustom, ComponentNames::FishTankShopCustom>
{
public:
    static constexpr int DeadState = 5;
    static constexpr float AiCheckInterval = 2.0f;
    static constexpr bool CountsAttackTimer = false;
    static constexpr uint32_t WeaponTypeId = FishTankWeap::ClassTypeId;
    static constexpr const char* DefaultTarget = "TankPlayer";
    static constexpr const char* Drop = "Drop_CoinMagnet";

    void ScaleForDifficulty() {}
    float IdleAttackTimer() const;
    void ChaseExtra(float dt) { ChaseAttack(dt); }
    void EngageAttack(float dt) { ChaseAttack(dt); }
    // Counts the attack timer down; locked on with the timer run down, a charge starts and the
    // next pause is "Attack Rate" plus up to half a second.
    void ChaseAttack(float dt);
    void FireWeapon();
    void Die(const Vec3& p);
    void ContactEnter(Collision3D* other);
    void ContactStay(Collision3D* other);
    // One unit back from the contact, in the tank's own horizontal axes; a contact level with or
    // behind the tank stops it.
    void BumpAway(Collision3D* other);

    EnemyPartNames PartNames() const;

    // "Acceleration", "Attack Rate", "Chasing Limit", "Chasing Range", "Drop Rate", "Maximum
    // Speed", "AtkChargeTime", "CollisionPush", "TargetName" after "Active".
    static void BuildFields();

    const std::string& GetTargetName() const { return TargetName; }
    // A new name retargets at once (an object further down a file being read is found again at
    // start); the same name changes nothing.
    void SetTargetName(const std::string& name);

    std::string TargetName;
};
