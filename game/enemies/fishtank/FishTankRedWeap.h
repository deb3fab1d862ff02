#pragma once
// The red fish tank's mortar: lobs a shell on a ballistic arc that comes down on the ground the
// horizontal distance of the target ahead along the cannon's forward axis, and hands the shell's
// ProjectileMortar its impact point and flight time for the ground indicator.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char FishTankRedWeap[] = "FishTankRedWeap";
}

class Audio;
class Transform;

class FishTankRedWeap : public GameComponent<FishTankRedWeap, ComponentNames::FishTankRedWeap>
{
public:
    // Half the engine's gravity: a shell launched at height h with vertical speed vy is back at
    // 0 after t seconds when vy = (Gravity/2 t^2 - h) / t.
    static constexpr float HalfGravity = 4.9f;

    // Keeps the Audio of "SNDcannon" below the cannon and the own Transform.
    void Init() override;

    // Fires at the world point target (only its horizontal distance counts). Each part the
    // shell prefab lacks leaves out the steps that need it; the sound plays regardless.
    void Fire(const Vec3& target);

    // "CannonPrefab", "Projectile Speed", "Projectile Start Angle" after "Active".
    static void BuildFields();

    uint32_t GetCannonPrefab() const { return CannonPrefab; }
    void SetCannonPrefab(uint32_t hash) { CannonPrefab = hash; }
    float GetProjectileSpeed() const { return ProjectileSpeed; }
    void SetProjectileSpeed(float speed) { ProjectileSpeed = speed; }
    float GetProjectileStartAngle() const { return ProjectileStartAngle; }
    void SetProjectileStartAngle(float degrees) { ProjectileStartAngle = degrees; }

    uint32_t CannonPrefab = 0;
    float ProjectileSpeed = 10.0f;       // horizontal, units per second
    float ProjectileStartAngle = -45.0f; // pitch of the visual shell at launch, degrees
    CompHandle<Audio> CannonSound;
    CompHandle<Transform> OwnTransform;
};
