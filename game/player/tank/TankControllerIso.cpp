/*
 * Drives a tank relative to the camera, turns its turret to the point under the mouse and counts
 * its health in single points, each with an image of its own. Update moves and aims first, then
 * refreshes the matrices so that the shell leaves from the turned barrel. Collisions either push
 * the tank or become hits; a hit costs a mounted weapon if there is one, else a health point, and
 * opens a spell in which further hits are ignored. Init subscribes to level events, one of which
 * clears the combat effects, and OnDestroy must end that subscription.
 */
#include "game/player/tank/TankControllerIso.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/collision/RayTests.h"
#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/input/Input.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/platform/system/Random.h"
#include "game/rules/BasicRocket.h"
#include "game/rules/PlayerEvents.h"
#include "game/player/weapons/ShieldAnimation.h"
#include "game/player/tank/TankCommon.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/rules/LevelEvent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

REGISTER_COMPONENT(TankControllerIso);

namespace
{
using namespace tank;
constexpr float FlashTime = 0.1f;
constexpr int32_t WallLayer = 0;
// From the hull's middle, at its half height, to beyond its longest half side.
constexpr float HullHeight = 0.9f;
constexpr float HullReach = 2.6f;
constexpr uint32_t WeaponMountTypeId = HashName(std::string_view("TankWeapPickUp"));

void Missing(const char* what)
{
    std::printf("TankControllerIso: no %s; the tank goes on without it\n", what);
}
} // namespace

void TankControllerIso::Init()
{
    BuildHud();
    FindTree();
    // The callback cell holds a pointer to this component, so it must not outlive it; OnDestroy
    // takes it down. The subscription covers level start events in general, and OnLevelEvent picks
    // out its own by name.
    Subscription.Reset(MakeCallbackCell<TankControllerIso>(this, &TankControllerIso::OnLevelEvent));
    Subscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_START));
}

void TankControllerIso::BuildHud()
{
    GUIManager& gui = Engine::Instance()->GUI;
    Cursor = NewImage("UI_Cursor_Anim.png", {51.2f, 51.2f}, {0.0f, 0.0f}, 128);
    Cursor->SetSpriteSheet(20, 5, 4);
    Cursor->Column = 0;
    Cursor->Row = 3;
    Cursor->FrameTime = 0.05f;
    Cursor->SpriteMode = SpriteMode::Loop;
    gui.PushCursor(Cursor, 0.0f, 0.0f);

    // Without this object both handles stay empty. The code that uses them tests for that: no
    // mounted weapons fire, each hit costs a health point, and the panel is not updated.
    if (const GameObject* emplacement = FindGameObject("GunEmplacSys"))
    {
        WeaponMount = CompHandle<CustomComponent>(emplacement->GetComponent(WeaponMountTypeId));
        CursorPanel = CompHandle<CustomComponent>(emplacement->GetComponent(UI_CursorExtendedUI::ClassTypeId));
    }
    else
        Missing("GunEmplacSys");

    HealthFrame = NewImage("UI_HealthBar.png", {233.0f, 45.0f}, {165.0f, 73.0f}, 1);
    HealthPoints.clear();
    const Vec2 pointSize{54.0f, 25.0f};
    // One image per point of the health loaded from the scene, from left to right: the first three
    // are centred at x 140, 194 and 248. LoseHealthPoint relies on index i standing for point i +
    // 1.
    for (int32_t i = 0; i < TankHealth; ++i)
        HealthPoints.push_back(NewImage("UI_HealthBar_Point.png", pointSize,
                                        {140.0f + static_cast<float>(i) * pointSize.x, 50.0f + 0.65f * pointSize.y},
                                        2));
    Overlay.Build();
}

void TankControllerIso::FindTree()
{
    // The hull and its pivot are not driven here; their absence goes unreported.
    FindParts("TankControllerIso", GetOwner(), DamageGOName, false);
    const Transform* own = Own.Get();
    const Transform* shield = FindBelow(own, "InvulShieldAnim");
    Shield = CompHandle<CustomComponent>(shield && shield->GetOwner() ? shield->GetOwner()->Get<ShieldAnimation>()
                                                                      : nullptr);
    // Read after FindParts, which fills TurretObject; the two flashes are searched only below the
    // turret.
    const Transform* turret = TransformOf(TurretObject);
    static const char* const FlashNames[2] = {"muzzleflash1", "muzzleflash2"};
    for (int i = 0; i < 2; ++i)
    {
        const Transform* flash = FindBelow(turret, FlashNames[i]);
        MuzzleFlashes[i] =
            CompHandle<Renderer>(flash && flash->GetOwner() ? flash->GetOwner()->GetRenderer() : nullptr);
    }
}

