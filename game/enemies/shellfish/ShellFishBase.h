#pragma once
// What the two shell-fish share: a crab that walks straight ahead (its LockOntoTarget keeps it
// facing the player tank), checks every 2 s whether the tank is within range and stops there,
// waits until it is aimed, raises its claws ("Crab_Thruster") behind its attack cue, slams them
// down, which starts its ground-wave weapon, and rests 3 s before it aims again. Hits flash it
// red, walls and other enemies slow it and push it aside, a stun holds it still, and at 0
// health it explodes, may drop a pick-up and announces its end.
//
// A variant T derives from ShellFishBase<T, Name, Cue, Weapon> and gives:
//
//     static constexpr size_t HealthEntry;     // the tuning entry of its health
//     static constexpr bool RefreshesWorld;    // world matrices rebuilt before it measures
//     bool RollsDrop() const;                  // whether its death rolls the drop rule
//
// The prefab contract: the behaviour, the cue, a LockOntoTarget and the RigidBody on the root;
// "Body" below it with a collider, a Renderer, GenericHealth, GenericEffectStatus and
// GenericStatsChange; "Shield"; "WeaponComp" (a direct child) with the weapon; "Crab_Thruster"
// and "arms" with Renderers; the sound object named by "DamagedGOName". Without the player, the
// cue, the lock, "Shield" or "Body" with its collider it prints one line and stays inert.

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

#include <cstddef>
#include <cstdint>
#include <string>

class GenericEffectStatus;
class GenericHealth;
class GenericStatsChange;
class LockOntoTarget;

enum class ShellFishState : int32_t
{
    Approach = 0,
    Aim = 2,
    Start = 5,
    Strike = 6,
    Recover = 7,
    RaiseClaws = 8,
};

// The non-template half: the parts and the steps that do not depend on the variant's classes.
class ShellFishCore
{
public:
    static constexpr float RangeCheckInterval = 2.0f;
    static constexpr float RestTime = 3.0f;
    static constexpr float WallSlowdown = 1.0f; // per frame of contact
    static constexpr int32_t PlayerProjectileLayer = 4;

    // The look-ups of the start, in order, up to the weapon (of weaponTypeId on "WeaponComp")
    // and the cue (of cueTypeId on the own object); false after one line naming the class and
    // the missing part. Then Created (ShellFish) and the parts that may be missing.
    bool Find(GameObject& own, const char* className, const std::string& damagedName, uint32_t cueTypeId,
              uint32_t weaponTypeId);

    LockOntoTarget* Lock() const;
    GenericHealth* Health() const;
    GenericEffectStatus* Effects() const;
    GenericStatsChange* Stats() const;
    Transform* Own() const { return OwnHandle.Get(); }
    Transform* Player() const;

    bool IsDead() const;
    bool IsStunned() const;
    void SetVelocity(const Vec3& v) const;
    // (player - own) squared in 3-D, the world matrices rebuilt first when refresh is set;
    // false while either is missing.
    bool DistanceSquared(bool refresh, float& out) const;
    // The push-out from a solid contact, from the world matrices rebuilt first when refresh is
    // set, so that a second contact in one frame pushes on from where the first left it.
    void PushOut(const Collision3D* other, bool refresh, float& velocity) const;
    // Turns the claws by degrees about their own x axis.
    void TurnClaws(float degrees) const;
    // The death: explosions at the own world position, the drop rule when rollDrop, Destroyed
    // once, the object destroyed once.
    void Die(GameObject& own, bool refresh, bool rollDrop);

    GameObjectHandle PlayerObject;
    CompHandle<Transform> PlayerHandle;
    CompHandle<Transform> OwnHandle;
    CompHandle<Transform> Claws;
    CompHandle<CustomComponent> CueHandle;
    CompHandle<CustomComponent> WeaponHandle;
    CompHandle<CustomComponent> LockHandle;
    CompHandle<CustomComponent> HealthHandle;
    CompHandle<CustomComponent> EffectsHandle;
    CompHandle<CustomComponent> StatsHandle;
    CompHandle<Audio> DamageSound;
    EnemyDamageFlash Flash;
    bool DeathReported = false;
};

