#pragma once
// What the three fish tanks share: the parts found at start, the states Idle, Chase, Engage,
// Charge and Dead with their transitions, the damage flash, the push-out and the speed cap. A
// variant T derives from FishTankBase<T, Name> and gives, as members the base calls:
//
//     static constexpr int DeadState;           // the state number of Dead
//     static constexpr float AiCheckInterval;   // seconds between two looks for the player
//     static constexpr bool CountsAttackTimer;  // whether Update counts the attack timer down
//     void ScaleForDifficulty();                // at Init, after Created
//     float IdleAttackTimer();                  // the attack timer an Idle entry sets
//     void ChaseExtra(float dt);                // after a chase step that stays in Chase
//     void EngageAttack(float dt);              // after the braking of an engage step
//     void FireWeapon();                        // at the end of a charge
//     void Die(const Vec3& p);                  // explosion and drop at the death position
//     void ContactEnter(Collision3D*), ContactStay(Collision3D*);
//     static constexpr uint32_t WeaponTypeId;   // the cannon's component
//
// and may hide PartNames() to look up other names.
//
// The prefab contract: the behaviour on the root with its RigidBody, LockOntoTarget and
// Enemy_AtkCue; "CBody" with the body components; "MeshPivot" with "FishTank_BasicBase",
// "FishTank_BasicGlass" and the cannon "FTankCannon"; "SNDdamage". The target is "TankPlayer"
// unless the variant says otherwise.

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObject.h"
#include "engine/base/HashName.h"
#include "engine/core/util/RandomHelpers.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"
#include "game/enemies/EnemyAnatomy.h"
#include "game/rules/EnemyDeath.h"
#include "game/rules/EnemyEvents.h"
#include "game/enemies/EnemyPushOut.h"
#include "game/enemies/attacks/Enemy_AtkCue.h"
#include "game/presentation/LockOntoTarget.h"

#include <cstdint>
#include <string_view>

// The state numbers of Idle to Charge; Dead is each variant's own.
enum class FishTankState : int32_t
{
    Idle = 0,
    Chase = 1,
    Engage = 2,
    Charge = 3,
};

