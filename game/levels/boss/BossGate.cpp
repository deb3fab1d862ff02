/*
 * Runs the boss arena's entrance as a state machine that starts when the player's tank touches the
 * trigger and ends with the component switching itself off. Init looks up the arena's parts and
 * keeps them as handles; OnCollisionEnter sets the scene, and Update then moves through the first
 * shots on one shared Timer. The fourth shot has no time limit and waits for OnCam4Complete. The
 * flight back is planned when the introduction shot ends but flown after the fourth, and the
 * hand-back repeats until the boss has started or need not be waited for.
 */
#include "game/levels/boss/BossGate.h"

#include "engine/app/Engine.h"
#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Quaternion.h"
#include "engine/core/components/Registration.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "game/enemies/boss/Enemy_Roenin_Main.h"
#include "game/presentation/CameraShake.h"
#include "game/rules/CineMgr.h"
#include "game/rules/LevelEvent.h"

#include <cmath>

REGISTER_COMPONENT(BossGate);

namespace
{
constexpr const char* CameraNames[5] = {"Camera", "Camera1", "Camera2", "Camera3", "Camera4"};

// The component behind a handle while its slot still holds it.
template <typename T> T* Live(const CompHandle<T>& handle)
{
    T* component = handle.Get();
    return component && component->Alive ? component : nullptr;
}

void SwitchOn(const CompHandle<Camera>& handle, bool on)
{
    if (Camera* camera = Live(handle))
        camera->SetActive(on);
}

// The camera system takes only an active camera, so it is switched on first.
void MakeActiveCamera(const CompHandle<Camera>& handle)
{
    Camera* camera = Live(handle);
    if (!camera)
        return;
    camera->SetActive(true);
    if (CameraSystem* cameras = GetCameraSystem())
        cameras->SetActiveCamera(camera->Index);
}

void ShakeObjectOf(const CompHandle<Camera>& handle)
{
    const Camera* camera = Live(handle);
    GameObject* object = camera ? camera->GetOwner() : nullptr;
    if (CameraShake* shake = object ? object->Get<CameraShake>() : nullptr)
        shake->Start(-1.0f);
}

void SetObjectActive(GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}

// "TankPlayer" and the "GunEmplacSys" below it, in that order.
void SetPlayerActive(bool active)
{
    GameObject* tank = FindGameObject("TankPlayer");
    SetObjectActive(tank, active);
    Transform* tankTransform = tank ? tank->GetTransform() : nullptr;
    Transform* gun = tankTransform ? Engine::Instance()->Transforms.FindInSubtree(tankTransform, "GunEmplacSys") : nullptr;
    SetObjectActive(gun ? gun->GetOwner() : nullptr, active);
}

bool NameMatches(const EventType& event, const std::string& wanted)
{
    const std::string* name = LevelEventName(event);
    // An empty name would match every unnamed end event the spawners and generators raise.
    return name && !wanted.empty() && *name == wanted;
}
} // namespace

void BossGate::Init()
{
    GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    TransformSystem& transforms = Engine::Instance()->Transforms;
    auto child = [&](const char* name) -> GameObject*
    {
        Transform* found = own ? transforms.FindInSubtree(own, name) : nullptr;
        return found ? found->GetOwner() : nullptr;
    };

    GameObject* gate = child("Gate");
    GateCollider = CompHandle<Collision3D>(gate ? gate->GetCollision3D() : nullptr);
    OwnCollider = CompHandle<Collision3D>(owner ? owner->GetCollision3D() : nullptr);
    for (int32_t i = 0; i < 5; ++i)
    {
        GameObject* camera = child(CameraNames[i]);
        Cameras[i] = CompHandle<Camera>(camera ? camera->GetCamera() : nullptr);
        // The first camera is the one that flies back, so its transform is kept as well;
        // PlanFlight measures from it.
        if (i == 0)
        {
            CameraTransform = CompHandle<Transform>(camera ? camera->GetTransform() : nullptr);
            CameraShaker = CompHandle<CameraShake>(camera ? camera->Get<CameraShake>() : nullptr);
        }
    }
    GameObject* light = child("LightEffect");
    LightEffect = CompHandle<Renderer>(light ? light->GetRenderer() : nullptr);
    GameObject* particles = child("LightPE");
    LightPE = CompHandle<ParticleSystem>(particles ? particles->GetParticleSystem() : nullptr);
    GameObject* boss = FindGameObject("Enemy_Roenin");
    Boss = CompHandle<Enemy_Roenin_Main>(boss ? boss->Get<Enemy_Roenin_Main>() : nullptr);

    if (Renderer* renderer = Live(LightEffect))
        renderer->SetActive(false);
    if (ParticleSystem* emitter = Live(LightPE))
    {
        // The emitter's own rate has to be saved before it is overwritten, because
        // OnCollisionEnter puts it back to start the particles.
        SavedEmitRate = emitter->EmitRate;
        emitter->EmitRate = StoppedEmitRate;
    }

    Timer = 0.0f;
    State = BossGateState::Waiting;
    ControlReturned = false;
    FlightTravelled = 0.0f;

    // Both subscriptions get their callback here, but just the turret one starts listening; the
    // other is subscribed when the fourth shot begins. TurretReady is not reset, so a value set
    // through its field stands.
    TurretSubscription.Reset(MakeCallbackCell(this, &BossGate::OnTurretEvent));
    Cam4Subscription.Reset(MakeCallbackCell(this, &BossGate::OnCam4Complete));
    TurretSubscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
}

