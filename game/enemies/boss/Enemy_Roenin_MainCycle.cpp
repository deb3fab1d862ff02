// The boss's flight cycle: FlyUp, Descend onto a landing spot, DeployGuns and BulletSweep, or on
// a landing with no sweeps left the laser sequence, the power-down with its two repair drones and
// the power-up.

#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/base/math/Quaternion.h"
#include "game/enemies/boss/BossParts.h"
#include "game/enemies/boss/Enemy_Roenin_Gun.h"
#include "game/enemies/boss/Enemy_Roenin_Laser.h"
#include "game/enemies/boss/Enemy_Roenin_Main.h"
#include "game/enemies/boss/Enemy_Roenin_ScriptedData.h"
#include "game/enemies/medbot/Enemy_Special_MedBot.h"
#include "game/presentation/LockOntoTarget.h"

namespace
{
// A sweep target that is missing can never be locked on; it counts as reached.
bool ReachedTarget(const LockOntoTarget* aim, const GameObjectHandle& target)
{
    // A missing aim component also counts as reached. DeployGunsHandler and BulletSweepHandler
    // have no timeout, so a false result here would hold the boss in that state indefinitely.
    return !target.IsValid() || !aim || aim->IsLockedOn;
}
} // namespace

// Each case points Current at the handler that takes dt and prepares the values that handler
// reads. The handlers then decide when to leave by calling SetState. A state not listed here falls
// to the default case and leaves Current untouched.
void Enemy_Roenin_Main::EnterFlightState(BossState s)
{
    switch (s)
    {
    case BossState::FlyUp:
        BossParts::Play(FlyingSound);
        Current = &Enemy_Roenin_Main::FlyUpHandler;
        // The climb starts from rest. The speed built up in FlyUpHandler is not cleared at the
        // top, because EnterDescend turns it round for the way down.
        VerticalSpeed = 0.0f;
        HeightFlown = 0.0f;
        SetAimingActive(false);
        break;
    case BossState::Descend:
        Current = &Enemy_Roenin_Main::DescendHandler;
        EnterDescend();
        break;
    case BossState::DeployGuns:
        Current = &Enemy_Roenin_Main::DeployGunsHandler;
        BossParts::Show(SweepCue, true);
        DeployAngle = 0.0f;
        if (LockOntoTarget* aim = Aim(UpperAim))
        {
            aim->SetActive(true);
            aim->SetTarget(Spot.SpotLeft);
        }
        SetUpperTurnSpeed(2.0f);
        break;
    case BossState::BulletSweep:
        Current = &Enemy_Roenin_Main::BulletSweepHandler;
        // Counted on entry, so DescendHandler sees the new value at the next landing. With
        // SweepsBefLaser at 2, the two landings after a laser sequence sweep (2 to 1, then 1 to 0)
        // and the third finds 0 and starts the laser again.
        --SweepsLeft;
        if (LockOntoTarget* aim = Aim(UpperAim))
        {
            aim->LockHoldTime = 0.0f;
            // The lock gained on SpotLeft is cleared along with the change of target. If it were
            // still set, BulletSweepHandler would take it for a lock on SpotRight and end the
            // sweep on its first update.
            aim->IsLockedOn = false;
            aim->SetTarget(Spot.SpotRight);
        }
        SetUpperTurnSpeed(1.0f);
        for (const CompHandle<CustomComponent>* gun : {&LeftGun, &RightGun})
            if (Enemy_Roenin_Gun* g = Gun(*gun))
                g->StartBulletSweep();
        break;
    case BossState::LaserCharge:
        Current = &Enemy_Roenin_Main::LaserChargeHandler;
        EnterLaserCharge();
        break;
    case BossState::LaserFire:
        Current = &Enemy_Roenin_Main::LaserFireHandler;
        EnterLaserFire();
        break;
    case BossState::LaserStop:
        Current = &Enemy_Roenin_Main::LaserStopHandler;
        LaserTimer = 0.0f;
        if (Enemy_Roenin_Laser* laser = LaserComponent())
            laser->Stop();
        if (LockOntoTarget* aim = Aim(UpperAim))
        {
            aim->LockHoldTime = 0.0f;
            aim->IsLockedOn = false;
            aim->SetActive(false);
        }
        // Undoes the slow turning set by EnterLaserCharge, which stays in force through LaserFire
        // because that state does not touch the turn speed.
        SetUpperTurnSpeed(1.0f);
        break;
    case BossState::PowerDown:
        Current = &Enemy_Roenin_Main::PowerDownHandler;
        BossParts::Play(PowerDownSound);
        PowerAngle = 0.0f;
        break;
    case BossState::Depowered:
        Current = &Enemy_Roenin_Main::DepoweredHandler;
        EnterDepowered();
        break;
    // PowerAngle is not set here: PowerUpHandler counts down from the value PowerDownHandler left,
    // which is exactly PowerDownLimit.
    case BossState::PowerUp:
        Current = &Enemy_Roenin_Main::PowerUpHandler;
        break;
    default:
        break;
    }
}