template <typename T, const char* Name, typename Cue, typename Weapon> class ShellFishBase : public GameComponent<T, Name>
{
public:
    static constexpr size_t ClawTuningEntry = 17;

    void Init() override;
    void Update(float dt) override;
    void OnCollisionEnter(Collision3D* other) override;
    void OnCollisionStay(Collision3D* other) override;

    Cue* AttackCue() const { return static_cast<Cue*>(Parts.CueHandle.Get()); }
    Weapon* Weap() const { return static_cast<Weapon*>(Parts.WeaponHandle.Get()); }

    const std::string& GetDamagedGOName() const { return DamagedGOName; }
    void SetDamagedGOName(const std::string& v) { DamagedGOName = v; }
    float GetVelocity() const { return Velocity; }
    void SetVelocity(float v) { Velocity = v; }
    float GetMaxVelocity() const { return MaxVelocity; }
    void SetMaxVelocity(float v) { MaxVelocity = v; }
    float GetAcceleration() const { return Acceleration; }
    void SetAcceleration(float v) { Acceleration = v; }
    float GetDeceleration() const { return Deceleration; }
    void SetDeceleration(float v) { Deceleration = v; }
    float GetMaxRangeSquared() const { return MaxRangeSquared; }
    void SetMaxRangeSquared(float v) { MaxRangeSquared = v; }
    float GetClawRotAlpha() const { return ClawRotAlpha; }
    void SetClawRotAlpha(float v) { ClawRotAlpha = v; }
    float GetClawRotSpeedUp() const { return ClawRotSpeedUp; }
    void SetClawRotSpeedUp(float v) { ClawRotSpeedUp = v; }
    float GetClawRotSpeedDown() const { return ClawRotSpeedDown; }
    void SetClawRotSpeedDown(float v) { ClawRotSpeedDown = v; }

    static void AddFloatField(const char* name, float (T::*get)() const, void (T::*set)(float))
    {
        T::AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FieldText::FloatToText<T>,
                                           &FieldText::FloatByValueFromText<T>, get, set));
    }
    // "DamagedGOName" to "MaxRangeSquared", the head of both tables.
    static void AddLeadingFields()
    {
        T::AddField(MakeFieldDescriptor<T>("DamagedGOName", FieldKind::Plain, &FieldText::StringToText<T>,
                                           &FieldText::StringFromText<T>, &T::GetDamagedGOName, &T::SetDamagedGOName));
        AddFloatField("Velocity", &T::GetVelocity, &T::SetVelocity);
        AddFloatField("MaxVelocity", &T::GetMaxVelocity, &T::SetMaxVelocity);
        AddFloatField("Acceleration", &T::GetAcceleration, &T::SetAcceleration);
        AddFloatField("Deceleration", &T::GetDeceleration, &T::SetDeceleration);
        AddFloatField("MaxRangeSquared", &T::GetMaxRangeSquared, &T::SetMaxRangeSquared);
    }
    // "ClawRotAlpha", "ClawRotSpeedUp", "ClawRotSpeedDown".
    static void AddClawFields()
    {
        AddFloatField("ClawRotAlpha", &T::GetClawRotAlpha, &T::SetClawRotAlpha);
        AddFloatField("ClawRotSpeedUp", &T::GetClawRotSpeedUp, &T::SetClawRotSpeedUp);
        AddFloatField("ClawRotSpeedDown", &T::GetClawRotSpeedDown, &T::SetClawRotSpeedDown);
    }

    std::string DamagedGOName;
    float Velocity = 0.0f;
    float MaxVelocity = 10.0f;
    float Acceleration = 12.0f;
    float Deceleration = 10.0f; // kept with the component; nothing reads it
    float MaxRangeSquared = 10000.0f;
    float ClawRotAlpha = 45.0f;
    float ClawRotSpeedUp = 45.0f;
    float ClawRotSpeedDown = -360.0f;

    int32_t State = static_cast<int32_t>(ShellFishState::Start);
    float StateTime = 0.0f;
    float ClawAngle = 0.0f;
    bool Ready = false;
    bool WasStunned = false;
    ShellFishCore Parts;

private:
    void Enter(ShellFishState state) { State = static_cast<int32_t>(state); }
    void Stop()
    {
        Velocity = 0.0f;
        Parts.SetVelocity(Vec3());
    }
    void StepApproach(float dt);
    void StepAim();
    void StepRaiseClaws(float dt);
    void StepStrike(float dt);
    void StepRecover();
};

#include "game/enemies/shellfish/ShellFishBase.inl"
