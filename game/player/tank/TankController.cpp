/*
 * Turns held keys, the camera's position and view, and collision callbacks into the motion, aim,
 * fire and health of one tank. Each frame one of two driving schemes writes the rigid body's
 * velocities and returns a yaw step, which the turret takes back before it turns. The world
 * matrices are then refreshed, because the gun's pitch and the shell's start are read from them.
 * Collisions arrive outside that path and are sorted by layer into pushing out, damage and
 * healing. Damage and healing both go through TakeDamage, so the health value and its bar change
 * together.
 */
#include "game/player/tank/TankController.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/base/HashName.h"
#include "engine/core/input/Input.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/rules/DamageStat.h"
#include "game/rules/PlayerEvents.h"
#include "game/presentation/CameraShake.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(TankController);

namespace
{
using namespace tank;

constexpr int32_t StartingHealth = 999;
constexpr float FillWidth = 167.0f, FillHeight = 24.0f;
constexpr float FrameWidth = 233.0f, FrameHeight = 45.0f;
// The frame stands off the screen's top right corner, so its rim shows on all four sides, and
// the fill sits inside the rim, drawn over the frame's dark face.
constexpr float EdgeMargin = 8.0f, RimMargin = 6.0f;
constexpr int32_t FillZOrder = 2;
// Heal looks the two drop components up by the hash of their names, so their classes need not be
// known here.
constexpr uint32_t WeaponDropTypeId = HashName(std::string_view("Weap_Drop"));
constexpr uint32_t ShieldDropTypeId = HashName(std::string_view("DefenseDrop"));
const Color FullColour{0.0f, 1.0f, 0.0f, 1.0f};

// The x of the fill's centre at full health, measured from the right edge of the screen. With a
// width of 1280 it is 1280 - 8 - 6 - 83.5 = 1182.5. BuildHud and TakeDamage share it, so a full
// bar returns to where it started.
float FullFillCentreX()
{
    return static_cast<float>(DisplaySettings::Width) - EdgeMargin - RimMargin - FillWidth / 2.0f;
}
} // namespace

void TankController::Init()
{
    // The health must be set before BuildHud, which copies it into StartHealth and divides by it
    // for the bar's steps.
    TankHealth = StartingHealth;
    BuildHud();
    FindTree();
}

void TankController::BuildHud()
{
    const float w = static_cast<float>(DisplaySettings::Width);
    StartHealth = TankHealth;
    const float h0 = static_cast<float>(StartHealth);
    HealthFill = NewImage("WhitePx.png", {FillWidth, FillHeight}, {FullFillCentreX(), EdgeMargin + FrameHeight / 2.0f},
                          FillZOrder);
    HealthFill->Colour = FullColour;
    // Per point lost, red rises and green falls by the same share. With 999 points each step is
    // about 0.001, so the colour reaches pure red just as the health reaches 0.
    ColourStep = Color{1.0f / h0, -1.0f / h0, 0.0f, 0.0f};
    WidthStep = FillWidth / h0;
    // Half the width step: the centre moves left by half of what the width loses, which keeps the
    // left edge still while the right edge draws in.
    PositionStep = FillWidth / 2.0f / h0;
    HealthFrame = NewImage("UI_HealthBar.png", {FrameWidth, FrameHeight},
                           {w - EdgeMargin - FrameWidth / 2.0f, EdgeMargin + FrameHeight / 2.0f}, 1);
    const float h = static_cast<float>(DisplaySettings::Height);
    Reticle = NewImage("reticlePlaceholder.png", {64.0f, 64.0f}, {w / 2.0f, h / 2.0f}, 0);
    Overlay.Build();
}

void TankController::FindTree()
{
    const GameObject* owner = GetOwner();
    // This comes first because it fills Own, below which the two sounds are then searched.
    FindParts("TankController", owner, DamageGOName, true);
    const Transform* own = Own.Get();
    GatlingAudio = CompHandle<Audio>(AudioBelow(own, GatlingGOName));
    MovingAudio = CompHandle<Audio>(AudioBelow(own, MovingGOName));
}