void TankControllerIso::Update(float dt)
{
    // Grows without a limit and is compared with InvulInterval in TakeHit, which sets it back to
    // 0.
    InvulTimer += dt;
    Move(dt);
    Aim();
    // Must come after Aim and before Fire, since the muzzle's world position depends on the
    // turret's new rotation.
    RefreshWorld();
    Fire(dt);
    Overlay.Step(dt);
    AlignToGround();
    DebugKeys();
}

void TankControllerIso::DebugKeys()
{
    if (!Input::IsKeyDown(KeyLeftCtrl))
        return;
    // Returning here means that G wins when both keys go down in the same frame.
    if (Input::WasKeyPressed(KeyG))
    {
        GodMode = !GodMode;
        return;
    }
    if (Input::WasKeyPressed(KeyH))
        DamageFactor = DamageFactor == 1.0f ? 100.0f : 1.0f;
}

// With no usable direction it returns before touching anything, so the body keeps its last
// velocity. Otherwise the velocity is written on both branches, which is what makes the tank slow
// down visibly once the keys are released.
void TankControllerIso::Move(float dt)
{
    const Transform* own = Own.Get();
    const Transform* camera = TransformOf(CameraObject);
    Vec3 d;
    if (!own || !camera || !CameraRelativeInput(*own, *camera, d))
        return;
    RigidBody* body = Body.Get();
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
    {
        // The drag applies only without input; while a key is held nothing here lowers the speed.
        Speed = TowardZero(Speed, Decceleration * dt);
        if (body)
            body->AngularVelocity = Vec3();
    }
    else
    {
        DispatchPlayerEvent(PLAYER_MOVE);
        float dot1 = 0.0f;
        const float yawRate = TurnRate(d, camera->Rotation, HullTurnSpeed, dt, dot1);
        if (std::fabs(Speed) < MaxSpeed)
        {
            // With an Acceleration of 2, a MaxSpeed of 30 and a frame of 1/60 s, a dot1 of 0 gives
            // a gain of 1 per frame and a dot1 of 1 or -1 gives none.
            Speed += (1.0f - std::fabs(dot1)) * Acceleration * dt * MaxSpeed;
            // The gain scales with the frame time and MaxSpeed, so unclamped the top speed would
            // depend on the frame rate (anywhere from MaxSpeed up to more than twice it).
            if (Speed > MaxSpeed)
                Speed = MaxSpeed;
        }
        if (body)
            body->AngularVelocity = Vec3{0.0f, yawRate, 0.0f};
    }
    // Forward is minus z, hence the sign.
    if (body)
        body->Velocity = Vec3{0.0f, 0.0f, -Speed};
}

// Cuts the mouse ray with the horizontal plane at the turret's height and turns the turret to that
// point in one step, without a turning rate.
void TankControllerIso::Aim()
{
    Transform* turret = TransformOf(TurretObject);
    if (!turret)
        return;
    const Matrix4 world = turret->World;
    // MouseRaySource, when set, takes the place of the ray from the collision system.
    const Ray ray = MouseRaySource ? MouseRaySource() : Engine::Instance()->Collisions.ComputeMouseRay();
    // A ray that does not come down onto the turret's plane (parallel to it, above the horizon,
    // or a cursor far outside the window) has no aim point; an infinite or backward one would
    // turn the turret wild and, once NaN, for good.
    if (!(ray.Direction.y < -1e-4f))
        return;
    // The distance along the ray to the plane. From a height of 21 to a turret at 1 with a
    // direction y of -0.8 it is 20 / 0.8 = 25. The negated test that follows also rejects NaN.
    const float t = -(ray.Origin.y - Matrix4GetTranslation(world).y) / ray.Direction.y;
    if (!(t > 0.0f) || !std::isfinite(t))
        return;
    const Vec3 p = ray.Origin + ray.Direction * t;
    Matrix4 inverse;
    if (!Matrix4Inverse(world, inverse))
        return;
    const Vec3 l = Matrix4TransformPoint(inverse, p);
    // A point on the turret's own axis gives no heading, so the present one is kept.
    if (l.x * l.x + l.z * l.z < MinLength * MinLength)
        return;
    // The angle is measured from the turret's present heading, so it is added rather than set. A
    // point straight ahead, at minus z, gives 0; one at minus x gives a quarter turn.
    turret->RotateRadians(0.0f, std::atan2(-l.x, -l.z), 0.0f);
}

