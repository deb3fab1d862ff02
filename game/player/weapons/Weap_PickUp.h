#pragma once
// A turret gun held in a weapon socket: every frame it turns toward the first acceptable target
// on layer 1 (within 100 units, within 45 degrees of where it points, not hidden behind a
// layer-0 collider, and no more than 45 degrees from rest in all), and every trigger pull fires
// its "Projectile" when "CoolDown" seconds have passed since the last shot.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>
#include <numbers>
#include <string>

namespace ComponentNames
{
inline constexpr char Weap_PickUp[] = "Weap_PickUp";
}

class Weap_PickUp : public GameComponent<Weap_PickUp, ComponentNames::Weap_PickUp>
{
public:
    static constexpr int32_t TargetLayer = 1;
    static constexpr int32_t OccluderLayer = 0;
    static constexpr int32_t ProjectileLayer = 4;

    // Rest pose, the own Transform and the Audio of the "FireGOName" object below the weapon.
    void Init() override;
    // Aims, then counts the shot timer up to CoolDown.
    void Update(float dt) override;
    // A trigger pull (the collider is not read): fires when the gun is loaded.
    void OnCollisionEnter(Collision3D* other) override;

    // One aiming step: faces the first acceptable target at once, or snaps back to rest.
    void AimAtTarget();
    // Launches the projectile from the weapon's world pose on layer 4, with the shot sound.
    // Nothing is launched when the prefab is not cached.
    void Fire();

    // "Projectile", "CoolDown", "FireGOName" after "Active".
    static void BuildFields();

    uint32_t GetProjectile() const { return Projectile; }
    void SetProjectile(uint32_t hash) { Projectile = hash; }
    float GetCoolDown() const { return CoolDown; }
    void SetCoolDown(float seconds) { CoolDown = seconds; }
    const std::string& GetFireGOName() const { return FireGOName; }
    void SetFireGOName(const std::string& name) { FireGOName = name; }

    CompHandle<Transform> Own;
    float Turn = 0.0f; // radians of yaw that aiming has added since rest
    float RangeSquared = 10000.0f;
    float MaxTurn = std::numbers::pi_v<float> / 4.0f;
    float MaxTurnCosine = 0.0f;
    uint32_t Projectile = 0;
    float CoolDown = 0.5f;
    float ShotTimer = 0.0f; // seconds since the last shot, stopping at CoolDown
    CompHandle<Audio> ShotAudio;
    std::string FireGOName;
};