// The order matters. The turret needs the yaw step of the driving scheme, and ElevateGun and Fire
// need matrices that already contain the turret's new heading, or the gun would aim and shoot from
// the last one.
void TankController::Update(float dt)
{
    const float yawStep = TankMoveScheme == 1 ? MoveRelative(dt) : MoveTank(dt);
    TraverseTurret(dt, yawStep);
    RefreshWorld();
    ElevateGun();
    Fire(dt);
    Overlay.Step(dt);
    Keys();
    AlignToGround();
}

void TankController::Keys()
{
    if (Input::WasKeyPressed(KeyG))
        GodMode = !GodMode;
    if (Input::WasKeyPressed(KeyH))
        TankMoveScheme = TankMoveScheme == 1 ? 0 : 1;
}

// Steers by the camera and returns 0 on each path, so the turret is not turned back against the
// hull in this scheme. Without a tank, a camera or a usable direction it returns early and leaves
// the speed and the body as they were.
float TankController::MoveRelative(float dt)
{
    const Transform* own = Own.Get();
    const Transform* camera = TransformOf(CameraObject);
    Vec3 d;
    if (!own || !camera || !CameraRelativeInput(*own, *camera, d))
        return 0.0f;
    RigidBody* body = Body.Get();
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
    {
        // The tank rolls on at its last velocity while the speed value runs down.
        if (body)
            body->AngularVelocity = Vec3();
    }
    else
    {
        DispatchPlayerEvent(PLAYER_MOVE);
        float dot1 = 0.0f;
        const float yawRate = TurnRate(d, camera->Rotation, HullTurnSpeed, dt, dot1);
        // The gain shrinks as dot1 nears 1 or -1 and is full at 0. It scales with MaxSpeed;
        // Acceleration plays no part in this scheme.
        if (std::fabs(Speed) < MaxSpeed)
            Speed += (1.0f - std::fabs(dot1)) * MaxSpeed * dt;
        if (body)
        {
            body->AngularVelocity = Vec3{0.0f, yawRate, 0.0f};
            body->Velocity = Vec3{0.0f, 0.0f, -Speed};
        }
    }
    // The body has already received its velocity, so this loss shows only in the next frame's
    // value.
    Speed = TowardZero(Speed, Decceleration * dt);
    return 0.0f;
}

