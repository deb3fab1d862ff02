#pragma once
// Shakes its own object, as a rule a camera: the local x and y head for random points on a
// circle around a rest position, a new point every "Interval" seconds, the circle shrinking from
// "Radius" to nothing over "Duration"; at the end the rest position comes back exactly. z is
// never touched. A shake starts from "AwakeShake" at start-up, from the LEVEL_EVENT_END named
// "CameraShakeId", or from CameraShake::Start (hits, explosions, cinematic steps). While the
// game is paused the shake holds where it is.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"
#include "game/rules/Scenario.h"

#include <string>

namespace ComponentNames
{
inline constexpr char CameraShake[] = "CameraShake";
}

class CameraShake : public GameComponent<CameraShake, ComponentNames::CameraShake>
{
public:
    // Takes the own Transform, clears the run-time state, starts a shake when "AwakeShake" is
    // set and subscribes the level-event handler when "CameraShakeId" is not empty (decided
    // here only: a later change of the name subscribes nothing).
    void Init() override;
    // Steps a running shake by dt; the update that finds no time left restores the rest
    // position and does nothing else.
    void Update(float dt) override;
    void OnDestroy() override;

    // Starts or restarts a shake; ignored while the component is inactive. Exactly -1 keeps
    // "Duration"; any other value is stored as "Duration" first, so later -1 starts last as long.
    // A restart during a shake keeps that shake's rest position.
    void Start(float duration);

    // The LEVEL_EVENT_END handler: starts a shake when the event's Name is "CameraShakeId".
    void OnLevelEventEnd(const EventType& event);

    // "Duration", "Interval", "Radius", "AwakeShake", "CameraShakeId" after "Active".
    static void BuildFields();

    float GetDuration() const { return Duration; }
    void SetDuration(float duration) { Duration = duration; }
    float GetInterval() const { return Interval; }
    void SetInterval(float interval) { Interval = interval; }
    float GetRadius() const { return Radius; }
    void SetRadius(float radius) { Radius = radius; }
    bool GetAwakeShake() const { return AwakeShake; }
    void SetAwakeShake(bool awake) { AwakeShake = awake; }
    const std::string& GetCameraShakeId() const { return CameraShakeId; }
    void SetCameraShakeId(const std::string& name) { CameraShakeId = name; }

    bool IsShaking() const { return Shaking; }

    // Persistent fields.
    float Duration = 0.5f;
    float Interval = 0.03f;
    float Radius = 1.0f;
    bool AwakeShake = false;
    std::string CameraShakeId;

    // Run-time state; positions are the Transform's local ones.
    CompHandle<Transform> TransformHandle;
    float Remaining = 0.0f;
    float Decay = 0.0f; // radius lost per second
    float CurrentRadius = 0.0f;
    float IntervalTimer = 0.0f;
    bool Shaking = false;
    Vec3 RestPosition;
    Vec3 LastWritten;
    Vec3 Target;   // only x and y are used
    Vec3 Velocity; // z stays 0
    ScenarioSubscription Subscription;

private:
    void Stop(Transform* transform);
    void PickTarget(const Transform* transform);
};
