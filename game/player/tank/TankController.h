#pragma once
// The player's tank in the levels seen from behind it (the rig of TankCamera), on "TankPlayer"
// beside its RigidBody, Collision3D and TankDestruction. Two driving schemes, switched with H:
// camera-relative (W, A, S and D as in the isometric levels) and classic (A and D turn the hull,
// W and S drive it, the hull rolling in turns and nodding when the speed changes). The turret
// turns toward the camera's view at "TurretTraverseSpeed", the gun pitches toward the point
// "AimDistance" along that view, and the left button fires the main gun every "GunCD" seconds.
// Hits take the "Projectile Damage" of the hitter's DamageStat off a health bar that fades from
// green to red; pick-up drops heal. Engine, gun and damage sounds play on three child objects.
// It owns the reticle, the health bar and the damage overlay (GUI images, owned by the
// GUIManager).

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Color.h"
#include "engine/base/math/MathUtil.h"
#include "game/player/tank/TankCommon.h"

#include <cstdint>
#include <string>

class GUIImage;
class Collision3D;

namespace ComponentNames
{
inline constexpr char TankController[] = "TankController";
}

class TankController : public GameComponent<TankController, ComponentNames::TankController>, public tank::TankParts
{
public:
    // Health 999 whatever the scene says; builds the bar, its frame, the reticle and the overlay
    // and finds the tank's tree (a missing part leaves its handle empty and prints one line).
    void Init() override;
    void Update(float dt) override;
    // By the other collider's layer: 0, 1 and 12 PushOut; 2 damage with a camera shake (on
    // entering only); 5 damage without one; 8 heal from a weapon or shield drop (on entering
    // only); null does nothing.
    void OnCollisionEnter(Collision3D* other) override;
    void OnCollisionStay(Collision3D* other) override;

    // The driving schemes; each returns the hull's yaw step of this frame.
    float MoveRelative(float dt);
    float MoveTank(float dt);
    // The turret turns toward the camera's view by at most TurretTraverseSpeed x dt, after
    // undoing the hull's yaw step.
    void TraverseTurret(float dt, float yawStep);
    void ElevateGun();
    void Fire(float dt);
    // Takes amount off the health (a negative amount heals) and moves the bar with it.
    void TakeDamage(int32_t amount);
    void CheckDeath();
    void PushOut(Collision3D* other);
    void UpdateEngineSound(float yawRate);

    // The current speed and the top speed, which other game code reads and writes.
    float GetSpeed() const { return Speed; }
    void SetSpeed(float v) { Speed = v; }
    float GetInvMaxSpeed() const { return InvMaxSpeed; }

    // Fields after "Active": "TankHealth", "TankMaxHealth", "HealOnPowerUp",
    // "TurretTraverseSpeed", "GunElevation", "GunDepression", "MaxSpeed", "HullTurnSpeed",
    // "Acceleration", "Decceleration", "LurchForce", "LurchLimit", "TiltForce", "TiltLimit",
    // "GunCD", "Projectile", "GatlingGOName", "DamageGOName", "MovingGOName", "AimDistance".
    static void BuildFields();

