#pragma once
// What the two heli-sharks share: the parts found at start, the damage flash, the stun, the
// speed ramp along the own forward axis and the tilt of "MeshPivot" that follows speed changes.
// A variant T derives from HeliSharkBase<T, Name, Weapon> and gives, as members the base calls:
//
//     static constexpr size_t HealthEntry, AttackRateEntry, ChargeEntry;  // tuning entries
//     static constexpr bool HoldKeepsTarget;  // whether a stun ending in Hold gives the target back
//     void Update(float dt) override;         // its own order of death, flash, stun and states
//
// The prefab contract: on the root the behaviour, its Enemy_AtkCue, a LockOntoTarget (yaw only),
// GenericHealth, GenericEffectStatus, GenericStatsChange (empty "Main Object Name", so it moves
// the root's RigidBody) and the body collider; "MeshPivot" holds the meshes that flash, and the
// pods "HSharkPodLeft" and "HSharkPodRight" with their Weapon component; "SNDDamage" plays on
// every hit. The target is "TankPlayer". Without the player, the cue, the lock, "MeshPivot" or
// a pod (or its weapon) the heli-shark prints one line and stays inert, and raises no Created.

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/base/math/Vec3.h"
#include "game/enemies/EnemyDamageFlash.h"
#include "game/rules/EnemyEvents.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/LevelGameData.h"
#include "game/enemies/attacks/Enemy_AtkCue.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

class GenericEffectStatus;
class GenericStatsChange;
class LockOntoTarget;

// The state numbers (1 is not used).
enum class HeliSharkState : int32_t
{
    Approach = 0,
    Start = 2,
    Hold = 3,
    Salvo = 4,
};

// The non-template half: parts, flash, stun, ramp and tilt.
class HeliSharkParts
{
public:
    static constexpr float Acceleration = 20.0f;  // units per second squared
    static constexpr float TiltFactor = 7.0f;     // pitch rate per unit of speed change
    static constexpr float MaxPitch = 0.349066f;  // 20 degrees
    static constexpr int32_t PlayerProjectileLayer = 4;
    static constexpr const char* PodNames[2] = {"HSharkPodLeft", "HSharkPodRight"};
    static constexpr const char* MeshNames[6] = {"Shark_Tail001",       "Shark_Teeth001", "Shark_Rocket_Pods001",
                                                 "Shark_Head001",       "Shark_Rotor_Body001", "Shark_Body001"};

    // The start, in order: the player, the cue, the lock (aimed at the player), "MeshPivot", the
    // pods with their weapon class (switched on), the flash meshes; then Created (HeliShark) and
    // the parts that may be missing (damage sound, health, status, stats). False, after one line
    // naming the class and the missing part, when a required one is missing: nothing raised.
    bool Find(GameObject& own, const char* className, uint32_t weaponTypeId);

    LockOntoTarget* Lock() const;
    GenericHealth* Health() const;
    GenericEffectStatus* Effects() const;
    GenericStatsChange* Stats() const;
    Enemy_AtkCue* Cue() const { return static_cast<Enemy_AtkCue*>(CueHandle.Get()); }
    Transform* Own() const { return OwnHandle.Get(); }
    // The player's Transform while its object lives, else null.
    Transform* Player() const;

    // "Health" is 0 or less; false without a GenericHealth.
    bool IsDead() const;
    bool IsStunned() const;
    // Speed 0, the body stopped, the lock's target and IsLockedOn cleared.
    void Stun();
    // The lock aims at the player again.
    void RestoreTarget() const;
    // The red flash of a hit and the damage sound; the end gives every mesh white.
    void StartFlash() { Flash.Start(DamageSound.Get()); }
    void SetVelocity(const Vec3& v) const;

    // Toward "SpeedMax" by Acceleration x dt (not clamped in the frame it passes), the body's
    // velocity along its forward axis, and the tilt rate from the change.
    void RampSpeed(float speedMax, float dt);
    // The tilt decays toward level and "MeshPivot" takes it.
    void StepPitch(float dt);

    // (player - own) squared, horizontal only or in 3-D; false while either is missing.
    bool DistanceSquared(bool horizontal, float& out) const;

