#pragma once
// A rocket pod of the red heli-shark: each Fire launches one rocket of the "Weapon" prefab from
// the pod, turned "Projectile Angle" degrees about the pod's own x axis, at "Projectile Speed",
// and plays the pod's sound. Only the red heli-shark fires it.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char HeliSharkRedWeap[] = "HeliSharkRedWeap";
}

class HeliSharkRedWeap : public GameComponent<HeliSharkRedWeap, ComponentNames::HeliSharkRedWeap>
{
public:
    // Keeps the pod's Audio and Transform.
    void Init() override;

    // Nothing when "Weapon" names no cached prefab (or the pod has no Transform).
    void Fire();

    // The pod's world orientation turned by "Projectile Angle" about its own x axis.
    static Quaternion ShotRotation(const Transform& pod, float angleDegrees);

    // "Projectile Speed", "Projectile Angle", "Weapon" after "Active".
    static void BuildFields();

    float GetProjectileSpeed() const { return ProjectileSpeed; }
    void SetProjectileSpeed(float v) { ProjectileSpeed = v; }
    float GetProjectileAngle() const { return ProjectileAngle; }
    void SetProjectileAngle(float v) { ProjectileAngle = v; }
    uint32_t GetWeapon() const { return Weapon; }
    void SetWeapon(uint32_t hash) { Weapon = hash; }

    float ProjectileSpeed = 10.0f;
    float ProjectileAngle = 90.0f; // degrees
    uint32_t Weapon = 0;
    CompHandle<Audio> Sound;
    CompHandle<Transform> Pod;
};