void BossGate::OnTurretEvent(const EventType& event)
{
    if (!NameMatches(event, TurretEventName))
        return;
    TurretSubscription.Unsubscribe();
    TurretReady = true;
}

void BossGate::OnCam4Complete(const EventType& event)
{
    if (State != BossGateState::Shot4 || !NameMatches(event, Cam4CompleteEvent))
        return;
    Cam4Subscription.Unsubscribe();
    MakeActiveCamera(Cameras[0]);
    SwitchOn(Cameras[4], false);
    State = BossGateState::FlyToPlayerCamera;
}

void BossGate::OnCollisionEnter(Collision3D* other)
{
    // Only the player tank opens the arena: a drop or a med-bot in the volume must not hide the
    // tank and start the fight.
    if (!other || other->MaskLayer != PlayerLayer)
        return;

    GameObject* playerCamera = FindGameObject("PlayerTankCam");
    PlayerCamera = CompHandle<Camera>(playerCamera ? playerCamera->GetCamera() : nullptr);
    PlayerCameraTransform = CompHandle<Transform>(playerCamera ? playerCamera->GetTransform() : nullptr);
    // PlanFlight spreads this pitch over the flight, so the arena camera turns by that angle on
    // its way to the player's camera.
    if (GameObject* pitchObject = FindGameObject("TankCamY"))
        PlayerPitch = QuaternionToEuler(pitchObject->GetTransform()->Rotation).x;

    // With this collider off, the tank cannot set off the sequence again.
    if (Collision3D* own = Live(OwnCollider))
        own->SetActive(false);
    if (Collision3D* gate = Live(GateCollider))
        gate->SetActive(true);
    State = BossGateState::IntroShot;
    Timer = 0.0f;

    MakeActiveCamera(Cameras[0]);
    if (CameraShake* shake = Live(CameraShaker))
        shake->Start(-1.0f);
    ShakeObjectOf(Cameras[1]);
    ShakeObjectOf(Cameras[2]);
    CineMgr::Instance().Play(BorderTime);

    if (Renderer* renderer = Live(LightEffect))
        renderer->SetActive(true);
    if (ParticleSystem* emitter = Live(LightPE))
        emitter->EmitRate = SavedEmitRate;

    // This moves the flight's target too: PlanFlight runs later and aims at the position the
    // camera has after this shift of -35 on its local z axis.
    if (Transform* cameraTransform = Live(PlayerCameraTransform))
        cameraTransform->TranslateLocal(0.0f, 0.0f, -35.0f);
    SetPlayerActive(false);
    SetObjectActive(FindGameObject("Enemy_Roenin"), true);
}