// Runs at the top of the climb. The boss is moved sideways over the chosen spot and turned to its
// heading while still at height, and every part moved by aiming or gun deployment is levelled, so
// the descent starts from a neutral pose. Spot is kept for the rest of the cycle: the landing, the
// sweep targets and the drones all read it.
void Enemy_Roenin_Main::EnterDescend()
{
    BossParts::Play(FlyingSound);
    // Without arena data the boss comes down where it last landed.
    if (Enemy_Roenin_ScriptedData* arena = Arena())
        Spot = arena->PickSpot();
    if (Transform* own = Own.Get())
    {
        // The height as of this frame's climb, not the last transform pass, so the boss does not
        // drop by one frame's rise when it is moved over the spot.
        own->SetWorldPosition(Vec3{Spot.Position.x, BossParts::WorldPositionNow(own).y, Spot.Position.z});
        SetPitch(UpperBody, 0.0f);
        own->SetRotation(Spot.Rotation);
    }
    for (const CompHandle<Transform>* part : {&LeftShoulder, &RightShoulder, &LowerBody, &RightGunTransform, &LeftGunTransform})
        SetPitch(*part, 0.0f);
    // The climb's final speed becomes the first falling speed, and DescendHandler then brakes it.
    // This relies on FlyUpHandler leaving VerticalSpeed positive.
    VerticalSpeed = -VerticalSpeed;
    HeightFlown = 0.0f;
    for (const CompHandle<CustomComponent>* gun : {&LeftGun, &RightGun})
        if (Enemy_Roenin_Gun* g = Gun(*gun))
            g->ResetPose();
}

void Enemy_Roenin_Main::EnterLaserCharge()
{
    BossParts::Play(ChargeLaserSound);
    LaserTimer = 0.0f;
    BossParts::Show(LaserCue, true);
    SetChargeEmitRate(ChargeEmitRate);
    ShowChargeSphere(true);
    // LaserChargeHandler adds to the current scale, so without this reset a second charge would
    // start at the size the first one ended with.
    if (Transform* sphere = ChargeSphere.Get())
        sphere->SetScale(Vec3{1.0f, 1.0f, 1.0f});
    if (LockOntoTarget* aim = Aim(UpperAim))
    {
        aim->SetActive(true);
        aim->SetTarget(Player);
    }
    // A twentieth of the normal turn speed: the upper body follows the player only slowly while
    // charging and also while firing, since the factor stays until LaserStop.
    SetUpperTurnSpeed(0.05f);
}

void Enemy_Roenin_Main::EnterLaserFire()
{
    BossParts::Stop(ChargeLaserSound);
    LaserTimer = 0.0f;
    if (Enemy_Roenin_Laser* laser = LaserComponent())
        laser->Fire();
    BossParts::Show(LaserCue, false);
    SetChargeEmitRate(StoppedEmitRate);
    ShowChargeSphere(false);
}

// Both drones start from the locators of the spot picked at the last descent, one each. The wait
// in DepoweredHandler runs on its own timer and does not depend on whether either drone could be
// created.
void Enemy_Roenin_Main::EnterDepowered()
{
    DepoweredTimer = 0.0f;
    ReleaseMedBot(Spot.SpawnLoc1);
    ReleaseMedBot(Spot.SpawnLoc2);
}

void Enemy_Roenin_Main::ReleaseMedBot(const Vec3& from)
{
    GameObject* drone = PrefabCache::InstantiateByHash(MedBot);
    if (!drone)
        return;
    Enemy_Special_MedBot* medBot = drone->Get<Enemy_Special_MedBot>();
    if (!medBot)
    {
        // Not a drone: it would only stand where it appeared.
        BossParts::DestroyObject(drone);
        return;
    }
    BossParts::PlaceAt(drone, from);
    // The drone is given the landing position, where DescendHandler put the boss, as a fixed point
    // rather than a reference to the boss.
    medBot->Target = Spot.Position;
}

