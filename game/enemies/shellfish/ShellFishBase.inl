// The template half of ShellFishBase (included by its header).

#include "game/rules/GenericHealth.h"
#include "game/rules/GenericStatsChange.h"
#include "game/rules/LevelGameData.h"
#include "game/presentation/LockOntoTarget.h"

template <typename T, const char* Name, typename Cue, typename Weapon> void ShellFishBase<T, Name, Cue, Weapon>::Init()
{
    Ready = Parts.Find(*this->GetOwner(), Name, DamagedGOName, Cue::ClassTypeId, Weapon::ClassTypeId);
    if (!Ready)
        return;
    StateTime = 0.0f;
    if (GenericHealth* health = Parts.Health())
        health->Health *= EnemyTuningFactor(T::HealthEntry);
    ClawRotSpeedDown *= EnemyTuningFactor(ClawTuningEntry);
    ClawRotSpeedUp *= EnemyTuningFactor(ClawTuningEntry);
    // The cue's ring lasts as long as the claws take to rise.
    if (Cue* cue = AttackCue(); cue && ClawRotAlpha / ClawRotSpeedUp > 0.0f)
        cue->Ring.RingRate = ClawRotSpeedUp / ClawRotAlpha;
    Stop();
}

template <typename T, const char* Name, typename Cue, typename Weapon>
void ShellFishBase<T, Name, Cue, Weapon>::Update(float dt)
{
    if (!Ready)
        return;
    Parts.Flash.Update(dt);
    if (Parts.IsDead())
    {
        Parts.Die(*this->GetOwner(), T::RefreshesWorld, static_cast<T*>(this)->RollsDrop());
        return;
    }
    if (Parts.IsStunned())
    {
        Stop();
        if (LockOntoTarget* lock = Parts.Lock())
        {
            lock->Target = CompHandle<Transform>();
            lock->IsLockedOn = false;
        }
        WasStunned = true;
        return;
    }
    if (WasStunned)
    {
        // The lock is aimed only at the start: without this a stun would leave it blind.
        WasStunned = false;
        if (LockOntoTarget* lock = Parts.Lock())
            lock->Target = Parts.PlayerHandle;
    }
    StateTime += dt;
    switch (static_cast<ShellFishState>(State))
    {
    case ShellFishState::Start: Enter(ShellFishState::Approach); break;
    case ShellFishState::Approach: StepApproach(dt); break;
    case ShellFishState::Aim: StepAim(); break;
    case ShellFishState::RaiseClaws: StepRaiseClaws(dt); break;
    case ShellFishState::Strike: StepStrike(dt); break;
    case ShellFishState::Recover: StepRecover(); break;
    }
}

template <typename T, const char* Name, typename Cue, typename Weapon>
void ShellFishBase<T, Name, Cue, Weapon>::StepApproach(float dt)
{
    if (StateTime > ShellFishCore::RangeCheckInterval)
    {
        StateTime -= ShellFishCore::RangeCheckInterval;
        float d2 = 0.0f;
        if (Parts.DistanceSquared(T::RefreshesWorld, d2) && d2 < MaxRangeSquared)
        {
            Enter(ShellFishState::Aim);
            Stop();
            return;
        }
    }
    if (Velocity < MaxVelocity)
    {
        Velocity += Acceleration * dt;
        Parts.SetVelocity(Vec3(0.0f, 0.0f, Velocity));
    }
}

template <typename T, const char* Name, typename Cue, typename Weapon> void ShellFishBase<T, Name, Cue, Weapon>::StepAim()
{
    float d2 = 0.0f;
    if (!Parts.DistanceSquared(T::RefreshesWorld, d2) || d2 >= MaxRangeSquared)
    {
        Enter(ShellFishState::Approach);
        return;
    }
    LockOntoTarget* lock = Parts.Lock();
    if (!lock)
        return;
    lock->Active = true;
    if (!lock->IsLockedOn)
        return;
    Enter(ShellFishState::RaiseClaws);
    if (Cue* cue = AttackCue())
        cue->Play();
    lock->LockHoldTime = 0.0f;
    lock->IsLockedOn = false;
    lock->Active = false;
    ClawAngle = 0.0f;
}

template <typename T, const char* Name, typename Cue, typename Weapon>
void ShellFishBase<T, Name, Cue, Weapon>::StepRaiseClaws(float dt)
{
    const float step = ClawRotSpeedUp * dt;
    ClawAngle += step;
    if (ClawAngle < ClawRotAlpha)
    {
        Parts.TurnClaws(step);
        return;
    }
    // The last turn is trimmed so the claws rise exactly "ClawRotAlpha".
    Parts.TurnClaws(step - (ClawAngle - ClawRotAlpha));
    ClawAngle = 0.0f;
    Enter(ShellFishState::Strike);
}

template <typename T, const char* Name, typename Cue, typename Weapon>
void ShellFishBase<T, Name, Cue, Weapon>::StepStrike(float dt)
{
    const float step = ClawRotSpeedDown * dt;
    ClawAngle += step;
    if (ClawAngle > -ClawRotAlpha)
    {
        Parts.TurnClaws(step);
        return;
    }
    Parts.TurnClaws(step - (ClawAngle + ClawRotAlpha));
    ClawAngle = 0.0f;
    if (Weapon* weapon = Weap())
        weapon->Start();
    if (LockOntoTarget* lock = Parts.Lock())
        lock->Active = false;
    Enter(ShellFishState::Recover);
    StateTime = 0.0f;
}

template <typename T, const char* Name, typename Cue, typename Weapon> void ShellFishBase<T, Name, Cue, Weapon>::StepRecover()
{
    if (StateTime <= ShellFishCore::RestTime)
        return;
    Enter(ShellFishState::Aim);
    StateTime -= ShellFishCore::RestTime;
    if (LockOntoTarget* lock = Parts.Lock())
        lock->Active = true;
    Stop();
}

template <typename T, const char* Name, typename Cue, typename Weapon>
void ShellFishBase<T, Name, Cue, Weapon>::OnCollisionEnter(Collision3D* other)
{
    const GameObject* owner = this->GetOwner();
    if (!Ready || !other || !owner || owner->DestroyPending || other->MaskLayer != ShellFishCore::PlayerProjectileLayer)
        return;
    Parts.Flash.Start(Parts.DamageSound.Get());
}

template <typename T, const char* Name, typename Cue, typename Weapon>
void ShellFishBase<T, Name, Cue, Weapon>::OnCollisionStay(Collision3D* other)
{
    // Both kinds rebuild the matrices here, whatever they do elsewhere: a second wall met in the
    // same frame must push on from where the first one left the shell-fish, not overwrite it.
    if (Ready && other)
        Parts.PushOut(other, true, Velocity);
}
