/*
 * Drives the boss as a state machine: SetState stores the state and lets an Enter method prepare
 * it and choose the handler in Current, which Update calls each frame until the handler itself
 * asks for the next state. Init resolves the parts into handles once, and the accessors turn these
 * back into typed pointers that may be null, so callers test them. The ground states share two
 * attack timers and the four aims, which a state that switches them off must leave switched on
 * again before the fight resumes. Health is looked at in two places: EngageHandler for the pods,
 * Update for death.
 */
#include "game/enemies/boss/Enemy_Roenin_Main.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/boss/BossParts.h"
#include "game/enemies/boss/Enemy_Roenin_Gun.h"
#include "game/enemies/boss/Enemy_Roenin_Laser.h"
#include "game/enemies/boss/Enemy_Roenin_Rocketpod.h"
#include "game/enemies/boss/Enemy_Roenin_ScriptedData.h"
#include "game/enemies/medbot/Enemy_Special_MedBot.h"
#include "game/player/tank/TankDestruction.h"
#include "game/presentation/LockOntoTarget.h"
#include "game/rules/LevelEvent.h"

REGISTER_COMPONENT(Enemy_Roenin_Main);

namespace
{
// A null transform, a missing owner or a missing component all give an empty handle, so Init can
// chain lookups without testing each step.
template <typename T> CompHandle<CustomComponent> ComponentOn(const Transform* t)
{
    const GameObject* object = t ? t->GetOwner() : nullptr;
    return CompHandle<CustomComponent>(object ? object->Get<T>() : nullptr);
}

template <typename T> CompHandle<CustomComponent> ComponentBelow(const Transform* start, const char* name)
{
    return ComponentOn<T>(BossParts::Below(start, name));
}

GameObjectHandle ObjectBelow(const Transform* start, const char* name)
{
    const Transform* t = BossParts::Below(start, name);
    return GameObjectHandle(t ? t->GetOwner() : nullptr);
}

// An object waiting to be destroyed already counts as gone, although its handle may still resolve.
bool Present(const CompHandle<CustomComponent>& handle)
{
    const CustomComponent* c = handle.Get();
    const GameObject* owner = c ? c->GetOwner() : nullptr;
    return owner && !owner->DestroyPending;
}
} // namespace

// The handle stores only the base type. The cast holds because Init fills Health from
// Get<GenericHealth>; the accessors below rest on the same pairing of handle and type.
GenericHealth* Enemy_Roenin_Main::HealthComponent() const
{
    return static_cast<GenericHealth*>(Health.Get());
}
LockOntoTarget* Enemy_Roenin_Main::Aim(const CompHandle<CustomComponent>& aim) const
{
    return static_cast<LockOntoTarget*>(aim.Get());
}
Enemy_Roenin_Gun* Enemy_Roenin_Main::Gun(const CompHandle<CustomComponent>& gun) const
{
    return static_cast<Enemy_Roenin_Gun*>(gun.Get());
}
// Unlike the other accessors this one goes through Present, so a pod destroyed earlier in the same
// frame can neither fire nor be lost a second time.
Enemy_Roenin_Rocketpod* Enemy_Roenin_Main::Pod(const CompHandle<CustomComponent>& pod) const
{
    return Present(pod) ? static_cast<Enemy_Roenin_Rocketpod*>(pod.Get()) : nullptr;
}
Enemy_Roenin_ScriptedData* Enemy_Roenin_Main::Arena() const
{
    return static_cast<Enemy_Roenin_ScriptedData*>(ArenaData.Get());
}
Enemy_Roenin_Laser* Enemy_Roenin_Main::LaserComponent() const
{
    return static_cast<Enemy_Roenin_Laser*>(Laser.Get());
}

