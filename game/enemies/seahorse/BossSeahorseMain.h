#pragma once
// A stationary laser sea-horse that attacks whatever an area tracker reports and, while the
// tracker reports nothing, a default target. Its head lock (its own LockOntoTarget) and the
// child lock (the first direct child with one) turn toward the target; once the head is locked
// and no cooldown is left it charges with "SeahorsePE" shown, then fires the beam "Laser",
// stretched to the target and fading over "LaserTime". Every shot hits: "AttackDamage" off a
// tracked target's GenericHealth, "AttackDamage" x "DefaultDamageMultiplier" off the default
// target's. It has no health, no flash, no death and no events.
//
// The tracker is the AreaTrackerScenario on the object named "TrackerName"; a tracked target is
// drawn at random (a game-generator draw mod the count) and kept until it no longer exists. The
// default target is the object named "DefaultTargetName"; setting that field on a running
// sea-horse re-targets it at once.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"

#include <string>

namespace ComponentNames
{
inline constexpr char BossSeahorseMain[] = "BossSeahorseMain";
}

class GameObject;
class LockOntoTarget;

class BossSeahorseMain : public GameComponent<BossSeahorseMain, ComponentNames::BossSeahorseMain>
{
public:
    void Init() override;
    // Target choice, cooldown, aim and charge (the shot at the end of a charge), beam fade.
    void Update(float dt) override;

    // The GenericHealth on the object or, depth first through the direct children, the first
    // one below it; false with out untouched when there is none.
    static bool FindHealthInTree(const GameObject* object, CompHandle<CustomComponent>& out);

    // "AttackCooldown", "AttackCooldownTimer", "AttackDamage", "DefaultDamageMultiplier",
    // "DefaultTargetName", "TrackerName", "LaserChargeTime", "LaserChargeTimer", "LaserTime",
    // "LaserTimer", "LaserOffset" after "Active".
    static void BuildFields();

    float GetAttackCooldown() const { return AttackCooldown; }
    void SetAttackCooldown(float v) { AttackCooldown = v; }
    float GetAttackCooldownTimer() const { return AttackCooldownTimer; }
    void SetAttackCooldownTimer(float v) { AttackCooldownTimer = v; }
    float GetAttackDamage() const { return AttackDamage; }
    void SetAttackDamage(float v) { AttackDamage = v; }
    float GetDefaultDamageMultiplier() const { return DefaultDamageMultiplier; }
    void SetDefaultDamageMultiplier(float v) { DefaultDamageMultiplier = v; }
    const std::string& GetDefaultTargetName() const { return DefaultTargetName; }
    // Stores the name; once Init has run, the object of that name (when there is one) becomes
    // the default target with its health.
    void SetDefaultTargetName(const std::string& name);
    const std::string& GetTrackerName() const { return TrackerName; }
    void SetTrackerName(const std::string& v) { TrackerName = v; }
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

    float AttackCooldown = 1.0f;
    float AttackCooldownTimer = 0.0f;
    float AttackDamage = 0.0f;
    float DefaultDamageMultiplier = 1.0f;
    std::string DefaultTargetName;
    std::string TrackerName;
    float LaserChargeTime = 0.25f;
    float LaserChargeTimer = 0.0f;
    float LaserTime = 0.125f;
    float LaserTimer = 0.0f;
    float LaserOffset = -2.5f;

    CompHandle<CustomComponent> Tracker;
    CompHandle<CustomComponent> HeadLock;
    CompHandle<CustomComponent> ChildLock;
    GameObjectHandle DefaultTarget;
    CompHandle<CustomComponent> DefaultHealth;
    GameObjectHandle TrackedTarget;
    CompHandle<CustomComponent> TrackedHealth;
    GameObjectHandle ChargeParticles;
    GameObjectHandle Laser;
    bool DefaultTargetChosen = false;
    bool Started = false;

private:
    // The target of this frame (null for none) and its health handle.
    GameObject* ChooseTarget(CompHandle<CustomComponent>*& health);
    // Draws a tracked object when the tracker lists any; false otherwise.
    bool DrawTrackedTarget();
    void Shoot(GameObject& target, const CompHandle<CustomComponent>& health);
    void FadeBeam(float dt);
    void SetBeamAlpha(float alpha) const;
    void SetLocksActive(bool on) const;
    LockOntoTarget* Head() const;
    LockOntoTarget* Child() const;
};