// Speed is raised first and then used for both the movement and HeightFlown, so the two stay in
// step. Meanwhile the body parts turn back to straight and guns left out by a sweep fold in.
void Enemy_Roenin_Main::FlyUpHandler(float dt)
{
    VerticalSpeed += FlightAcceleration * dt;
    Rise(VerticalSpeed * dt);
    HeightFlown += VerticalSpeed * dt;
    StraightenYaw(UpperBody, dt);
    StraightenYaw(LowerBody, dt);
    // Skipped when no deployment is left to undo. Whatever angle the last step ends on,
    // EnterDescend levels the same shoulders and guns.
    if (DeployAngle > 0.0f)
    {
        DeployAngle -= SweepGunRotSpeed * dt;
        SetGunDeploy(DeployAngle);
    }
    if (HeightFlown >= FlightHeight)
    {
        // Takes back the overshoot of the last step. With FlightHeight 50 and HeightFlown 50.4 the
        // boss moves by -0.4, so each climb ends at the same height whatever the frame rate.
        Rise(FlightHeight - HeightFlown);
        SetState(static_cast<int32_t>(BossState::Descend));
    }
}

// The descent mirrors the climb with slightly weaker braking. At 99% of the acceleration the boss
// still has about a tenth of its top speed when FlightHeight is covered, so it reaches the ground
// before it would come to a halt in the air.
void Enemy_Roenin_Main::DescendHandler(float dt)
{
    VerticalSpeed += FlightAcceleration * 0.99f * dt;
    // A long frame can brake the speed to zero or beyond, which would lift the boss again. It is
    // then set falling at a fixed speed: -10 with acceleration 20 and a dt of 0.6 gives 1.88,
    // which becomes -20.
    if (VerticalSpeed >= 0.0f)
        VerticalSpeed = -FlightAcceleration;
    Rise(VerticalSpeed * dt);
    // VerticalSpeed is negative here, so subtracting makes HeightFlown grow with the distance
    // fallen.
    HeightFlown -= VerticalSpeed * dt;
    if (HeightFlown < FlightHeight)
        return;
    // Lands exactly on the spot, removing the overshoot of the last step and any difference
    // between the climb's height and the spot's.
    if (Transform* own = Own.Get())
        own->SetWorldPosition(Spot.Position);
    if (SweepsLeft <= 0)
    {
        // Refilled when the laser is chosen, not when it ends, so the count is ready for the next
        // landing.
        SweepsLeft = SweepsBefLaser;
        SetState(static_cast<int32_t>(BossState::LaserCharge));
    }
    else
        SetState(static_cast<int32_t>(BossState::DeployGuns));
}

void Enemy_Roenin_Main::DeployGunsHandler(float dt)
{
    // The guns stop at their limit: with the sweep's start out of reach they would otherwise
    // turn round and round for as long as the search lasts.
    DeployAngle += SweepGunRotSpeed * dt;
    if (DeployAngle > DeployLimit)
        DeployAngle = DeployLimit;
    SetGunDeploy(DeployAngle);
    // Only the aim decides when the sweep begins; the guns may still be short of DeployLimit.
    if (ReachedTarget(Aim(UpperAim), Spot.SpotLeft))
        SetState(static_cast<int32_t>(BossState::BulletSweep));
}

void Enemy_Roenin_Main::BulletSweepHandler(float)
{
    if (!ReachedTarget(Aim(UpperAim), Spot.SpotRight))
        return;
    for (const CompHandle<CustomComponent>* gun : {&LeftGun, &RightGun})
        if (Enemy_Roenin_Gun* g = Gun(*gun))
            g->Stop();
    BossParts::Show(SweepCue, false);
    SetState(static_cast<int32_t>(BossState::FlyUp));
}

void Enemy_Roenin_Main::LaserChargeHandler(float dt)
{
    LaserTimer += dt;
    // Growth is added per second, so the scale is 1 + ChargeGrowth * LaserTimer at any frame rate.
    if (Transform* sphere = ChargeSphere.Get())
        sphere->SetScale(sphere->Scale + Vec3{1.0f, 1.0f, 1.0f} * (ChargeGrowth * dt));
    if (LaserTimer >= LaserChargeTime)
        SetState(static_cast<int32_t>(BossState::LaserFire));
}