template <typename T, const char* Name> class FishTankBase : public GameComponent<T, Name>
{
public:
    using Handler = void (FishTankBase::*)(float);

    // The cannon's object name below "MeshPivot".
    static constexpr const char* CannonName = "FTankCannon";
    // The layer of the player's projectiles, which flash the tank.
    static constexpr int32_t PlayerProjectileLayer = 4;

    void Init() override
    {
        Started = Parts.Find(*this->GetOwner(), Name, Self().PartNames());
        if (!Started)
            return;
        Cue = CompHandle<CustomComponent>(this->GetOwner()->template Get<Enemy_AtkCue>());
        Weapon = EnemyAnatomy::FindComponentBelow(Parts.MeshPivot(), CannonName, T::WeaponTypeId);
        SetState(static_cast<int32_t>(FishTankState::Idle));
        RaiseEnemyEvent(EnemyEventCode::Created, EnemyKind::FishTank);
        Self().ScaleForDifficulty();
    }

    void Update(float dt) override
    {
        if (!Started)
            return;
        if (State != T::DeadState && Parts.IsDead())
        {
            DesiredVelocity = Vec3();
            Parts.SetVelocity(DesiredVelocity);
            Enter(T::DeadState);
        }
        Parts.Flash.Update(dt);
        if (T::CountsAttackTimer)
            AttackTimer = CountDown(AttackTimer, dt);
        if (State != T::DeadState && Parts.IsStunned())
        {
            SetState(static_cast<int32_t>(FishTankState::Idle));
            return;
        }
        if (Current)
            (this->*Current)(dt);
        if (State != T::DeadState && DesiredVelocity.z > MaximumSpeed)
        {
            DesiredVelocity.z = MaximumSpeed;
            Parts.SetVelocity(DesiredVelocity);
        }
    }

    void OnCollisionEnter(Collision3D* other) override
    {
        if (Started && other)
            Self().ContactEnter(other);
    }
    void OnCollisionStay(Collision3D* other) override
    {
        if (Started && other)
            Self().ContactStay(other);
    }

    // The entry work of the state, then the state and its handler.
    void SetState(int32_t state)
    {
        if (state == static_cast<int32_t>(FishTankState::Idle))
        {
            IdleTimer = RandomRange(0.0f, 0.5f);
            DesiredVelocity = Vec3();
            Parts.SetVelocity(DesiredVelocity);
            AttackTimer = Self().IdleAttackTimer();
            Parts.ForgetTarget();
            // A stun during a charge would otherwise leave the lock off for good, and the tank
            // would never aim or attack again.
            if (LockOntoTarget* lock = Parts.Lock())
                lock->Active = true;
        }
        else if (state == static_cast<int32_t>(FishTankState::Chase))
            AimAtTargetWhenUnset();
        else if (state == static_cast<int32_t>(FishTankState::Charge))
            BeginCharge();
        else if (state == T::DeadState)
        {
            DesiredVelocity = Vec3();
            Parts.SetVelocity(DesiredVelocity);
        }
        Enter(state);
    }

    // The red flash and the damage sound.
    void DamageFlash() { Parts.Flash.Start(Parts.DamageSound()); }

    // The squared distance to the target; false while the target does not resolve.
    bool TargetDistanceSquared(float& out) const
    {
        const Transform* own = Parts.Own();
        const Transform* target = Parts.Target();
        if (!own || !target)
            return false;
        const Vec3 d = own->GetWorldPosition() - target->GetWorldPosition();
        out = d.x * d.x + d.y * d.y + d.z * d.z;
        return true;
    }

    // Locked on and the attack timer run down: the lock paused, the cue shown, the body stopped.
    void StartAttack(float nextAttackTimer)
    {
        AttackTimer = nextAttackTimer;
        if (LockOntoTarget* lock = Parts.Lock())
        {
            lock->LockHoldTime = 0.0f;
            lock->IsLockedOn = false;
            lock->Active = false;
        }
        BeginCharge();
        Enter(static_cast<int32_t>(FishTankState::Charge));
    }
    bool IsLockedOn() const
    {
        const LockOntoTarget* lock = Parts.Lock();
        return lock && lock->IsLockedOn;
    }

    // The standard contacts: a player projectile flashes, solids push out.
    void StandardEnter(Collision3D* other)
    {
        if (other->MaskLayer == PlayerProjectileLayer)
            DamageFlash();
    }
    void StandardStay(Collision3D* other)
    {
        if (Transform* own = Parts.Own())
            EnemyPushOut(*own, other, CollisionPush, DesiredVelocity, Parts.Stats());
    }

    // The cue's ring runs out with the charge.
    void MatchCueToCharge()
    {
        Enemy_AtkCue* cue = static_cast<Enemy_AtkCue*>(Cue.Get());
        if (cue && AtkChargeTime > 0.0f)
            cue->Ring.RingRate = 1.0f / AtkChargeTime;
    }

    // Shared fields.
    float GetAcceleration() const { return Acceleration; }
    void SetAcceleration(float v) { Acceleration = v; }
    float GetAttackRate() const { return AttackRate; }
    void SetAttackRate(float v) { AttackRate = v; }
    float GetChasingLimit() const { return ChasingLimit; }
    void SetChasingLimit(float v) { ChasingLimit = v; }
    float GetChasingRange() const { return ChasingRange; }
    void SetChasingRange(float v) { ChasingRange = v; }
    float GetMaximumSpeed() const { return MaximumSpeed; }
    void SetMaximumSpeed(float v) { MaximumSpeed = v; }
    float GetAtkChargeTime() const { return AtkChargeTime; }
    void SetAtkChargeTime(float v) { AtkChargeTime = v; }
    float GetCollisionPush() const { return CollisionPush; }
    void SetCollisionPush(float v) { CollisionPush = v; }
    float GetDropRate() const { return DropRate; }
    void SetDropRate(float v) { DropRate = v; }

    // A float field of the variant's table through the shared getter and setter, taken as
    // members of T so the table's converters read them back as such.
    template <auto Getter, auto Setter> static void AddFloatField(const char* name)
    {
        using Get = float (T::*)() const;
        using Set = void (T::*)(float);
        FishTankBase::AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FieldText::FloatToText<T>,
                                                      &FieldText::FloatByValueFromText<T>, static_cast<Get>(Getter),
                                                      static_cast<Set>(Setter)));
    }

    float Acceleration = 20.0f;
    float AttackRate = 1.0f;
    float ChasingLimit = 35.0f;
    float ChasingRange = 100.0f;
    float MaximumSpeed = 14.0f;
    float AtkChargeTime = 0.5f;
    float CollisionPush = 1.0f;
    float DropRate = 35.0f; // kept with the red and shop tanks; nothing reads it

    float IdleTimer = 0.0f;
    float AttackTimer = 0.0f;
    float ChargeTimer = 0.0f;
    Vec3 DesiredVelocity;
    int32_t State = -1;
    Handler Current = nullptr;
    bool Started = false;
    EnemyAnatomy Parts;
    CompHandle<CustomComponent> Weapon;
    CompHandle<CustomComponent> Cue;

