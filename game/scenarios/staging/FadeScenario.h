#pragma once
// Covers the whole screen with a plain colour and fades it in or out over "Duration" on its
// trigger, then ends; the cover stays as the fade left it. Two further LEVEL_EVENT_END names
// show ("ShowUIId") or hide ("HideUIId") the cover at any time, before the trigger and after the
// end too.

#include "engine/base/math/Color.h"
#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <cmath>
#include <string>

class GUIImage;

namespace ComponentNames
{
inline constexpr char FadeScenario[] = "FadeScenario";
}

class FadeScenario : public Scenario<FadeScenario, ComponentNames::FadeScenario>
{
public:
    void Update(float dt) override;
    void OnUIEvent(const EventType& event);

    // The share of the colour's alpha shown after t seconds: t / Duration fading in,
    // 1 - t / Duration fading out; a fade of no length is at its end value.
    float FadeRatio(float t) const;

    // "IsTriggered", "FadeOut", "Duration", "Timer", "ZOrder", "Screen Color", "ShowUIId",
    // "HideUIId", "ScenarioTriggerId", "ScenarioStringId" after "Active".
    static void BuildFields();

    float GetDuration() const { return Duration; }
    void SetDuration(float value) { Duration = std::fabs(value); }
    float GetTimer() const { return Timer; }
    void SetTimer(float value) { Timer = std::fabs(value); }
    Color GetScreenColor() const { return ScreenColor; }
    void SetScreenColor(Color value) { ScreenColor = value; }

    bool FadeOut = false;
    float Duration = 0.0f;
    float Timer = 0.0f;
    int32_t ZOrder = 0;
    Color ScreenColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string ShowUIId;
    std::string HideUIId;

    GUIImage* Cover = nullptr;
    ScenarioSubscription UI;

protected:
    void OnInit() override;
    void OnTriggered() override { Begin(); }
    void OnDestroyed() override { UI.Unsubscribe(); }

private:
    void Begin();
};