    GameObjectHandle PlayerObject;
    CompHandle<Transform> PlayerHandle;
    CompHandle<Transform> OwnHandle;
    CompHandle<Transform> MeshPivot;
    CompHandle<CustomComponent> Pods[2];
    CompHandle<CustomComponent> CueHandle;
    CompHandle<CustomComponent> LockHandle;
    CompHandle<CustomComponent> HealthHandle;
    CompHandle<CustomComponent> EffectsHandle;
    CompHandle<CustomComponent> StatsHandle;
    CompHandle<Audio> DamageSound;
    EnemyDamageFlash Flash;

    float Speed = 0.0f;
    float Pitch = 0.0f;
    float PitchRate = 0.0f;
};

template <typename T, const char* Name, typename Weapon> class HeliSharkBase : public GameComponent<T, Name>
{
public:
    void Init() override
    {
        Initialised = Parts.Find(*this->GetOwner(), Name, Weapon::ClassTypeId);
        if (!Initialised)
            return;
        if (GenericHealth* health = Parts.Health())
            ScaleHealth(*health, T::HealthEntry);
        AttackRate *= TuningFactor(T::AttackRateEntry);
        AtkChargeTime *= TuningFactor(T::ChargeEntry);
        // The ring lasts exactly the charge.
        if (Enemy_AtkCue* cue = Parts.Cue(); cue && AtkChargeTime > 0.0f)
            cue->Ring.RingRate = 1.0f / AtkChargeTime;
    }

    void OnCollisionEnter(Collision3D* other) override
    {
        if (Initialised && other && other->MaskLayer == HeliSharkParts::PlayerProjectileLayer)
            Parts.StartFlash();
    }

    // The pod's weapon, or null.
    Weapon* Pod(int side) const { return static_cast<Weapon*>(Parts.Pods[side].Get()); }

    // The stun step: true when the frame ends here. The target comes back on the first frame
    // after a stun, unless the state is one that flies without it.
    bool StunStep()
    {
        if (Parts.IsStunned())
        {
            Parts.Stun();
            WasStunned = true;
            return true;
        }
        if (WasStunned)
        {
            WasStunned = false;
            if (T::HoldKeepsTarget || State != static_cast<int32_t>(HeliSharkState::Hold))
                Parts.RestoreTarget();
        }
        return false;
    }

    // "MinEngageRange" and "MaxEngageRange" are kept squared.
    float GetMinEngageRange() const { return std::sqrt(MinEngageRangeSq); }
    void SetMinEngageRange(float v) { MinEngageRangeSq = v * v; }
    float GetAICheckInterval() const { return AICheckInterval; }
    void SetAICheckInterval(float v) { AICheckInterval = v; }
    float GetAttackRate() const { return AttackRate; }
    void SetAttackRate(float v) { AttackRate = v; }
    float GetSpeedMax() const { return SpeedMax; }
    void SetSpeedMax(float v) { SpeedMax = v; }
    float GetAtkChargeTime() const { return AtkChargeTime; }
    void SetAtkChargeTime(float v) { AtkChargeTime = v; }

    template <auto Getter, auto Setter> static void AddFloatField(const char* name)
    {
        using Get = float (T::*)() const;
        using Set = void (T::*)(float);
        HeliSharkBase::AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FieldText::FloatToText<T>,
                                                       &FieldText::FloatByValueFromText<T>, static_cast<Get>(Getter),
                                                       static_cast<Set>(Setter)));
    }

    float MinEngageRangeSq = 900.0f;
    float AICheckInterval = 0.8f; // kept with the component; nothing reads it
    float AttackRate = 2.0f;
    float SpeedMax = 20.0f;
    float AtkChargeTime = 0.5f;

    int32_t State = static_cast<int32_t>(HeliSharkState::Start);
    float ChargeTimer = 0.0f;
    float Cooldown = 0.0f;
    bool Initialised = false;
    bool WasStunned = false;
    bool Dead = false; // the death step has run
    HeliSharkParts Parts;

protected:
    static float TuningFactor(size_t entry) { return EnemyTuningFactor(entry); }
    static void ScaleHealth(GenericHealth& health, size_t entry) { health.Health *= EnemyTuningFactor(entry); }
};
