/*
 * Steps the shark through Approach, Salvo and Hold and back to Approach, each state handing over
 * by writing State for the next frame. Death, flash and stun come first in Update, and a stunned
 * frame ends before the state step, so the charge, turn and cooldown pause and later resume where
 * they stopped. The lock is active only in Approach: entering Salvo switches it off and the end of
 * Hold switches it on again.
 */
#include "game/enemies/helishark/HeliSharkMain.h"

#include "engine/core/components/Registration.h"
#include "engine/platform/system/Random.h"
#include "game/rules/EnemyDeath.h"
#include "game/presentation/LockOntoTarget.h"

REGISTER_COMPONENT(HeliSharkMain);

void HeliSharkMain::Update(float dt)
{
    if (!Initialised)
        return;
    // Die does not end the frame; its Dead flag keeps later frames from repeating the explosion
    // and the end event.
    if (Parts.IsDead())
        Die();
    Parts.Flash.Update(dt);
    if (StunStep())
        return;
    switch (static_cast<HeliSharkState>(State))
    {
    case HeliSharkState::Start:
        State = static_cast<int32_t>(HeliSharkState::Approach);
        Cooldown = 0.0f;
        break;
    case HeliSharkState::Approach: UpdateApproach(dt); break;
    case HeliSharkState::Salvo: UpdateSalvo(dt); break;
    case HeliSharkState::Hold: UpdateHold(dt); break;
    }
    Parts.StepPitch(dt);
}

void HeliSharkMain::Die()
{
    GameObject* owner = GetOwner();
    if (!owner || Dead)
        return;
    Dead = true;
    const Transform* own = Parts.Own();
    SpawnDeathExplosion(own ? own->GetWorldPosition() : Vec3());
    FinishEnemyDeath(*owner, EnemyKind::HeliShark);
}

void HeliSharkMain::UpdateApproach(float dt)
{
    LockOntoTarget* lock = Parts.Lock();
    float d2 = 0.0f;
    // Both sides are squared: the default 900 means 30 units, and height is ignored.
    if (lock && lock->IsLockedOn && Parts.DistanceSquared(true, d2) && d2 <= MinEngageRangeSq)
    {
        ChargeTimer = 0.0f;
        lock->LockHoldTime = 0.0f;
        lock->IsLockedOn = false;
        lock->Active = false;
        if (Enemy_AtkCue* cue = Parts.Cue())
            cue->Play();
        State = static_cast<int32_t>(HeliSharkState::Salvo);
        return;
    }
    Parts.RampSpeed(SpeedMax, dt);
}

// Leaves Speed and the body's velocity alone, so the shark is not accelerated while it charges.
void HeliSharkMain::UpdateSalvo(float dt)
{
    ChargeTimer += dt;
    if (AtkChargeTime > ChargeTimer)
        return;
    for (int side = 0; side < 2; ++side)
        if (HeliSharkWeap* pod = Pod(side))
            pod->Fire();
    Cooldown = AttackRate;
    State = static_cast<int32_t>(HeliSharkState::Hold);
    TurnedAngle = 0.0f;
    TurnDirection = (platform::GameRand() & 1) ? 1 : -1;
}

void HeliSharkMain::UpdateHold(float dt)
{
    Transform* own = Parts.Own();
    if (TurnDirection != 0)
    {
        const float step = RotateSpeed * dt;
        const float before = TurnedAngle < 0.0f ? -TurnedAngle : TurnedAngle;
        TurnedAngle += step * static_cast<float>(TurnDirection);
        float turn = step;
        // With 88 degrees turned and a 3.6 degree step, only 2 degrees are applied, so the total
        // lands on 90.
        if (before + step >= RotateMaxAngle)
        {
            // The last step stops exactly at the full angle.
            turn = RotateMaxAngle - before;
            TurnedAngle = RotateMaxAngle * static_cast<float>(TurnDirection);
        }
        if (own)
            own->RotateDegrees(0.0f, turn * static_cast<float>(TurnDirection), 0.0f);
        if (before + step >= RotateMaxAngle)
            TurnDirection = 0;
    }
    // The cooldown runs alongside the turn and ends Hold even if the turn is unfinished; the
    // defaults give 2 s against 0.5 s, before tuning scales the attack rate.
    if (Cooldown >= 0.0f)
    {
        Cooldown -= dt;
        if (Cooldown <= 0.0f)
        {
            Cooldown = 0.0f;
            State = static_cast<int32_t>(HeliSharkState::Approach);
            if (LockOntoTarget* lock = Parts.Lock())
            {
                lock->Active = true;
                lock->Target = Parts.PlayerHandle;
            }
        }
    }
    Parts.RampSpeed(SpeedMax, dt);
}

void HeliSharkMain::BuildFields()
{
    using T = HeliSharkMain;
    AddFloatField<&T::GetMinEngageRange, &T::SetMinEngageRange>("MinEngageRange");
    AddFloatField<&T::GetAICheckInterval, &T::SetAICheckInterval>("AICheckInterval");
    AddFloatField<&T::GetAttackRate, &T::SetAttackRate>("AttackRate");
    AddFloatField<&T::GetSpeedMax, &T::SetSpeedMax>("SpeedMax");
    AddFloatField<&T::GetAtkChargeTime, &T::SetAtkChargeTime>("AtkChargeTime");
    AddFloatField<&T::GetRotateMaxAngle, &T::SetRotateMaxAngle>("RotateMaxAngle");
    AddFloatField<&T::GetRotateSpeed, &T::SetRotateSpeed>("RotateSpeed");
}