void Enemy_Roenin_Main::Init()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    UpperBody = BossParts::TransformBelow(own, "Roenin_UpperBody_Pivot");
    LeftShoulder = BossParts::TransformBelow(own, "Roenin_Shoulder_Left");
    RightShoulder = BossParts::TransformBelow(own, "Roenin_Shoulder_Right");
    LowerBody = BossParts::TransformBelow(own, "Roenin_LowerBody_Pivot");
    // Both guns carry the same name, so each is searched for below its own shoulder's "Pivot"; a
    // search from the root could not tell left from right.
    LeftGunTransform = BossParts::TransformBelow(BossParts::Below(LeftShoulder.Get(), "Pivot"), "Roenin_Gun");
    RightGunTransform = BossParts::TransformBelow(BossParts::Below(RightShoulder.Get(), "Pivot"), "Roenin_Gun");
    SweepCue = BossParts::RendererBelow(own, "Roenin_Cue_BulletSweep");
    LaserCue = BossParts::RendererBelow(own, "Roenin_Cue_Laser");
    UpperAim = ComponentOn<LockOntoTarget>(UpperBody.Get());
    LeftShoulderAim = ComponentOn<LockOntoTarget>(LeftShoulder.Get());
    RightShoulderAim = ComponentOn<LockOntoTarget>(RightShoulder.Get());
    LowerAim = ComponentOn<LockOntoTarget>(LowerBody.Get());
    Player = FindGameObjectHandle("TankPlayer");
    for (const CompHandle<CustomComponent>* aim : {&UpperAim, &LeftShoulderAim, &RightShoulderAim, &LowerAim})
        if (LockOntoTarget* lock = Aim(*aim))
            lock->SetTarget(Player);
    // The shoulder guns aim above the tank's centre.
    for (const CompHandle<CustomComponent>* aim : {&LeftShoulderAim, &RightShoulderAim})
        if (LockOntoTarget* lock = Aim(*aim))
            lock->Offset.y += 5.0f;
    // Taken while the aim still has its scene value, before any state has scaled it.
    if (const LockOntoTarget* upper = Aim(UpperAim))
        UpperTurnSpeed = upper->TurnSpeedYAxis;

    LeftGun = ComponentOn<Enemy_Roenin_Gun>(LeftGunTransform.Get());
    RightGun = ComponentOn<Enemy_Roenin_Gun>(RightGunTransform.Get());
    const Transform* upper = UpperBody.Get();
    LeftPod = ComponentBelow<Enemy_Roenin_Rocketpod>(upper, "Roenin_Rocketpod_Left");
    RightPod = ComponentBelow<Enemy_Roenin_Rocketpod>(upper, "Roenin_Rocketpod_Right");
    LeftPodModel = ObjectBelow(upper, "Roenin_PodModel_Left");
    RightPodModel = ObjectBelow(upper, "Roenin_PodModel_Right");

    // The health found here counts as 100 %: it is the base of the pod thresholds and the ceiling
    // for healing. With 200 at Init, the right pod goes at 150 and the left one at 100.
    Health = CompHandle<CustomComponent>(owner ? owner->Get<GenericHealth>() : nullptr);
    if (const GenericHealth* health = HealthComponent())
        MaxHealth = health->Health;

    const GameObject* arena = FindGameObject("Enemy_Roenin_BossScriptedData");
    ArenaData = CompHandle<CustomComponent>(arena ? arena->Get<Enemy_Roenin_ScriptedData>() : nullptr);
    Laser = ComponentBelow<Enemy_Roenin_Laser>(upper, "Roenin_LaserProj");
    ChargeSphere = BossParts::TransformBelow(upper, "LaserChargeSphere");
    ChargeEffect = BossParts::ParticlesBelow(upper, "LaserChargePE");
    AmbientEffect = BossParts::ParticlesBelow(upper, "LaserAmbientPE");
    Destruction = CompHandle<CustomComponent>(owner ? owner->Get<TankDestruction>() : nullptr);

    // Needs the aims resolved above, since entering Intro switches them off. It also runs before
    // the sound lookups below, which is why the Intro case finds FlyingSound for itself and the
    // lookup here is skipped when that worked.
    SetState(static_cast<int32_t>(BossState::Intro));

    TurnSound = BossParts::AudioBelow(own, BossTurnObj);
    PowerDownSound = BossParts::AudioBelow(own, BossPwrDownObj);
    if (!FlyingSound.Get())
        FlyingSound = BossParts::AudioBelow(own, BossFlyingObj);
    DeathSound = BossParts::AudioBelow(own, BossDeathObj);
    ChargeLaserSound = BossParts::AudioBelow(own, BossChargeLazerObj);
}