protected:
    T& Self() { return static_cast<T&>(*this); }
    EnemyPartNames PartNames() const { return {}; }

    static float CountDown(float timer, float dt)
    {
        if (timer == 0.0f)
            return 0.0f;
        timer -= dt;
        return timer < 0.0f ? 0.0f : timer;
    }

    void Enter(int32_t state)
    {
        State = state;
        Current = HandlerOf(state);
    }
    Handler HandlerOf(int32_t state) const
    {
        switch (state)
        {
        case static_cast<int32_t>(FishTankState::Idle): return &FishTankBase::UpdateIdle;
        case static_cast<int32_t>(FishTankState::Chase): return &FishTankBase::UpdateChase;
        case static_cast<int32_t>(FishTankState::Engage): return &FishTankBase::UpdateEngage;
        case static_cast<int32_t>(FishTankState::Charge): return &FishTankBase::UpdateCharge;
        default: return state == T::DeadState ? &FishTankBase::UpdateDead : nullptr;
        }
    }

    void AimAtTargetWhenUnset()
    {
        LockOntoTarget* lock = Parts.Lock();
        if (lock && !lock->Target.IsValid())
            lock->Target = Parts.TargetHandle;
    }

    void BeginCharge()
    {
        ChargeTimer = 0.0f;
        if (Enemy_AtkCue* cue = static_cast<Enemy_AtkCue*>(Cue.Get()))
            cue->Play();
        if (RigidBody* body = Parts.Body())
            body->Velocity = Vec3();
    }

    void UpdateIdle(float dt)
    {
        IdleTimer += dt;
        if (IdleTimer <= T::AiCheckInterval)
            return;
        const LockOntoTarget* lock = Parts.Lock();
        if (lock && lock->Target.IsValid())
        {
            Enter(static_cast<int32_t>(FishTankState::Chase));
            return;
        }
        IdleTimer -= T::AiCheckInterval;
        float d2 = 0.0f;
        if (TargetDistanceSquared(d2) && ChasingRange * ChasingRange >= d2)
        {
            AimAtTargetWhenUnset();
            Enter(static_cast<int32_t>(FishTankState::Chase));
        }
    }

    void UpdateChase(float dt)
    {
        float d2 = 0.0f;
        if (TargetDistanceSquared(d2) && ChasingLimit * ChasingLimit > d2)
        {
            Enter(static_cast<int32_t>(FishTankState::Engage));
            return;
        }
        if (DesiredVelocity.z < MaximumSpeed)
        {
            DesiredVelocity.z += Acceleration * dt;
            if (DesiredVelocity.z > MaximumSpeed)
                DesiredVelocity.z = MaximumSpeed;
            Parts.SetVelocity(DesiredVelocity);
        }
        Self().ChaseExtra(dt);
    }

    void UpdateEngage(float dt)
    {
        if (DesiredVelocity.z > 0.0f)
        {
            DesiredVelocity.z -= Acceleration * dt;
            if (DesiredVelocity.z < 0.0f)
                DesiredVelocity.z = 0.0f;
            DesiredVelocity.x = 0.0f;
            DesiredVelocity.y = 0.0f;
            Parts.SetVelocity(DesiredVelocity);
        }
        Self().EngageAttack(dt);
        float d2 = 0.0f;
        if (State != static_cast<int32_t>(FishTankState::Charge) && TargetDistanceSquared(d2) &&
            d2 >= ChasingLimit * ChasingLimit)
        {
            AimAtTargetWhenUnset();
            Enter(static_cast<int32_t>(FishTankState::Chase));
        }
    }

    void UpdateCharge(float dt)
    {
        ChargeTimer += dt;
        if (ChargeTimer < AtkChargeTime)
            return;
        Self().FireWeapon();
        if (LockOntoTarget* lock = Parts.Lock())
            lock->Active = true;
        Enter(static_cast<int32_t>(FishTankState::Engage));
    }

    void UpdateDead(float)
    {
        const Transform* own = Parts.Own();
        const Vec3 p = own ? own->GetWorldPosition() : Vec3();
        Self().Die(p);
        // Dead runs once: the object is gone at the end of the frame.
        Current = nullptr;
        FinishEnemyDeath(*this->GetOwner(), EnemyKind::FishTank);
    }
};