void TankControllerIso::SetFlashesShown(bool shown)
{
    for (const CompHandle<Renderer>& flash : MuzzleFlashes)
        if (Renderer* renderer = flash.Get())
            renderer->Active = shown ? 1 : 0;
}

// The two flashes are switched together, so the first answers for both.
bool TankControllerIso::FlashShown() const
{
    const Renderer* first = MuzzleFlashes[0].Get();
    return first && first->Active;
}

void TankControllerIso::Fire(float dt)
{
    if (GunTimer < GunCD)
        GunTimer += dt;
    FlashTimer += dt;
    // Done before the early returns, so the flash goes out even when the button is up or firing is
    // disabled. A shot later in the same frame lights it again.
    if (FlashTimer > FlashTime && FlashShown())
        SetFlashesShown(false);
    if (!FiringEnabled || !Input::IsButtonDown(0))
        return;
    // Called every frame while the button is held, ahead of the main gun's timer: GunCD does not
    // hold back the mounted weapons.
    if (auto* mount = static_cast<TankWeapPickUp*>(WeaponMount.Get()))
        mount->FireAll();
    if (GunTimer < GunCD)
        return;
    GunTimer = 0.0f;
    FlashTimer = 0.0f;
    GameObject* shell = FireShell(Projectile, MuzzlePoint.Get(), TransformOf(GunObject));
    SetFlashesShown(true);
    // FireShell may return null or a shell without a Transform; neither is given the damage
    // factor.
    if (BasicRocket* rocket = shell && shell->GetTransform() ? shell->Get<BasicRocket>() : nullptr)
        rocket->DamageFactor = DamageFactor;
}

// A hit has no size: whatever struck the tank, it costs one weapon or one point. The health test
// keeps a dead tank from dying again.
void TankControllerIso::TakeHit()
{
    if (InvulTimer < InvulInterval || GodMode || TankHealth <= 0)
        return;
    QueueLevelEvent(LEVEL_EVENT_UPDATE, OnHit);
    if (auto* shield = static_cast<ShieldAnimation*>(Shield.Get()))
        shield->Play();
    // Restarted whichever way the hit is paid for. With an InvulInterval of 1, a contact lasting
    // 2.5 s costs three hits, at about 0, 1 and 2 s.
    InvulTimer = 0.0f;
    // A held weapon is given up in place of a health point.
    auto* mount = static_cast<TankWeapPickUp*>(WeaponMount.Get());
    if (!mount || !mount->DestroyRandomWeapon())
        LoseHealthPoint();
    if (auto* shake = static_cast<CameraShake*>(Shake.Get()))
        shake->Start(-1.0f);
    Overlay.Flash();
    CheckDeath();
}

void TankControllerIso::LoseHealthPoint()
{
    if (auto* panel = static_cast<UI_CursorExtendedUI*>(CursorPanel.Get()))
    {
        // The panel keeps its own count, lowered in step with the health but not below 0, and is
        // told to redraw.
        panel->HealthBlips = std::max(0, panel->HealthBlips - 1);
        panel->NeedsRefresh = true;
    }
    // Lowered first so that the new health is the index of the point just lost: from 3 to 2 it
    // hides HealthPoints[2], the rightmost one still shown.
    TankHealth -= 1;
    // A scene or script may have raised the health past the points built at start.
    if (TankHealth >= 0 && TankHealth < static_cast<int32_t>(HealthPoints.size()))
        HealthPoints[TankHealth]->Active = false;
    const int clip = platform::GameRand() % 3;
    if (Audio* audio = DamageAudio.Get())
        audio->PlayOneShot(clip == 0 ? AudioClipDamaged1 : clip == 1 ? AudioClipDamaged2 : AudioClipDamaged3);
}

void TankControllerIso::CheckDeath()
{
    DieWithoutHealth(TankHealth);
}