void Enemy_Roenin_Main::Update(float dt)
{
    // IntroDone and Dead have no handler, so the health check below is not reached in them either.
    // This keeps a dead boss from entering Dead again every frame.
    if (!Current)
        return;
    (this->*Current)(dt);
    // Checked after the handler, so death overrides whatever state the handler has just chosen.
    // While the laser sequence diverts the request, State is not yet Dead and the request is
    // repeated on the next update.
    const GenericHealth* health = HealthComponent();
    if (health && health->Health <= 0.0f && State != BossState::Dead)
        SetState(static_cast<int32_t>(BossState::Dead));
}

void Enemy_Roenin_Main::OnCollisionEnter(Collision3D* other)
{
    // The layer alone is not enough: an object on it without the drone component is ignored and
    // stays in the scene.
    if (!other || other->MaskLayer != MedBotLayer)
        return;
    GameObject* drone = other->GetOwner();
    const Enemy_Special_MedBot* medBot = drone ? drone->Get<Enemy_Special_MedBot>() : nullptr;
    if (!medBot)
        return;
    // A boss already dead is not brought back to health; the drone still goes.
    GenericHealth* health = HealthComponent();
    if (health && State != BossState::Dead)
    {
        // Clamped to the range from 0 to MaxHealth: with a maximum of 200, health 190 and a
        // HealAmt of 30 the boss ends at 200. Healing past a threshold does not bring a lost pod
        // back.
        const float sum = health->Health + medBot->HealAmt;
        health->Health = sum >= MaxHealth ? MaxHealth : (sum <= 0.0f ? 0.0f : sum);
    }
    BossParts::DestroyObject(drone);
}

void Enemy_Roenin_Main::SetState(int32_t state)
{
    BossState s = static_cast<BossState>(state);
    // The laser has to be wound down before the boss dies. From LaserCharge, repeated death
    // requests lead to LaserFire, LaserStop, PowerDown and then Dead; from PowerUp they lead to
    // PowerDown and then Dead. Every other state goes to Dead directly.
    if (s == BossState::Dead)
        switch (State)
        {
        case BossState::LaserCharge: s = BossState::LaserFire; break;
        case BossState::LaserFire: s = BossState::LaserStop; break;
        case BossState::LaserStop: s = BossState::PowerDown; break;
        case BossState::PowerUp: s = BossState::PowerDown; break;
        default: break;
        }
    State = s;
    // Cleared before the Enter method runs, so a state that sets no handler stays idle instead of
    // running the previous state's one.
    Current = nullptr;
    if (state < 0 || static_cast<int32_t>(s) > static_cast<int32_t>(BossState::IntroDone))
        return;
    // Dead and IntroDone are numbered above FlyUp and must be picked out before the comparison
    // below, which splits the rest by enum order: 0 to 5 are ground states, 6 to 15 flight states.
    // Renumbering the enum would break this.
    if (s == BossState::Dead)
        EnterDead();
    else if (s == BossState::IntroDone)
        return;
    else if (static_cast<int32_t>(s) < static_cast<int32_t>(BossState::FlyUp))
        EnterGroundState(s);
    else
        EnterFlightState(s);
}

void Enemy_Roenin_Main::EnterGroundState(BossState s)
{
    switch (s)
    {
    case BossState::Intro:
        if (!FlyingSound.Get())
        {
            const GameObject* owner = GetOwner();
            FlyingSound = BossParts::AudioBelow(owner ? owner->GetTransform() : nullptr, BossFlyingObj);
        }
        BossParts::Play(FlyingSound);
        Current = &Enemy_Roenin_Main::IntroHandler;
        SetAimingActive(false);
        VerticalSpeed = 0.0f;
        break;
    // Neither timer is reset here, so the wait for rockets carries on across the volleys in
    // between.
    case BossState::Engage:
        Current = &Enemy_Roenin_Main::EngageHandler;
        break;
    case BossState::HEShells:
        Current = &Enemy_Roenin_Main::HEShellsHandler;
        // The exact zero also tells HEShellsHandler that its first call is due.
        VolleyTimer = 0.0f;
        break;
    case BossState::RocketSalvo:
        Current = &Enemy_Roenin_Main::RocketSalvoHandler;
        // From here the rocket timer measures the length of the salvo instead of the wait for it.
        RocketTimer = 0.0f;
        SetAimingActive(false);
        for (const CompHandle<CustomComponent>* pod : {&LeftPod, &RightPod})
            if (Enemy_Roenin_Rocketpod* p = Pod(*pod))
                p->StartSalvo();
        break;
    case BossState::Flinch:
        Current = &Enemy_Roenin_Main::FlinchHandler;
        FlinchAngle = 0.0f;
        SetAimingActive(false);
        break;
    case BossState::FlinchRecover:
        Current = &Enemy_Roenin_Main::FlinchRecoverHandler;
        break;
    default:
        break;
    }
}