// Drives by hull-relative keys. A wins over D and W over S when both are held. The speed change of
// the frame also feeds the nodding of the hull, and the turning feeds its roll.
float TankController::MoveTank(float dt)
{
    const float half = MaxSpeed * 0.5f;
    float yawRate = 0.0f;
    float turnFactor = 1.0f;
    const float absSpeed = std::fabs(Speed);
    // Extra roll from centrifugal effect, only from half the top speed up. At 30 of 30 it is (30 -
    // 15) / 30 = 0.5 times TiltForce a second; at 15 it is 0.
    const float roll = absSpeed >= half ? (absSpeed - half) * TiltForce * dt * InvMaxSpeed : 0.0f;
    const bool left = Input::IsKeyDown(KeyA);
    if (left || Input::IsKeyDown(KeyD))
    {
        yawRate = left ? -HullTurnSpeed : HullTurnSpeed;
        // Turning weakens the drive: the factor is 0.5 at rest and falls to 0 at half the top
        // speed. Beyond that it is negative and is raised to 0 below, since a negative one would
        // make W brake.
        turnFactor = (half - absSpeed) * InvMaxSpeed;
        // A lean left over from the opposite turn is undone first, at TiltForce plus the roll.
        // After that only the roll builds the lean, so below half speed it stays as it is. The
        // limit is tested before the step, so the last step may pass it slightly.
        if (left)
            Tilt = Tilt < 0.0f ? Tilt + TiltForce * dt + roll : Tilt < TiltLimit ? Tilt + roll : Tilt;
        else
            Tilt = Tilt > 0.0f ? Tilt - (TiltForce * dt + roll) : Tilt > -TiltLimit ? Tilt - roll : Tilt;
        DispatchPlayerEvent(PLAYER_MOVE);
    }
    else
        Tilt = TowardZero(Tilt, TiltForce * dt);
    if (Transform* hull = TransformOf(HullObject))
        hull->SetEulerRadians(0.0f, 0.0f, Tilt);
    RigidBody* body = Body.Get();
    if (body)
        body->AngularVelocity = Vec3{0.0f, yawRate, 0.0f};
    turnFactor = std::max(turnFactor, 0.0f);

    // Kept from before the keys and the drag, so that the lurch below sees the net change of speed
    // over the frame.
    const float s0 = Speed;
    if (Input::IsKeyDown(KeyW))
    {
        // Driving against the present motion gets full force; driving along it fades to nothing at
        // the top speed. With the defaults, at 15 of 30 going straight, W adds 60 x 0.5 = 30 a
        // second, exactly what Decceleration takes away.
        const float gain = Speed < 0.0f ? 1.0f : 1.0f - absSpeed * InvMaxSpeed;
        Speed += Acceleration * dt * turnFactor * gain;
        DispatchPlayerEvent(PLAYER_MOVE);
    }
    else if (Input::IsKeyDown(KeyS))
    {
        const float gain = Speed > 0.0f ? 1.0f : 1.0f - absSpeed * InvMaxSpeed;
        Speed -= Acceleration * dt * turnFactor * gain;
        DispatchPlayerEvent(PLAYER_MOVE);
    }
    UpdateEngineSound(yawRate);
    Speed = TowardZero(Speed, Decceleration * dt);

    const float k = (Speed - s0) * LurchForce;
    // Squares compare the sizes without the signs: a stronger jolt in either direction replaces
    // the rate, while a weaker one lets the present rate run down.
    if (k * k > LurchRate * LurchRate)
        LurchRate = k;
    if (body)
        body->Velocity = Vec3{0.0f, 0.0f, -Speed};
    // Both values fade by 1 a second. Since the nod itself fades that fast, it builds up from
    // frame to frame only while the rate is above 1 in size.
    Lurch = TowardZero(Lurch, dt);
    LurchRate = TowardZero(LurchRate, dt);
    Lurch = std::clamp(Lurch + LurchRate * dt, -LurchLimit, LurchLimit);
    if (Transform* pivot = TransformOf(HullPivotObject))
        pivot->SetEulerRadians(Lurch, 0.0f, 0.0f);
    // The angle the hull is due to turn this frame, which TraverseTurret subtracts to keep the
    // turret's heading.
    return yawRate * dt;
}

void TankController::SetEngineVolume(Audio& audio, float volume)
{
    audio.SetVolume(volume);
    // Started only when silent, as this runs every frame while the tank moves and would otherwise
    // restart the sound.
    if (!audio.IsPlaying())
        audio.Play();
}

void TankController::UpdateEngineSound(float yawRate)
{
    Audio* audio = MovingAudio.Get();
    if (!audio)
        return;
    if (Speed != 0.0f)
        SetEngineVolume(*audio, std::clamp(std::fabs(Speed * InvMaxSpeed), 0.0f, 1.0f));
    // Turning comes second and so overrides the volume set from the speed: a tank turning on the
    // spot or creeping is heard at full volume.
    if (yawRate != 0.0f)
        SetEngineVolume(*audio, 1.0f);
    if (yawRate == 0.0f && Speed == 0.0f)
        audio->Stop();
}

void TankController::TraverseTurret(float dt, float yawStep)
{
    Transform* turret = TransformOf(TurretObject);
    const Transform* camera = TransformOf(CameraObject);
    Matrix4 inverse;
    if (!turret || !camera || !Matrix4Inverse(turret->World, inverse))
        return;
    // The camera's place as seen from the turret. The barrel points along minus z, so turning plus
    // z toward the camera makes the barrel point away from it, along the view of a camera behind
    // the tank.
    const Vec3 c = Matrix4TransformPoint(inverse, camera->GetWorldPosition());
    turret->RotateRadians(0.0f, -yawStep, 0.0f);
    const float angle = std::atan2(c.x, c.z);
    const float limit = TurretTraverseSpeed * dt;
    // TurretTraverseSpeed is in radians a second. At 10 and a frame of 0.016 s the limit is 0.16:
    // an angle of 0.05 is taken whole, one of 0.5 is cut to 0.16.
    turret->RotateRadians(0.0f, std::fabs(angle) < limit ? angle : angle >= 0.0f ? limit : -limit, 0.0f);
}

