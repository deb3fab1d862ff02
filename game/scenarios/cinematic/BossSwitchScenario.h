#pragma once
// A switch the tank works: each press of Space while the tank (layer 3) touches the switch's
// collider turns the hammer "switch_hammer" once and pushes a hold timer up, which sinks back
// between presses; a press that ends with the timer full locks the switch as done (its done
// colour, the lock sound, END). The END named "ScenarioFailedId" locks it as failed (red, an
// UPDATE). The glow "switch_field" pulses throughout. The own collider is on layer 8 while the
// switch can be pressed, 6 while it cannot. It never clears its own Active flag.

#include "engine/core/audio/AudioClip.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Color.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char BossSwitchScenario[] = "BossSwitchScenario";
}

class Collision3D;
class Renderer;

enum class BossSwitchState : int32_t
{
    Inactive = 0,
    InRange = 1,
    Done = 2,
};

class BossSwitchScenario : public Scenario<BossSwitchScenario, ComponentNames::BossSwitchScenario>
{
public:
    void Update(float dt) override;
    void OnCollisionStay(Collision3D* other) override;
    void OnFailEvent(const EventType& event);

    void Activate();
    void Deactivate();
    // The "Active" field: the glow and the collider's layer follow it once triggered.
    bool GetActiveField() const { return Active != 0; }
    void SetActiveField(bool value);

    static uint32_t RegisterType();
    static void BuildFields();

    // Plain floats through these; the "absolute" ones store the magnitude, the glow limits 0..1.
    template <float BossSwitchScenario::*M> float GetValue() const { return this->*M; }
    template <float BossSwitchScenario::*M> void SetValue(float v) { this->*M = v; }
    template <float BossSwitchScenario::*M> void SetAbsolute(float v) { this->*M = v < 0.0f ? -v : v; }
    template <float BossSwitchScenario::*M> void SetUnit(float v) { this->*M = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
    template <Color BossSwitchScenario::*M> Color GetColour() const { return this->*M; }
    template <Color BossSwitchScenario::*M> void SetColour(const Color& v) { this->*M = v; }

    int32_t GetSwitchState() const { return SwitchState; }
    void SetSwitchState(int32_t v) { SwitchState = v; }
    bool GetSwitchGlowInc() const { return SwitchGlowInc; }
    void SetSwitchGlowInc(bool v) { SwitchGlowInc = v; }
    const std::string& GetScenarioFailedId() const { return ScenarioFailedId; }
    void SetScenarioFailedId(const std::string& v) { ScenarioFailedId = v; }
    const AudioClip& GetLockSoundClip() const { return LockSoundClip; }
    void SetLockSoundClip(const AudioClip& clip) { LockSoundClip = clip; }

    int32_t SwitchState = 0;
    float SwitchStartAngle = 0.0f;
    float SwitchEndAngle = 360.0f;
    float SwitchStartHeight = 0.0f;
    float SwitchEndHeight = -12.0f;
    float SwitchHoldDuration = 10.0f;
    float SwitchHoldTimer = 0.0f;
    float SwitchPressMultiplier = 2.0f;
    float SwitchReleaseMultiplier = 0.5f;
    float SwitchPressRotateAmount = 720.0f;
    float SwitchPressRotateTotalAngle = 360.0f;
    float SwitchPressRotateAngle = 0.0f;
    float SwitchGlowMultiplier = 0.5f;
    float SwitchGlowMin = 0.5f;
    float SwitchGlowMax = 1.0f;
    float SwitchGlowCurrent = 0.5f;
    bool SwitchGlowInc = true;
    Color SwitchGlowInactive{0.12549f, 0.803922f, 1.0f, 1.0f};
    Color SwitchGlowInRange{0.6f, 0.6f, 0.2f, 1.0f};
    Color SwitchGlowDone{0.0f, 1.0f, 0.0f, 1.0f};
    Color SwitchGlowFailed{1.0f, 0.0f, 0.0f, 1.0f};
    std::string ScenarioFailedId;
    AudioClip LockSoundClip;

    bool Pressing = false;
    CompHandle<Transform> Hammer;
    CompHandle<Renderer> Field;
    ScenarioSubscription FailEvents;

protected:
    void OnInit() override;
    void OnTriggered() override { Activate(); }
    void OnIsTriggeredChanged(bool value) override { value ? Activate() : Deactivate(); }
    void OnDestroyed() override { FailEvents.Unsubscribe(); }

private:
    static void BuildOwnActiveField();
    void SetLayer(int32_t layer) const;
    void TakeColour(const Color& colour) const;
    void PoseHammer(bool withPress) const;
    void Glow(float dt);
    void StepPress(float dt);
};