// Sets no handler, so the boss does nothing more by itself. The fading of the laser after its Stop
// is carried on by the laser's own Update.
void Enemy_Roenin_Main::EnterDead()
{
    BossParts::Play(DeathSound);
    BossParts::Show(SweepCue, false);
    BossParts::Show(LaserCue, false);
    for (const CompHandle<CustomComponent>* gun : {&LeftGun, &RightGun})
        if (Enemy_Roenin_Gun* g = Gun(*gun))
            g->Stop();
    if (Enemy_Roenin_Laser* laser = LaserComponent())
        laser->Stop();
    SetAimingActive(false);
    if (auto* destruction = static_cast<TankDestruction*>(Destruction.Get()))
        destruction->Begin();
    for (const CompHandle<ParticleSystem>* effect : {&ChargeEffect, &AmbientEffect})
        if (ParticleSystem* p = effect->Get())
            p->SetActive(false);
    QueueLevelEvent(LEVEL_EVENT_END, BossDeadEventId);
}

void Enemy_Roenin_Main::SetAimingActive(bool active)
{
    const CompHandle<CustomComponent>* order[] = {&LeftShoulderAim, &RightShoulderAim, &UpperAim, &LowerAim};
    // The lock state is cleared while switching off, so no aim goes inactive still marked as
    // locked on or with hold time saved up.
    if (!active)
        for (const CompHandle<CustomComponent>* aim : order)
            if (LockOntoTarget* lock = Aim(*aim))
            {
                lock->LockHoldTime = 0.0f;
                lock->IsLockedOn = false;
            }
    for (const CompHandle<CustomComponent>* aim : order)
        if (LockOntoTarget* lock = Aim(*aim))
            lock->SetActive(active);
}

void Enemy_Roenin_Main::IntroHandler(float dt)
{
    Transform* own = Own.Get();
    if (!own)
        return;
    // The step is along the local y axis but the end is tested in world space. At the default
    // speed of 10, a start at y = -50 takes 5 seconds.
    own->TranslateLocal(0.0f, IntroSpeed * dt, 0.0f);
    const Vec3 p = own->GetWorldPosition();
    if (p.y >= 0.0f)
    {
        // Removes the overshoot of the last step, so the boss stands at exactly 0 whatever the
        // frame rate.
        own->SetWorldPosition(Vec3{p.x, 0.0f, p.z});
        SetState(static_cast<int32_t>(BossState::IntroDone));
    }
}

// With the default waits of 5 and 12 seconds, a volley comes after 5 and after 10 seconds of
// Engage, then a salvo at 12. Time spent in HEShells does not count towards the rockets, as that
// handler advances only the volley timer.
void Enemy_Roenin_Main::EngageHandler(float dt)
{
    VolleyTimer += dt;
    RocketTimer += dt;
    if (CheckHealthPhases())
    {
        SetState(static_cast<int32_t>(BossState::FlyUp));
        return;
    }
    // A pod just lost makes the boss flinch; an attack started in the same frame would cut the
    // flinch short and leave the aims off until a later salvo or flinch ended.
    if (State == BossState::Flinch)
        return;
    // Rockets are tested before shells, so when both are due the volley is dropped: the end of the
    // salvo clears both timers. No salvo starts without the left pod, whose SalvoDuration sets the
    // length.
    if (RocketTimer >= RocketFireCD && Pod(LeftPod))
    {
        SetState(static_cast<int32_t>(BossState::RocketSalvo));
        return;
    }
    if (VolleyTimer >= HEShellFireCD)
        SetState(static_cast<int32_t>(BossState::HEShells));
}