// Shoves the tank directly away from the other collider's centre. Unlike PushOut it leaves the
// speed and the velocity alone, so the tank can go on driving.
void TankControllerIso::PushAway(Collision3D* other)
{
    Transform* own = Own.Get();
    Matrix4 inverse;
    if (!other || !own || !Matrix4Inverse(own->World, inverse))
        return;
    Vec3 n;
    if (!HorizontalDirection(Matrix4TransformPoint(inverse, Matrix4GetTranslation(other->GetWorldMatrix())), n))
        return;
    // Collision callbacks get no frame time, so the global one is used. At 1/60 s the step is
    // about 0.33 units.
    const float step = 20.0f * FrameTimer::DeltaTime;
    // An enemy pressing the tank against a wall would shove it through at this speed (the wall
    // pushes back at one unit a second): no shove towards a wall within the hull's reach.
    Vec3 away;
    // The shove is known in the tank's frame but the ray needs a world direction: the transformed
    // point minus the tank's position gives it, flattened to the horizontal.
    if (HorizontalDirection(Matrix4TransformPoint(own->World, Vec3(-n.x, 0.0f, -n.z)) - own->GetWorldPosition(), away))
    {
        // Goes in as the longest distance of interest and is tested afterwards as the distance of
        // the hit. With a step of 0.33 the limit is 2.93, so a wall at 2.5 cancels the shove.
        float wall = HullReach + step;
        if (Engine::Instance()->Collisions.Raycast(
                WallLayer, Ray{own->GetWorldPosition() + Vec3(0.0f, HullHeight, 0.0f), away}, wall) &&
            wall < HullReach + step)
            return;
    }
    own->TranslateLocal(-n.x * step, 0.0f, -n.z * step);
}

void TankControllerIso::PushOut(Collision3D* other)
{
    // The result is not needed: PushOutOf has already cleared the speed and velocity, and Move
    // sets the turning anew.
    PushOutOf(GetOwner(), other, Speed);
}

void TankControllerIso::OnLevelEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name || *name != "CineMgrPlay")
        return;
    // Makes the gun ready at once for the next press of the button, however recently it fired.
    GunTimer = GunCD;
    SetFlashesShown(false);
    if (auto* shield = static_cast<ShieldAnimation*>(Shield.Get()))
        shield->Stop();
    if (Overlay.Showing)
        Overlay.Hide();
}

void TankControllerIso::OnCollisionEnter(Collision3D* other)
{
    Contact(other, true);
}

void TankControllerIso::OnCollisionStay(Collision3D* other)
{
    Contact(other, false);
}

void TankControllerIso::Contact(Collision3D* other, bool entering)
{
    if (!other)
        return;
    switch (other->MaskLayer)
    {
    case 0:
        PushOut(other);
        break;
    case 1:
    case 12:
        PushAway(other);
        break;
    case 2:
        if (entering)
            TakeHit();
        break;
    case 5:
        // Reached from both callbacks; InvulInterval is what keeps a lasting contact from taking a
        // point on every one.
        TakeHit();
        break;
    default:
        break;
    }
}

void TankControllerIso::OnDestroy()
{
    // Unsubscribed before the cell is dropped, the reverse of Init. An event arriving later would
    // otherwise call into a destroyed component.
    Subscription.Unsubscribe();
    Subscription.Reset(nullptr);
}

void TankControllerIso::BuildFields()
{
    using T = TankControllerIso;
    using namespace FieldText;
    auto plainFloat = [](const char* name, float (T::*get)() const, void (T::*set)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
    auto plainInt = [](const char* name, int32_t (T::*get)() const, void (T::*set)(int32_t))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>, get, set)); };
    auto clip = [](const char* name, const AudioClip& (T::*get)() const, void (T::*set)(const AudioClip&))
    {
        AddField(MakeFieldDescriptor<T>(name, FieldKind::AudioClip, &AudioClipToText<T>, &AudioClipRefFromText<T>, get,
                                        set));
    };
    // BuildHud makes one image per point of this value, so it has to be loaded before Init runs.
    plainInt("TankHealth", &T::GetTankHealth, &T::SetTankHealth);
    plainInt("TankMaxHealth", &T::GetTankMaxHealth, &T::SetTankMaxHealth);
    plainInt("HealOnPowerUp", &T::GetHealOnPowerUp, &T::SetHealOnPowerUp);
    plainFloat("TurretTraverseSpeed", &T::GetTurretTraverseSpeed, &T::SetTurretTraverseSpeed);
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
    AddField(MakeFieldDescriptor<T>("DamageGOName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetDamageGOName, &T::SetDamageGOName));
    clip("AudioClipDamaged1", &T::GetAudioClipDamaged1, &T::SetAudioClipDamaged1);
    clip("AudioClipDamaged2", &T::GetAudioClipDamaged2, &T::SetAudioClipDamaged2);
    clip("AudioClipDamaged3", &T::GetAudioClipDamaged3, &T::SetAudioClipDamaged3);
    plainFloat("InvulInterval", &T::GetInvulInterval, &T::SetInvulInterval);
    // The name TakeHit queues as a level update event for each hit that counts.
    AddField(MakeFieldDescriptor<T>("OnHit", FieldKind::Plain, &StringToText<T>, &StringFromText<T>, &T::GetOnHit,
                                    &T::SetOnHit));
}
