#pragma once
// The entrance trigger of the boss arena. When the player's tank drives in, the arena closes
// behind it ("Gate" collider on, its own off), the tank is hidden and the boss introduction plays:
// a shot on "Camera" while "Enemy_Roenin" rises, timed shots on "Camera1" to "Camera3", a shot on
// "Camera4" that a level script ends with "Cam4CompleteEvent", then "Camera" flies back to
// "PlayerTankCam". Letterbox borders, camera shakes, a light ("LightEffect") and its particles
// ("LightPE") go with it. At the end the tank comes back, the boss's fight starts and
// "ReadyEventName" is queued; the component then switches itself off.
//
// Children are found below the component's own object, "Enemy_Roenin" and the player's objects
// anywhere; a part that is missing leaves out the steps that need it.
//
// Guards against a sequence that would never end: only the player tank (layer 3) opens it; the
// flight ends once it has covered its planned distance even when it passed the target or the
// target moved; a boss still rising at hand-back is started as soon as it is up; empty event
// names are never matched.

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>

class CameraShake;
class Enemy_Roenin_Main;

namespace ComponentNames
{
inline constexpr char BossGate[] = "BossGate";
}

enum class BossGateState : int32_t
{
    Waiting = 0,
    IntroShot = 1,
    FlyToPlayerCamera = 2,
    Shot1 = 3,
    Shot2 = 4,
    Shot3 = 5,
    Shot4 = 6,
    HandBack = 7,
};

class BossGate : public GameComponent<BossGate, ComponentNames::BossGate>
{
public:
    static constexpr float LightFadeRate = 1.0f; // colour alpha per second
    static constexpr float BorderTime = 1.0f;    // seconds of the borders and of the hand-back
    static constexpr float StoppedEmitRate = 9999.0f;
    static constexpr float ArrivalDistanceSq = 5.0f;
    static constexpr int32_t PlayerLayer = 3;

    // Takes the handles, hides the light, stops its particles, waits, and listens for the
    // turret event.
    void Init() override;
    void Update(float dt) override;
    // The player tank's entry: closes the arena, hides the tank, wakes the boss and starts the
    // introduction shot. Contacts of other layers do nothing.
    void OnCollisionEnter(Collision3D* other) override;

    // LEVEL_EVENT_END named "TurretEventName": sets "TurretReady" and stops listening.
    void OnTurretEvent(const EventType& event);
    // LEVEL_EVENT_END named "Cam4CompleteEvent" during the fourth shot: the flight back begins.
    void OnCam4Complete(const EventType& event);

    // "BossAnimDuration" ... "TurretReady" after "Active".
    static void BuildFields();

    // Field access, one getter and setter per member.
    template <float BossGate::*M> float GetFloat() const { return this->*M; }
    template <float BossGate::*M> void SetFloat(float v) { this->*M = v; }
    template <std::string BossGate::*M> const std::string& GetText() const { return this->*M; }
    template <std::string BossGate::*M> void SetText(const std::string& v) { this->*M = v; }
    bool GetTurretReady() const { return TurretReady; }
    void SetTurretReady(bool ready) { TurretReady = ready; }

    float BossAnimDuration = 2.0f;
    float CamAnimSpeed = 20.0f;
    float Cam1Time = 2.0f;
    float Cam2Time = 2.0f;
    float Cam3Time = 2.0f;
    std::string Cam4StartEvent;
    std::string Cam4CompleteEvent;
    std::string TurretEventName;
    std::string ReadyEventName;
    bool TurretReady = false;

    BossGateState State = BossGateState::Waiting;
    float Timer = 0.0f;

    CompHandle<Collision3D> GateCollider;
    CompHandle<Collision3D> OwnCollider;
    CompHandle<Camera> Cameras[5]; // "Camera", "Camera1" ... "Camera4"
    CompHandle<Transform> CameraTransform;
    CompHandle<CameraShake> CameraShaker;
    CompHandle<Renderer> LightEffect;
    CompHandle<ParticleSystem> LightPE;
    CompHandle<Enemy_Roenin_Main> Boss;
    CompHandle<Camera> PlayerCamera;
    CompHandle<Transform> PlayerCameraTransform;
    float SavedEmitRate = 0.0f;

    // The flight back, planned when the introduction shot ends.
    Vec3 FlightDirection;
    float FlightDistance = 0.0f;
    float FlightTravelled = 0.0f;
    float PlayerPitch = 0.0f; // radians
    float PitchRate = 0.0f;   // radians per second
    // The tank, the arena data and the player's camera are back; only the boss may be waited on.
    bool ControlReturned = false;

    ScenarioSubscription TurretSubscription;
    ScenarioSubscription Cam4Subscription;

private:
    void PlanFlight();
    void StepFlight(float dt);
    void FadeLight(float dt);
    void NextShot(int32_t on, int32_t off, BossGateState next);
    // The end of the hand-back: true once nothing is left to wait for.
    bool HandBackControl();
    bool StartBossWhenUp();
    void ReturnControl();
};