    int32_t GetTankHealth() const { return TankHealth; }
    void SetTankHealth(int32_t v) { TankHealth = v; }
    int32_t GetTankMaxHealth() const { return TankMaxHealth; }
    void SetTankMaxHealth(int32_t v) { TankMaxHealth = v; }
    int32_t GetHealOnPowerUp() const { return HealOnPowerUp; }
    void SetHealOnPowerUp(int32_t v) { HealOnPowerUp = v; }
    float GetTurretTraverseSpeed() const { return TurretTraverseSpeed; }
    void SetTurretTraverseSpeed(float v) { TurretTraverseSpeed = v; }
    float GetGunElevation() const { return GunElevation * RadToDeg; }
    void SetGunElevation(float degrees) { GunElevation = degrees * DegToRad; }
    float GetGunDepression() const { return GunDepression * RadToDeg; }
    void SetGunDepression(float degrees) { GunDepression = degrees * DegToRad; }
    float GetMaxSpeed() const { return MaxSpeed; }
    // Keeps the stored reciprocal in step; a top speed of 0 keeps it at 0 rather than infinite.
    void SetMaxSpeed(float v)
    {
        MaxSpeed = v;
        InvMaxSpeed = v != 0.0f ? 1.0f / v : 0.0f;
    }
    float GetHullTurnSpeed() const { return HullTurnSpeed; }
    void SetHullTurnSpeed(float v) { HullTurnSpeed = v; }
    float GetAcceleration() const { return Acceleration; }
    void SetAcceleration(float v) { Acceleration = v; }
    float GetDecceleration() const { return Decceleration; }
    void SetDecceleration(float v) { Decceleration = v; }
    float GetLurchForce() const { return LurchForce; }
    void SetLurchForce(float v) { LurchForce = v; }
    float GetLurchLimit() const { return LurchLimit * RadToDeg; }
    void SetLurchLimit(float degrees) { LurchLimit = degrees * DegToRad; }
    float GetTiltForce() const { return TiltForce; }
    void SetTiltForce(float v) { TiltForce = v; }
    float GetTiltLimit() const { return TiltLimit * RadToDeg; }
    void SetTiltLimit(float degrees) { TiltLimit = degrees * DegToRad; }
    float GetGunCD() const { return GunCD; }
    void SetGunCD(float v) { GunCD = v; }
    uint32_t GetProjectile() const { return Projectile; }
    void SetProjectile(uint32_t hash) { Projectile = hash; }
    const std::string& GetGatlingGOName() const { return GatlingGOName; }
    void SetGatlingGOName(const std::string& name) { GatlingGOName = name; }
    const std::string& GetDamageGOName() const { return DamageGOName; }
    void SetDamageGOName(const std::string& name) { DamageGOName = name; }
    const std::string& GetMovingGOName() const { return MovingGOName; }
    void SetMovingGOName(const std::string& name) { MovingGOName = name; }
    float GetAimDistance() const { return AimDistance; }
    void SetAimDistance(float v) { AimDistance = v; }

    // 1 camera-relative (MoveRelative), 0 classic (MoveTank).
    uint8_t TankMoveScheme = 1;

    // Persistent fields; the angles in radians.
    int32_t TankHealth = 1;
    int32_t TankMaxHealth = 1;
    int32_t HealOnPowerUp = 1;
    float TurretTraverseSpeed = 10.0f;
    float GunElevation = 70.0f * DegToRad;
    float GunDepression = -20.0f * DegToRad;
    float MaxSpeed = 30.0f;
    float InvMaxSpeed = 1.0f / 30.0f;
    float HullTurnSpeed = 0.5f;
    float Acceleration = 60.0f;
    float Decceleration = 30.0f;
    float LurchForce = 2.0f;
    float LurchLimit = 4.0f * DegToRad;
    float TiltForce = 1.0f;
    float TiltLimit = 5.0f * DegToRad;
    float GunCD = 0.05f;
    uint32_t Projectile = 0;
    std::string GatlingGOName;
    std::string DamageGOName;
    std::string MovingGOName;
    float AimDistance = 75.0f;

    // The rest of the tree, found at Init with the TankParts.
    CompHandle<Audio> GatlingAudio, MovingAudio;

    // The HUD beside the damage overlay. The bar loses one step of width and colour per point of
    // health lost.
    GUIImage* HealthFill = nullptr;
    GUIImage* HealthFrame = nullptr;
    GUIImage* Reticle = nullptr;
    Color ColourStep;
    float WidthStep = 0.0f;
    float PositionStep = 0.0f;
    int32_t StartHealth = 0; // the health the bar was built for

    // Run-time state.
    float GunTimer = 0.0f;
    float Speed = 0.0f;
    float Tilt = 0.0f;      // hull roll, radians
    float Lurch = 0.0f;     // hull pitch, radians
    float LurchRate = 0.0f; // radians per second
    bool GodMode = false;
    bool FiringEnabled = true;

private:
    void BuildHud();
    void FindTree();
    // Both contact callbacks; layers 2 and 8 act only on entering.
    void Contact(Collision3D* other, bool entering);
    void Damage(Collision3D* other, bool shake);
    void Heal(Collision3D* other);
    void Keys();
    void SetEngineVolume(Audio& audio, float volume);
};
