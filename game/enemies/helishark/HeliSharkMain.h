#pragma once
// The plain heli-shark: it flies forward along its own axis while its lock turns it toward the
// player tank; locked on and within "MinEngageRange" (horizontally) it stops turning, shows its
// cue, and after "AtkChargeTime" fires one homing rocket from each pod, turns "RotateMaxAngle"
// degrees away to a side chosen at random, and flies on through its cooldown ("AttackRate")
// before it turns back to the player. Hit by a player projectile it flashes; stunned it hangs
// still; at 0 health it explodes and announces its end.

#include "engine/core/components/ComponentNames.h"
#include "game/enemies/helishark/HeliSharkBase.h"
#include "game/enemies/helishark/HeliSharkWeap.h"

namespace ComponentNames
{
inline constexpr char HeliSharkMain[] = "HeliSharkMain";
}

class HeliSharkMain : public HeliSharkBase<HeliSharkMain, ComponentNames::HeliSharkMain, HeliSharkWeap>
{
public:
    static constexpr size_t HealthEntry = 6;
    static constexpr size_t AttackRateEntry = 7;
    static constexpr size_t ChargeEntry = 8;
    // The lock is off in Hold anyway, and Hold's end aims it at the player again.
    static constexpr bool HoldKeepsTarget = true;

    // Death, flash, stun (the frame ends there), the state step, the tilt.
    void Update(float dt) override;

    // "MinEngageRange", "AICheckInterval", "AttackRate", "SpeedMax", "AtkChargeTime",
    // "RotateMaxAngle", "RotateSpeed" after "Active".
    static void BuildFields();

    float GetRotateMaxAngle() const { return RotateMaxAngle; }
    void SetRotateMaxAngle(float v) { RotateMaxAngle = v; }
    float GetRotateSpeed() const { return RotateSpeed; }
    void SetRotateSpeed(float v) { RotateSpeed = v; }

    float RotateMaxAngle = 90.0f; // degrees
    float RotateSpeed = 180.0f;   // degrees per second
    int32_t TurnDirection = 0;    // -1, 0 or +1
    float TurnedAngle = 0.0f;     // degrees, signed

private:
    void Die();
    void UpdateApproach(float dt);
    void UpdateSalvo(float dt);
    void UpdateHold(float dt);
};