// The left gun fires on the first call, the right one once ShellStagger has passed. With a dt of
// 0.1 that is the third call, at 0.3. A missing gun loses its shot but does not change the timing.
void Enemy_Roenin_Main::HEShellsHandler(float dt)
{
    if (VolleyTimer == 0.0f)
        if (Enemy_Roenin_Gun* gun = Gun(LeftGun))
            gun->SetState(static_cast<int32_t>(BossGunState::HEShot));
    VolleyTimer += dt;
    if (VolleyTimer >= ShellStagger)
    {
        VolleyTimer = 0.0f;
        if (Enemy_Roenin_Gun* gun = Gun(RightGun))
            gun->SetState(static_cast<int32_t>(BossGunState::HEShot));
        SetState(static_cast<int32_t>(BossState::Engage));
    }
}

void Enemy_Roenin_Main::RocketSalvoHandler(float dt)
{
    RocketTimer += dt;
    const Enemy_Roenin_Rocketpod* left = Pod(LeftPod);
    // Ends at once when the left pod is gone, since there is no duration left to wait for.
    if (!left || RocketTimer >= left->SalvoDuration)
    {
        RocketTimer = 0.0f;
        VolleyTimer = 0.0f;
        // Undoes the switch-off made on entering the salvo; Engage itself does not touch the aims.
        SetAimingActive(true);
        SetState(static_cast<int32_t>(BossState::Engage));
    }
}

// Tilts the upper body by small steps and keeps their sum in FlinchAngle. With FlinchSpeed 10 and
// a dt of 0.03 the sum runs 0.3, 0.6, 0.9, 1.2, and the correction of -0.2 puts the tilt at
// exactly 1 radian. The angle is counted without an upper body too, so the state still ends.
void Enemy_Roenin_Main::FlinchHandler(float dt)
{
    Transform* upper = UpperBody.Get();
    const float step = FlinchSpeed * dt;
    FlinchAngle += step;
    if (upper)
        upper->RotateRadians(step, 0.0f, 0.0f);
    if (FlinchAngle >= FlinchLimit)
    {
        if (upper)
            upper->RotateRadians(FlinchLimit - FlinchAngle, 0.0f, 0.0f);
        FlinchAngle = FlinchLimit;
        SetState(static_cast<int32_t>(BossState::FlinchRecover));
    }
}

void Enemy_Roenin_Main::FlinchRecoverHandler(float dt)
{
    Transform* upper = UpperBody.Get();
    const float step = FlinchRecoverSpeed * dt;
    FlinchAngle -= step;
    if (upper)
        upper->RotateRadians(-step, 0.0f, 0.0f);
    // The same correction at the other end: a sum of -0.2 is answered by a turn of +0.2. Without
    // it each flinch would leave the body slightly tilted.
    if (FlinchAngle <= 0.0f)
    {
        if (upper)
            upper->RotateRadians(-FlinchAngle, 0.0f, 0.0f);
        FlinchAngle = 0.0f;
        SetAimingActive(true);
        SetState(static_cast<int32_t>(BossState::Engage));
    }
}

bool Enemy_Roenin_Main::CheckHealthPhases()
{
    // Read before any pod is lost below, so the call that takes the left pod still returns false.
    // The flinch can then play out, and the next Engage update finds the pod gone and starts the
    // flight.
    const bool flightDue = !Pod(LeftPod);
    const GenericHealth* health = HealthComponent();
    if (!health)
        return flightDue;
    // The two thresholds are tested independently. A single hit from 80 % to 40 % costs both pods
    // in one call, queues both events and ends in one flinch.
    if (Pod(RightPod) && health->Health <= MaxHealth * 0.75f)
    {
        LosePod(RightPod, RightPodModel, BossPod1EventId);
        if (Enemy_Roenin_ScriptedData* arena = Arena())
            arena->StartSpawning();
        SetState(static_cast<int32_t>(BossState::Flinch));
    }
    if (Pod(LeftPod) && health->Health <= MaxHealth * 0.5f)
    {
        LosePod(LeftPod, LeftPodModel, BossPod2EventId);
        // Sets the number of sweeps for the flight phase that follows this loss.
        SweepsLeft = SweepsBefLaser;
        SetState(static_cast<int32_t>(BossState::Flinch));
    }
    return flightDue;
}

