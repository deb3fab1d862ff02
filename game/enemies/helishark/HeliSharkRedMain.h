#pragma once
// The red heli-shark: it flies at the player like the plain one, but its attack is a salvo of
// "NumberOfShots" rockets, alternating between the pods (left first) every
// "WeaponShotInterval", after which it flies straight on through its cooldown; inside
// "MinEngageRange" while the cooldown runs it holds its course without a target until it is
// farther than "MaxEngageRange" (in 3-D), then turns back. At death it may leave "Drop_HS_MkIII"
// ("DropChancePercent").

#include "engine/core/components/ComponentNames.h"
#include "game/enemies/helishark/HeliSharkBase.h"
#include "game/enemies/helishark/HeliSharkRedWeap.h"

namespace ComponentNames
{
inline constexpr char HeliSharkRedMain[] = "HeliSharkRedMain";
}

class HeliSharkRedMain : public HeliSharkBase<HeliSharkRedMain, ComponentNames::HeliSharkRedMain, HeliSharkRedWeap>
{
public:
    static constexpr size_t HealthEntry = 9;
    static constexpr size_t AttackRateEntry = 10;
    static constexpr size_t ChargeEntry = 11;
    // Hold is the fly-past without a target: a stun ending there leaves it so.
    static constexpr bool HoldKeepsTarget = false;
    static constexpr const char* DropPrefab = "Drop_HS_MkIII";

    HeliSharkRedMain();

    // Flash, death, stun (the frame ends there), cooldown, the state step, the tilt.
    void Update(float dt) override;

    // "MaxEngageRange", "MinEngageRange", "AICheckInterval", "DropChancePercent", "AttackRate",
    // "SpeedMax", "AtkChargeTime", "WeaponShotInterval", "NumberOfShots" after "Active".
    static void BuildFields();

    float GetMaxEngageRange() const { return std::sqrt(MaxEngageRangeSq); }
    void SetMaxEngageRange(float v) { MaxEngageRangeSq = v * v; }
    float GetDropChancePercent() const { return DropChancePercent; }
    void SetDropChancePercent(float v) { DropChancePercent = v; }
    float GetWeaponShotInterval() const { return WeaponShotInterval; }
    void SetWeaponShotInterval(float v) { WeaponShotInterval = v; }
    int32_t GetNumberOfShots() const { return NumberOfShots; }
    void SetNumberOfShots(int32_t v) { NumberOfShots = v; }

    float MaxEngageRangeSq = 900.0f;
    float DropChancePercent = 0.0f;
    float WeaponShotInterval = 0.1f;
    int32_t NumberOfShots = 6;

    float ShotTimer = 0.0f;
    int32_t ShotsLeft = 0;
    int32_t PodSide = -1; // -1 left, +1 right
    bool Charged = false;

private:
    void Die();
    void UpdateApproach(float dt);
    void UpdateSalvo(float dt);
    void UpdateHold();
};