void Enemy_Roenin_Main::LaserFireHandler(float dt)
{
    LaserTimer += dt;
    if (LaserTimer >= LaserFireTime)
        SetState(static_cast<int32_t>(BossState::LaserStop));
}

void Enemy_Roenin_Main::LaserStopHandler(float dt)
{
    LaserTimer += dt;
    if (LaserTimer >= LaserStopTime)
        SetState(static_cast<int32_t>(BossState::PowerDown));
}

void Enemy_Roenin_Main::PowerDownHandler(float dt)
{
    PowerAngle += PoweringSpeed * dt;
    if (PowerAngle >= PowerDownLimit)
    {
        // Held at the limit so that the final pose and the start of PowerUpHandler do not depend
        // on how far the last step overshot. The return keeps this handler from writing the pose
        // again after the state has changed.
        PowerAngle = PowerDownLimit;
        SetPitch(UpperBody, PowerAngle);
        SetState(static_cast<int32_t>(BossState::Depowered));
        return;
    }
    SetPitch(UpperBody, PowerAngle);
}

void Enemy_Roenin_Main::DepoweredHandler(float dt)
{
    DepoweredTimer += dt;
    if (DepoweredTimer >= DepoweredTime)
        SetState(static_cast<int32_t>(BossState::PowerUp));
}

void Enemy_Roenin_Main::PowerUpHandler(float dt)
{
    PowerAngle -= PoweringSpeed * dt;
    if (PowerAngle <= 0.0f)
    {
        // The upper body ends exactly level before the climb begins.
        PowerAngle = 0.0f;
        SetPitch(UpperBody, 0.0f);
        SetState(static_cast<int32_t>(BossState::FlyUp));
        return;
    }
    SetPitch(UpperBody, PowerAngle);
}

// Shoulders and guns take equal and opposite pitches, so an angle of 30 degrees turns the
// shoulders by -30 and the guns by 30.
void Enemy_Roenin_Main::SetGunDeploy(float angle)
{
    SetPitch(LeftShoulder, -angle);
    SetPitch(RightShoulder, -angle);
    SetPitch(LeftGunTransform, angle);
    SetPitch(RightGunTransform, angle);
}

// The factor applies to the configured UpperTurnSpeed, not to the current speed, so successive
// calls do not build up.
void Enemy_Roenin_Main::SetUpperTurnSpeed(float factor)
{
    if (LockOntoTarget* aim = Aim(UpperAim))
        aim->TurnSpeedYAxis = UpperTurnSpeed * factor;
}

void Enemy_Roenin_Main::SetChargeEmitRate(float rate)
{
    for (const CompHandle<ParticleSystem>* effect : {&ChargeEffect, &AmbientEffect})
        if (ParticleSystem* p = effect->Get())
            p->SetEmitRate(rate);
}

void Enemy_Roenin_Main::ShowChargeSphere(bool shown)
{
    const Transform* sphere = ChargeSphere.Get();
    if (GameObject* object = sphere ? sphere->GetOwner() : nullptr)
    {
        object->SetActive(shown);
        object->SetChildrenActive(shown);
    }
}

// Scales the yaw by 1 - dt and keeps pitch and roll. The turn is fast at first and fades out: at
// 60 updates a second about 36% of the yaw is left after one second. EnterDescend removes the
// remainder.
void Enemy_Roenin_Main::StraightenYaw(const CompHandle<Transform>& part, float dt)
{
    if (Transform* t = part.Get())
    {
        const Vec3 e = QuaternionToEuler(t->Rotation);
        t->SetEulerRadians(e.x, (1.0f - dt) * e.y, e.z);
    }
}

// Yaw and roll are set to zero as well, so a call also discards any turn the aim gave the part.
void Enemy_Roenin_Main::SetPitch(const CompHandle<Transform>& part, float angle)
{
    if (Transform* t = part.Get())
        t->SetEulerRadians(angle, 0.0f, 0.0f);
}

void Enemy_Roenin_Main::Rise(float dy)
{
    if (Transform* own = Own.Get())
        own->TranslateLocal(0.0f, dy, 0.0f);
}
