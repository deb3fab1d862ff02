#pragma once
// A stationary turret that fires its "Projectile" prefab (a BasicRocket) at the player's tank,
// once every "FireInterval" seconds while the tank is within "LockOnRange", and goes after
// taking 300 points of "Projectile Damage" from the player's projectiles (layer 4), the
// laser's beams among them. It turns toward the tank only through a LockOntoTarget on its
// object, and raises no enemy events.
//
// Without a live "TankPlayer" it holds its fire: a turret that lost its target (or never had
// one) would otherwise fire from where it stands forever.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char HazardTurret[] = "HazardTurret";
}

class HazardTurret : public GameComponent<HazardTurret, ComponentNames::HazardTurret>
{
public:
    static constexpr int32_t StartHitPoints = 300;
    static constexpr int32_t PlayerProjectileLayer = 4;

    // The tank's and the own Transform; the own LockOntoTarget pointed at the tank.
    void Init() override;
    // The distance to the tank, then the fire step when it is within "LockOnRange".
    void Update(float dt) override;
    // A layer-4 collider carrying a DamageStat takes its "Projectile Damage" off the hit
    // points; at 0 or below the turret's object goes.
    void OnCollisionEnter(Collision3D* other) override;

    // "LockOnRange", "FireInterval", "Projectile" after "Active".
    static void BuildFields();

    float GetLockOnRange() const { return LockOnRange; }
    void SetLockOnRange(float v) { LockOnRange = v; }
    float GetFireInterval() const { return FireInterval; }
    void SetFireInterval(float v) { FireInterval = v; }
    uint32_t GetProjectile() const { return Projectile; }
    void SetProjectile(uint32_t hash) { Projectile = hash; }

    float LockOnRange = 50.0f; // world units, inclusive
    float FireInterval = 1.5f; // seconds
    uint32_t Projectile = 0;   // HashName of the prefab; 0 for none

    int32_t HitPoints = StartHitPoints;
    float FireTimer = 0.0f;
    float LastDistance = 0.0f;
    CompHandle<Transform> Tank;
    CompHandle<Transform> Own;

private:
    // The timer runs on and its remainder carries over; each interval fires one projectile.
    void FireStep(float dt);
};
