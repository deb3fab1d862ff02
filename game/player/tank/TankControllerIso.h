#pragma once
// The player's tank in the isometric levels, on "TankPlayer" beside its RigidBody, Collision3D
// and TankDestruction. Each frame W, A, S and D drive the hull relative to the camera
// "PlayerTankCam", the turret turns at once toward the point under the mouse cursor, the left
// button fires the main gun every "GunCD" seconds, and the hull settles on the floor (layer 7)
// under four probes. Contacts push the tank out of walls (layer 0) and away from bodies (1, 12);
// enemy attacks (2 on entering) and projectiles and hazards (5) cost a health point, one hit per
// "InvulInterval"; the last point starts the TankDestruction. It owns the animated cursor, the
// health bar and the damage overlay of these levels (GUI images, owned by the GUIManager).

#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioClip.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/collision/RayTests.h"
#include "engine/graphics/render/Renderer.h"
#include "game/player/tank/TankCommon.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>
#include <vector>

class GUIImage;
class Collision3D;

namespace ComponentNames
{
inline constexpr char TankControllerIso[] = "TankControllerIso";
}

class TankControllerIso : public GameComponent<TankControllerIso, ComponentNames::TankControllerIso>,
                          public tank::TankParts
{
public:
    // Builds the cursor and the HUD, finds the tank's tree (a missing part leaves its handle
    // empty and prints one line) and subscribes to LEVEL_EVENT_START.
    void Init() override;
    void Update(float dt) override;
    void OnDestroy() override;
    // By the other collider's layer: 0 PushOut, 1 and 12 PushAway, 2 and 5 TakeHit; null does
    // nothing. Stay does the same except that layer 2 hurts only on entering.
    void OnCollisionEnter(Collision3D* other) override;
    void OnCollisionStay(Collision3D* other) override;

    void Move(float dt);
    // The turret turns onto the cursor ray's crossing with the plane at the turret's height;
    // nothing when the ray does not come down onto that plane.
    void Aim();
    void Fire(float dt);
    void TakeHit();
    void CheckDeath();
    // The hit costs a health point: the blip, the point image and a damage clip.
    void LoseHealthPoint();
    void PushAway(Collision3D* other);
    void PushOut(Collision3D* other);
    // LEVEL_EVENT_START "CineMgrPlay": the gun ready, flashes, shield and overlay off.
    void OnLevelEvent(const EventType& event);

    // The mouse ray Aim uses: the collision system's, unless a test installs its own.
    static inline Ray (*MouseRaySource)() = nullptr;

    // Fields after "Active": "TankHealth", "TankMaxHealth", "HealOnPowerUp",
    // "TurretTraverseSpeed", "MaxSpeed", "HullTurnSpeed", "Acceleration", "Decceleration",
    // "LurchForce", "LurchLimit", "TiltForce", "TiltLimit", "GunCD", "Projectile",
    // "DamageGOName", "AudioClipDamaged1" to "AudioClipDamaged3", "InvulInterval", "OnHit".
    static void BuildFields();

    int32_t GetTankHealth() const { return TankHealth; }
    void SetTankHealth(int32_t v) { TankHealth = v; }
    int32_t GetTankMaxHealth() const { return TankMaxHealth; }
    void SetTankMaxHealth(int32_t v) { TankMaxHealth = v; }
    int32_t GetHealOnPowerUp() const { return HealOnPowerUp; }
    void SetHealOnPowerUp(int32_t v) { HealOnPowerUp = v; }
    float GetTurretTraverseSpeed() const { return TurretTraverseSpeed; }
    void SetTurretTraverseSpeed(float v) { TurretTraverseSpeed = v; }
    float GetMaxSpeed() const { return MaxSpeed; }
    // A top speed of 0 keeps its reciprocal at 0 rather than infinite.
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
    float GetLurchLimit() const { return LurchLimit * 57.29578f; }
    void SetLurchLimit(float degrees) { LurchLimit = degrees * 0.017453292f; }
    float GetTiltForce() const { return TiltForce; }
    void SetTiltForce(float v) { TiltForce = v; }
    float GetTiltLimit() const { return TiltLimit * 57.29578f; }
    void SetTiltLimit(float degrees) { TiltLimit = degrees * 0.017453292f; }
    float GetGunCD() const { return GunCD; }
    void SetGunCD(float v) { GunCD = v; }
    uint32_t GetProjectile() const { return Projectile; }
    void SetProjectile(uint32_t hash) { Projectile = hash; }
    const std::string& GetDamageGOName() const { return DamageGOName; }
    void SetDamageGOName(const std::string& name) { DamageGOName = name; }
    const AudioClip& GetAudioClipDamaged1() const { return AudioClipDamaged1; }
    void SetAudioClipDamaged1(const AudioClip& clip) { AudioClipDamaged1 = clip; }
    const AudioClip& GetAudioClipDamaged2() const { return AudioClipDamaged2; }
    void SetAudioClipDamaged2(const AudioClip& clip) { AudioClipDamaged2 = clip; }
    const AudioClip& GetAudioClipDamaged3() const { return AudioClipDamaged3; }
    void SetAudioClipDamaged3(const AudioClip& clip) { AudioClipDamaged3 = clip; }
    float GetInvulInterval() const { return InvulInterval; }
    void SetInvulInterval(float v) { InvulInterval = v; }
    const std::string& GetOnHit() const { return OnHit; }
    void SetOnHit(const std::string& name) { OnHit = name; }

    // Persistent fields.
    int32_t TankHealth = 3;
    int32_t TankMaxHealth = 3;
    int32_t HealOnPowerUp = 1;
    float TurretTraverseSpeed = 10.0f;
    float MaxSpeed = 30.0f;
    float InvMaxSpeed = 1.0f / 30.0f;
    float HullTurnSpeed = 0.5f;
    float Acceleration = 60.0f;
    float Decceleration = 30.0f;
    float LurchForce = 2.0f;
    float LurchLimit = 4.0f * 0.017453292f;
    float TiltForce = 1.0f;
    float TiltLimit = 5.0f * 0.017453292f;
    float GunCD = 0.05f;
    uint32_t Projectile = 0;
    std::string DamageGOName;
    AudioClip AudioClipDamaged1;
    AudioClip AudioClipDamaged2;
    AudioClip AudioClipDamaged3;
    float InvulInterval = 3.0f;
    std::string OnHit;

    // The rest of the tree, found at Init with the TankParts.
    CompHandle<CustomComponent> WeaponMount; // TankWeapPickUp of "GunEmplacSys"
    CompHandle<CustomComponent> CursorPanel; // UI_CursorExtendedUI of "GunEmplacSys"
    CompHandle<CustomComponent> Shield;      // ShieldAnimation of "InvulShieldAnim"
    CompHandle<Renderer> MuzzleFlashes[2];

    // Run-time state; the HUD beside the damage overlay.
    GUIImage* Cursor = nullptr;
    GUIImage* HealthFrame = nullptr;
    std::vector<GUIImage*> HealthPoints;
    float InvulTimer = 0.0f;
    float GunTimer = 0.0f;
    // Seconds since the last shell; the flashes hide 0.1 s after it. The gun timer stops at
    // GunCD, so with a short cool-down it never reaches 0.1 and would leave them shown.
    float FlashTimer = 0.0f;
    float Speed = 0.0f;
    bool GodMode = false;
    bool FiringEnabled = true;
    ScenarioSubscription Subscription;
    float DamageFactor = 1.0f;

private:
    void BuildHud();
    void FindTree();
    void SetFlashesShown(bool shown);
    bool FlashShown() const;
    void DebugKeys();
    // Both contact callbacks; layer 2 acts only on entering.
    void Contact(Collision3D* other, bool entering);
};
