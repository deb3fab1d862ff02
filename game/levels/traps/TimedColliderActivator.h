#pragma once
// A laser gate: after StartDelay its lasers (the child "lasers") come on, then it switches them
// and its own collider off for InactiveDuration and on for ActiveDuration, over and over. During
// the last SignalTime before each switch-on the warning light (the child "signal") blinks every
// SignalInterval. Whatever of layer 0, 3, 7, 12 or 14 with a GenericHealth it starts touching
// loses one point; the player tank, which has none, is hurt through the collider's DamageStat.
// The collider keeps the scene's setting until the first on phase ends.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

class Collision3D;
class Renderer;

namespace ComponentNames
{
inline constexpr char TimedColliderActivator[] = "TimedColliderActivator";
}

class TimedColliderActivator : public GameComponent<TimedColliderActivator, ComponentNames::TimedColliderActivator>
{
public:
    // Keeps the own collider and the two renderers, and switches the lasers and signal off.
    void Init() override;
    void Update(float dt) override;
    void OnCollisionEnter(Collision3D* other) override;

    float GetStartDelay() const { return StartDelay; }
    void SetStartDelay(float v) { StartDelay = v; }
    float GetActiveDuration() const { return ActiveDuration; }
    void SetActiveDuration(float v) { ActiveDuration = v; }
    float GetInactiveDuration() const { return InactiveDuration; }
    void SetInactiveDuration(float v) { InactiveDuration = v; }
    float GetSignalTime() const { return SignalTime; }
    void SetSignalTime(float v) { SignalTime = v; }
    float GetSignalInterval() const { return SignalInterval; }
    void SetSignalInterval(float v) { SignalInterval = v; }

    // "StartDelay", "ActiveDuration", "InactiveDuration", "SignalTime", "SignalInterval" after "Active".
    static void BuildFields();

    float StartDelay = 0.5f;
    float ActiveDuration = 2.0f;
    float InactiveDuration = 1.0f;
    float SignalTime = 0.7f;
    float SignalInterval = 0.1f;

    bool Begun = false; // the start delay is over
    bool LasersOn = false;
    float StartTimer = 0.0f;
    float ActiveTimer = 0.0f;
    float InactiveTimer = 0.0f;
    float BlinkTimer = 0.0f;
    CompHandle<Collision3D> Collider;
    CompHandle<Renderer> Signal;
    CompHandle<Renderer> Lasers;

private:
    void Blink(float dt);
    static void Show(const CompHandle<Renderer>& renderer, bool on);
};