// The states run IntroShot, Shot1 to Shot4, FlyToPlayerCamera, HandBack, which is not the order of
// their numbers. With the default times of 2 seconds, Shot1 starts about 2 seconds after the
// entry, Shot2 at 4, Shot3 at 6 and Shot4 at 8, each a little late because a limit is tested once
// per frame.
void BossGate::Update(float dt)
{
    switch (State)
    {
    case BossGateState::Waiting:
    case BossGateState::Shot4:
        break;
    case BossGateState::IntroShot:
        Timer += dt;
        if (Timer >= BossAnimDuration)
        {
            PlanFlight();
            Timer = 0.0f;
            MakeActiveCamera(Cameras[1]);
            State = BossGateState::Shot1;
        }
        break;
    case BossGateState::Shot1:
        Timer += dt;
        if (Timer >= Cam1Time)
        {
            NextShot(2, 1, BossGateState::Shot2);
            if (ParticleSystem* emitter = Live(LightPE))
                emitter->EmitRate = StoppedEmitRate;
        }
        break;
    case BossGateState::Shot2:
        Timer += dt;
        // The fade runs during this shot alone, at 1 alpha per second. A light of alpha 1 is gone
        // after 1 second, so Cam2Time has to be at least that long for it to go out completely.
        FadeLight(dt);
        if (Timer >= Cam2Time)
            NextShot(3, 2, BossGateState::Shot3);
        break;
    case BossGateState::Shot3:
        Timer += dt;
        if (Timer >= Cam3Time)
        {
            NextShot(4, 3, BossGateState::Shot4);
            // NextShot has already set Shot4, without which OnCam4Complete ignores the event, and
            // listening starts before the start event is queued, so a quick answer is not missed.
            // The start event is of the same kind and reaches the callback too, so the two names
            // have to differ or the shot would end right away.
            Cam4Subscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
            QueueLevelEvent(LEVEL_EVENT_END, Cam4StartEvent);
        }
        break;
    case BossGateState::FlyToPlayerCamera:
        StepFlight(dt);
        break;
    case BossGateState::HandBack:
        Timer += dt;
        if (Timer >= BorderTime && HandBackControl())
            SetActive(false);
        break;
    }
}

// The new camera is made active before the old one goes off, so no moment is left without one;
// OnCam4Complete keeps the same order. Time past the limit is dropped, not carried into the next
// shot.
void BossGate::NextShot(int32_t on, int32_t off, BossGateState next)
{
    Timer = 0.0f;
    MakeActiveCamera(Cameras[on]);
    SwitchOn(Cameras[off], false);
    State = next;
}

void BossGate::FadeLight(float dt)
{
    Renderer* renderer = Live(LightEffect);
    if (!renderer)
        return;
    ::Color colour = renderer->GetColor();
    const float alpha = colour.a - LightFadeRate * dt;
    if (alpha <= 0.0f)
    {
        renderer->SetActive(false);
        return;
    }
    colour.a = alpha;
    renderer->SetColor(colour);
}

void BossGate::PlanFlight()
{
    FlightDirection = Vec3();
    FlightDistance = 0.0f;
    FlightTravelled = 0.0f;
    PitchRate = 0.0f;
    const Transform* from = Live(CameraTransform);
    const Transform* to = Live(PlayerCameraTransform);
    if (!from || !to)
        return;
    const Vec3 delta = to->GetWorldPosition() - from->GetWorldPosition();
    const float distance = Vec3Length(delta);
    // Cameras already together (or a broken matrix) give no direction: the flight ends at once.
    if (!(distance > 1e-4f) || !std::isfinite(distance))
        return;
    FlightDistance = distance;
    FlightDirection = delta / distance;
    PitchRate = CamAnimSpeed * PlayerPitch / distance;
}

// Moves the first camera one step along the planned line. A missing camera or target, or an empty
// plan, counts as arrival, so the hand-back still follows.
void BossGate::StepFlight(float dt)
{
    Transform* camera = Live(CameraTransform);
    const Transform* target = Live(PlayerCameraTransform);
    bool arrived = !camera || !target || FlightDistance <= 0.0f;
    if (!arrived)
    {
        const Vec3 step = FlightDirection * (CamAnimSpeed * dt);
        // The absolute value makes the covered distance grow for a negative speed as well, so the
        // flight still ends.
        FlightTravelled += std::fabs(CamAnimSpeed * dt);
        camera->Position = camera->IntoParentSpace(camera->GetWorldPosition() + step);
        camera->Dirty = 1;
        camera->RotateRadians(PitchRate * dt, 0.0f, 0.0f);
        // The gap is compared squared: the limit of 5 stands for about 2.24 units.
        const Vec3 gap = target->GetWorldPosition() - camera->GetWorldPosition();
        // A fast flight can step past the target, and the target may have moved off the line:
        // once the planned distance is covered the flight ends too. The arrival test reads last
        // frame's positions, so the camera lands on the player's camera rather than a step past.
        arrived = Vec3Dot(gap, gap) <= ArrivalDistanceSq || FlightTravelled >= FlightDistance;
        if (arrived)
        {
            camera->Position = camera->IntoParentSpace(target->GetWorldPosition());
            camera->Dirty = 1;
        }
    }
    if (!arrived)
        return;
    // The borders get BorderTime to leave, and the hand-back waits the same time from here before
    // it returns control.
    CineMgr::Instance().Stop(BorderTime);
    Timer = 0.0f;
    State = BossGateState::HandBack;
}