void TankController::ElevateGun()
{
    Transform* gun = TransformOf(GunObject);
    const Transform* camera = TransformOf(CameraObject);
    Matrix4 inverse;
    if (!gun || !camera || !Matrix4Inverse(gun->World, inverse))
        return;
    const Vec3 aim = camera->GetWorldPosition() + camera->GetWorldForward() * AimDistance;
    const Vec3 l = Matrix4TransformPoint(inverse, aim);
    // The matrix already holds the gun's pitch, so the angle to the aim point is only the
    // remaining error and is added to the present pitch. A point 5 above and 50 ahead adds about
    // 0.1 radians.
    const float pitch = QuaternionToEuler(gun->Rotation).x + std::atan2(l.y, -l.z);
    // The pitch is set at once, without a turning rate. GunDepression must not exceed
    // GunElevation, because std::clamp is undefined for crossed bounds.
    gun->SetEulerRadians(std::clamp(pitch, GunDepression, GunElevation), 0.0f, 0.0f);
}

void TankController::Fire(float dt)
{
    // The timer also runs while the button is up, so the first shot after a pause comes at once.
    if (GunTimer < GunCD)
        GunTimer += dt;
    if (!FiringEnabled || !Input::IsButtonDown(0) || GunTimer < GunCD)
        return;
    // The overshoot is dropped. With frames of 0.02 s and a GunCD of 0.05 the third frame reaches
    // 0.06, so shots come 0.06 s apart.
    GunTimer = 0.0f;
    FireShell(Projectile, MuzzlePoint.Get(), TransformOf(GunObject));
    if (Audio* audio = GatlingAudio.Get())
        audio->Play();
}

void TankController::TakeDamage(int32_t amount)
{
    // This also cancels healing, which arrives as a negative amount.
    if (GodMode)
        amount = 0;
    TankHealth -= amount;
    // The bar follows the health but stays between full and empty: damage past the last point,
    // or healing past the start, would give it a negative width or colours out of range.
    if (HealthFill && StartHealth > 0)
    {
        // Points below the starting health. At 899 of 999 it is 100: the width becomes about 150.3
        // and the centre moves about 8.4 to the left.
        const float lost = static_cast<float>(StartHealth - std::clamp(TankHealth, 0, StartHealth));
        HealthFill->Colour =
            Color{FullColour.r + lost * ColourStep.r, FullColour.g + lost * ColourStep.g, FullColour.b, FullColour.a};
        HealthFill->SetSize({FillWidth - lost * WidthStep, FillHeight});
        HealthFill->SetPosition({FullFillCentreX() - lost * PositionStep, HealthFill->Position.y});
    }
    if (amount > 0)
        if (Audio* audio = DamageAudio.Get())
            audio->Play();
}

void TankController::Damage(Collision3D* other, bool shake)
{
    const GameObject* hitter = other->GetOwner();
    const DamageStat* stat = hitter ? hitter->Get<DamageStat>() : nullptr;
    // The health test keeps a dead tank from being hit again, which would run CheckDeath and start
    // the destruction a second time.
    if (!stat || stat->ProjectileDamage <= 0 || TankHealth <= 0)
        return;
    TakeDamage(stat->ProjectileDamage);
    if (shake)
        if (auto* cameraShake = static_cast<CameraShake*>(Shake.Get()))
            cameraShake->Start(-1.0f);
    Overlay.Flash();
    CheckDeath();
}

void TankController::Heal(Collision3D* other)
{
    const GameObject* drop = other->GetOwner();
    if (!drop || (!drop->GetComponent(WeaponDropTypeId) && !drop->GetComponent(ShieldDropTypeId)))
        return;
    // Never below 0: with the health above its maximum (999 against the default 1) the room left
    // is negative, and a pick-up would take health away.
    const int32_t heal = std::max(0, std::min(TankMaxHealth - TankHealth, HealOnPowerUp));
    // With 990 of 999 and a HealOnPowerUp of 20, only the 9 missing points are given. Going
    // through TakeDamage moves the bar too, and its negative amount plays no damage sound.
    if (heal > 0)
        TakeDamage(-heal);
}

