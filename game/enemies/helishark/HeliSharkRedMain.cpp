/*
 * Steps the red heli-shark through a small state machine: it approaches, fires a salvo and
 * approaches again, or holds its course when the player is close but no salvo can start. Update
 * does the shared upkeep first, then gives the frame to one state method, which moves on by
 * writing State. Cooldown ties the states together: the end of a salvo sets it, Update runs it
 * down, and UpdateApproach waits for it before firing again.
 */
#include "game/enemies/helishark/HeliSharkRedMain.h"

#include "engine/core/components/Registration.h"
#include "engine/platform/system/Random.h"
#include "game/rules/EnemyDeath.h"
#include "game/presentation/LockOntoTarget.h"

REGISTER_COMPONENT(HeliSharkRedMain);

HeliSharkRedMain::HeliSharkRedMain()
{
    // Compared with a squared distance, so 100 means 10 units.
    MinEngageRangeSq = 100.0f;
    AttackRate = 5.0f;
    SpeedMax = 25.0f;
}

void HeliSharkRedMain::Update(float dt)
{
    if (!Initialised)
        return;
    Parts.Flash.Update(dt);
    if (Parts.IsDead())
        Die();
    if (StunStep())
        return;
    if (Cooldown != 0.0f)
    {
        Cooldown -= dt;
        // UpdateApproach tests for exactly 0, so an overshoot such as 0.01 - 0.016 has to be cut
        // back or the next salvo would not start.
        if (Cooldown < 0.0f)
            Cooldown = 0.0f;
    }
    switch (static_cast<HeliSharkState>(State))
    {
    case HeliSharkState::Start:
        State = static_cast<int32_t>(HeliSharkState::Approach);
        Cooldown = 0.0f;
        break;
    case HeliSharkState::Approach: UpdateApproach(dt); break;
    case HeliSharkState::Salvo: UpdateSalvo(dt); break;
    case HeliSharkState::Hold: UpdateHold(); break;
    }
    Parts.StepPitch(dt);
}

void HeliSharkRedMain::Die()
{
    GameObject* owner = GetOwner();
    // Update calls this on each frame that the parts report death; Dead keeps the drop and the
    // explosion to one time.
    if (!owner || Dead)
        return;
    Dead = true;
    const Transform* own = Parts.Own();
    const Vec3 p = own ? own->GetWorldPosition() : Vec3();
    // For a non-negative roll the remainder is 0 to 99, so a chance of 25 passes for 0 to 24 and a
    // chance of 100 passes every roll.
    if (static_cast<float>(platform::GameRand() % 100) < DropChancePercent)
    {
        const Transform* player = Parts.Player();
        // The drop's height is measured from the player, not from the wreck, which gives only x
        // and z.
        const float y = (player ? player->GetWorldPosition().y : 0.0f) + DropHeight;
        SpawnPrefabAt(DropPrefab, Vec3(p.x, y, p.z));
    }
    SpawnDeathExplosion(p);
    FinishEnemyDeath(*owner, EnemyKind::HeliShark);
}

void HeliSharkRedMain::UpdateApproach(float dt)
{
    LockOntoTarget* lock = Parts.Lock();
    float d2 = 0.0f;
    const bool inRange = Parts.DistanceSquared(true, d2) && d2 <= MinEngageRangeSq;
    // Tested before the switch to Hold, because both need inRange; in the other order no salvo
    // would start.
    if (lock && lock->IsLockedOn && Cooldown == 0.0f && inRange)
    {
        ChargeTimer = 0.0f;
        lock->LockHoldTime = 0.0f;
        lock->IsLockedOn = false;
        // The lock stays off for the whole salvo; UpdateSalvo switches it back on after the last
        // shot.
        lock->Active = false;
        if (Enemy_AtkCue* cue = Parts.Cue())
            cue->Play();
        ShotTimer = WeaponShotInterval;
        ShotsLeft = NumberOfShots;
        PodSide = -1;
        Charged = false;
        State = static_cast<int32_t>(HeliSharkState::Salvo);
        return;
    }
    if (inRange)
    {
        State = static_cast<int32_t>(HeliSharkState::Hold);
        if (lock)
        {
            lock->Target = CompHandle<Transform>();
            lock->IsLockedOn = false;
        }
        return;
    }
    Parts.RampSpeed(SpeedMax, dt);
}

void HeliSharkRedMain::UpdateSalvo(float dt)
{
    if (!Charged)
    {
        ChargeTimer += dt;
        if (AtkChargeTime > ChargeTimer)
            return;
        // The frame that completes the charge falls through, so its dt already counts toward the
        // first shot.
        Charged = true;
    }
    ShotTimer -= dt;
    if (ShotTimer <= 0.0f)
    {
        // A missing pod still uses up its shot, so the salvo ends on time.
        if (HeliSharkRedWeap* pod = Pod(PodSide < 0 ? 0 : 1))
            pod->Fire();
        PodSide = -PodSide;
        --ShotsLeft;
        // Restarting from the full interval drops any overshoot, and a frame fires at most one
        // rocket: with 0.1 s and frames of 0.04 s, shots come 0.12 s apart.
        ShotTimer = WeaponShotInterval;
    }
    // A salvo of no shots at all (a count of 0 or less in the data) ends at once.
    if (ShotsLeft <= 0)
    {
        if (LockOntoTarget* lock = Parts.Lock())
            lock->Active = true;
        Cooldown = AttackRate;
        State = static_cast<int32_t>(HeliSharkState::Approach);
    }
}

void HeliSharkRedMain::UpdateHold()
{
    float d2 = 0.0f;
    // Hold begins inside the smaller range and ends beyond the larger one, by default 10 and 30
    // units, so the state does not flicker at one border.
    if (Parts.DistanceSquared(false, d2) && d2 > MaxEngageRangeSq)
    {
        State = static_cast<int32_t>(HeliSharkState::Approach);
        Parts.RestoreTarget();
    }
}

void HeliSharkRedMain::BuildFields()
{
    using T = HeliSharkRedMain;
    // Text holds plain units while the member holds the square: 30 is stored as 900.
    AddFloatField<&T::GetMaxEngageRange, &T::SetMaxEngageRange>("MaxEngageRange");
    AddFloatField<&T::GetMinEngageRange, &T::SetMinEngageRange>("MinEngageRange");
    AddFloatField<&T::GetAICheckInterval, &T::SetAICheckInterval>("AICheckInterval");
    AddFloatField<&T::GetDropChancePercent, &T::SetDropChancePercent>("DropChancePercent");
    AddFloatField<&T::GetAttackRate, &T::SetAttackRate>("AttackRate");
    AddFloatField<&T::GetSpeedMax, &T::SetSpeedMax>("SpeedMax");
    AddFloatField<&T::GetAtkChargeTime, &T::SetAtkChargeTime>("AtkChargeTime");
    AddFloatField<&T::GetWeaponShotInterval, &T::SetWeaponShotInterval>("WeaponShotInterval");
    AddField(MakeFieldDescriptor<T>("NumberOfShots", FieldKind::Plain, &FieldText::IntToText<T>,
                                    &FieldText::IntByValueFromText<T>, &T::GetNumberOfShots, &T::SetNumberOfShots));
}