// False means that the boss is missing or in a state other than IntroDone; HandBackControl tells
// the cases apart.
bool BossGate::StartBossWhenUp()
{
    Enemy_Roenin_Main* boss = Live(Boss);
    if (!boss || boss->State != BossState::IntroDone)
        return false;
    boss->SetAimingActive(true);
    boss->SetState(static_cast<int32_t>(BossState::Engage));
    return true;
}

// ControlReturned keeps this to a single run; a second one would queue ReadyEventName again.
void BossGate::ReturnControl()
{
    SetPlayerActive(true);
    SetObjectActive(FindGameObject("Enemy_Roenin_BossScriptedData"), true);
    MakeActiveCamera(PlayerCamera);
    QueueLevelEvent(LEVEL_EVENT_END, ReadyEventName);
    ControlReturned = true;
}

// Called every frame once the borders' time is over. With the boss still in Intro, the first call
// returns control and answers false; later calls skip ReturnControl, and the one that finds
// IntroDone starts the fight and answers true. A missing boss gives true on the first call.
bool BossGate::HandBackControl()
{
    const bool started = StartBossWhenUp();
    if (!ControlReturned)
        ReturnControl();
    if (started)
        return true;
    // A boss that is still rising would otherwise stay idle for good and the level could not be
    // won: the tank is given back at once and the fight starts as soon as the boss is up.
    const Enemy_Roenin_Main* boss = Live(Boss);
    return !boss || boss->State != BossState::Intro;
}

// Registers the tunable values by name, each with its text conversions and a getter and setter
// made from a member pointer. State, Timer and the handles are left out, as Init and the running
// sequence set them.
void BossGate::BuildFields()
{
    using namespace FieldText;
    using B = BossGate;
    auto number = [](const char* name, float (B::*get)() const, void (B::*set)(float))
    { AddField(MakeFieldDescriptor<B>(name, FieldKind::Plain, &FloatToText<B>, &FloatByValueFromText<B>, get, set)); };
    auto text = [](const char* name, const std::string& (B::*get)() const, void (B::*set)(const std::string&))
    { AddField(MakeFieldDescriptor<B>(name, FieldKind::Plain, &StringToText<B>, &StringFromText<B>, get, set)); };
    number("BossAnimDuration", &B::GetFloat<&B::BossAnimDuration>, &B::SetFloat<&B::BossAnimDuration>);
    number("CamAnimSpeed", &B::GetFloat<&B::CamAnimSpeed>, &B::SetFloat<&B::CamAnimSpeed>);
    number("Cam1Time", &B::GetFloat<&B::Cam1Time>, &B::SetFloat<&B::Cam1Time>);
    number("Cam2Time", &B::GetFloat<&B::Cam2Time>, &B::SetFloat<&B::Cam2Time>);
    number("Cam3Time", &B::GetFloat<&B::Cam3Time>, &B::SetFloat<&B::Cam3Time>);
    text("Cam4StartEvent", &B::GetText<&B::Cam4StartEvent>, &B::SetText<&B::Cam4StartEvent>);
    text("Cam4CompleteEvent", &B::GetText<&B::Cam4CompleteEvent>, &B::SetText<&B::Cam4CompleteEvent>);
    text("TurretEventName", &B::GetText<&B::TurretEventName>, &B::SetText<&B::TurretEventName>);
    text("ReadyEventName", &B::GetText<&B::ReadyEventName>, &B::SetText<&B::ReadyEventName>);
    AddField(MakeFieldDescriptor<B>("TurretReady", FieldKind::Bool, &BoolToText<B>, &BoolFromText<B>,
                                    &B::GetTurretReady, &B::SetTurretReady));
}