void TankController::CheckDeath()
{
    DieWithoutHealth(TankHealth);
}

void TankController::PushOut(Collision3D* other)
{
    // When the push says stop, the speed and velocity are already 0; the turning is ended here as
    // well.
    if (!PushOutOf(GetOwner(), other, Speed))
        return;
    if (RigidBody* body = Body.Get())
        body->AngularVelocity = Vec3();
}

void TankController::OnCollisionEnter(Collision3D* other)
{
    Contact(other, true);
}

void TankController::OnCollisionStay(Collision3D* other)
{
    Contact(other, false);
}

void TankController::Contact(Collision3D* other, bool entering)
{
    if (!other)
        return;
    switch (other->MaskLayer)
    {
    case 0:
    case 1:
    case 12:
        PushOut(other);
        break;
    case 2:
        if (entering)
            Damage(other, true);
        break;
    // Both callbacks reach this, so the damage is taken again on each one for as long as the
    // contact lasts.
    case 5:
        Damage(other, false);
        break;
    case 8:
        if (entering)
            Heal(other);
        break;
    default:
        break;
    }
}

void TankController::BuildFields()
{
    using T = TankController;
    using namespace FieldText;
    auto plainFloat = [](const char* name, float (T::*get)() const, void (T::*set)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
    auto plainInt = [](const char* name, int32_t (T::*get)() const, void (T::*set)(int32_t))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>, get, set)); };
    auto text = [](const char* name, const std::string& (T::*get)() const, void (T::*set)(const std::string&))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &StringToText<T>, &StringFromText<T>, get, set)); };
    plainInt("TankHealth", &T::GetTankHealth, &T::SetTankHealth);
    plainInt("TankMaxHealth", &T::GetTankMaxHealth, &T::SetTankMaxHealth);
    plainInt("HealOnPowerUp", &T::GetHealOnPowerUp, &T::SetHealOnPowerUp);
    plainFloat("TurretTraverseSpeed", &T::GetTurretTraverseSpeed, &T::SetTurretTraverseSpeed);
    // The angle fields go through accessors in degrees while the members hold radians: a text of
    // 70 is stored as about 1.22.
    plainFloat("GunElevation", &T::GetGunElevation, &T::SetGunElevation);
    plainFloat("GunDepression", &T::GetGunDepression, &T::SetGunDepression);
    // Set through SetMaxSpeed, which also renews InvMaxSpeed; MoveTank and the engine volume would
    // otherwise scale by the old top speed.
    plainFloat("MaxSpeed", &T::GetMaxSpeed, &T::SetMaxSpeed);
    plainFloat("HullTurnSpeed", &T::GetHullTurnSpeed, &T::SetHullTurnSpeed);
    plainFloat("Acceleration", &T::GetAcceleration, &T::SetAcceleration);
    plainFloat("Decceleration", &T::GetDecceleration, &T::SetDecceleration);
    plainFloat("LurchForce", &T::GetLurchForce, &T::SetLurchForce);
    plainFloat("LurchLimit", &T::GetLurchLimit, &T::SetLurchLimit);
    plainFloat("TiltForce", &T::GetTiltForce, &T::SetTiltForce);
    plainFloat("TiltLimit", &T::GetTiltLimit, &T::SetTiltLimit);
    plainFloat("GunCD", &T::GetGunCD, &T::SetGunCD);
    AddField(MakeFieldDescriptor<T>("Projectile", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetProjectile, &T::SetProjectile));
    text("GatlingGOName", &T::GetGatlingGOName, &T::SetGatlingGOName);
    text("DamageGOName", &T::GetDamageGOName, &T::SetDamageGOName);
    text("MovingGOName", &T::GetMovingGOName, &T::SetMovingGOName);
    plainFloat("AimDistance", &T::GetAimDistance, &T::SetAimDistance);
}