bool Enemy_Roenin_Main::LosePod(CompHandle<CustomComponent>& pod, GameObjectHandle& model, const std::string& eventName)
{
    Enemy_Roenin_Rocketpod* p = Pod(pod);
    if (!p)
        return false;
    GameObject* podObject = p->GetOwner();
    // The explosion takes its position from the pod, so it is placed before the pod is destroyed.
    // If no explosion can be created, the pod is lost all the same.
    if (GameObject* explosion = PrefabCache::InstantiateByHash(PodExplosion))
        if (const Transform* t = podObject ? podObject->GetTransform() : nullptr)
            BossParts::PlaceAt(explosion, t->GetWorldPosition());
    BossParts::DestroyObject(model.Get());
    BossParts::DestroyObject(podObject);
    // Empties the caller's member, as the handle is passed by reference. From then on Pod returns
    // null for it, which is how the other methods know the pod is lost.
    pod = CompHandle<CustomComponent>();
    QueueLevelEvent(LEVEL_EVENT_END, eventName);
    return true;
}

void Enemy_Roenin_Main::BuildFields()
{
    using namespace FieldText;
    using T = Enemy_Roenin_Main;
    auto number = [](const char* name, float (T::*get)() const, void (T::*set)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
    // Prefabs are held as 32-bit hashes, the form InstantiateByHash takes, and need their own
    // field kind and text conversion.
    auto prefab = [](const char* name, uint32_t (T::*get)() const, void (T::*set)(uint32_t))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>, get, set)); };
    number("HEShellFireCD", &T::GetHEShellFireCD, &T::SetHEShellFireCD);
    number("RocketFireCD", &T::GetRocketFireCD, &T::SetRocketFireCD);
    number("LaserChargeTime", &T::GetLaserChargeTime, &T::SetLaserChargeTime);
    // Written out in full because the helper for numbers accepts only float accessors.
    AddField(MakeFieldDescriptor<T>("SweepsBefLaser", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetSweepsBefLaser, &T::SetSweepsBefLaser));
    number("DepoweredTime", &T::GetDepoweredTime, &T::SetDepoweredTime);
    number("PoweringSpeed", &T::GetPoweringSpeed, &T::SetPoweringSpeed);
    prefab("MedBot", &T::GetMedBot, &T::SetMedBot);
    prefab("PodExplosion", &T::GetPodExplosion, &T::SetPodExplosion);
    number("FlinchSpeed", &T::GetFlinchSpeed, &T::SetFlinchSpeed);
    number("FlinchRecoverSpeed", &T::GetFlinchRecoverSpeed, &T::SetFlinchRecoverSpeed);
    number("SweepGunRotSpeed", &T::GetSweepGunRotSpeed, &T::SetSweepGunRotSpeed);
    // The sound names are used by Init for its lookups, so they must be set before it runs; the
    // event names are read only when their event is queued.
    AddTextField<&T::BossTurnObj>("BossTurnObj");
    AddTextField<&T::BossPwrDownObj>("BossPwrDownObj");
    AddTextField<&T::BossFlyingObj>("BossFlyingObj");
    AddTextField<&T::BossDeathObj>("BossDeathObj");
    AddTextField<&T::BossChargeLazerObj>("BossChargeLazerObj");
    AddTextField<&T::BossPod1EventId>("BossPod1EventId");
    AddTextField<&T::BossPod2EventId>("BossPod2EventId");
    AddTextField<&T::BossDeadEventId>("BossDeadEventId");
    // The accessors convert between seconds and speed: a value of 5 is stored as an IntroSpeed of
    // 50 / 5 = 10 and read back as 5.
    number("IntroFlyTime", &T::GetIntroFlyTime, &T::SetIntroFlyTime);
}
