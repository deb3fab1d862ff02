#pragma once
// Switches the texture of the own object's Renderer ("StartTexOne" at start, "EndTexOne" at the
// end) and blends its colour from "StartColor" to "EndColor" over "Duration" seconds, or at once
// when that is negative. "IsOffset" adds the renderer's colour to both colours, for a colour
// channel decided at this start only. An object without a Renderer ends it at once.

#include "engine/core/components/ComponentNames.h"
#include "engine/base/math/Color.h"
#include "game/rules/Scenario.h"
#include "game/scenarios/cinematic/ChannelStates.h"

#include <string>

namespace ComponentNames
{
inline constexpr char RendererScenario[] = "RendererScenario";
}

class Renderer;

class RendererScenario : public Scenario<RendererScenario, ComponentNames::RendererScenario>
{
public:
    void Start();
    void Update(float dt) override;

    static void BuildFields();

    float GetDuration() const { return Duration; }
    void SetDuration(float v) { Duration = v; }
    float GetTimer() const { return Timer; }
    void SetTimer(float v) { Timer = v; }
    bool GetIsOffset() const { return States.IsOffset(); }
    void SetIsOffset(bool v) { States.SetIsOffset(v); }
    const std::string& GetStartTexOne() const { return StartTexOne; }
    void SetStartTexOne(const std::string& v) { StartTexOne = v; }
    Color GetStartColor() const { return StartColor; }
    void SetStartColor(const Color& v) { StartColor = v; }
    const std::string& GetEndTexOne() const { return EndTexOne; }
    void SetEndTexOne(const std::string& v) { EndTexOne = v; }
    Color GetEndColor() const { return EndColor; }
    void SetEndColor(const Color& v) { EndColor = v; }
    int32_t GetInternalStates() const { return States.Packed; }
    void SetInternalStates(int32_t v) { States.Packed = v; }

    float Duration = -1.0f;
    float Timer = 0.0f;
    std::string StartTexOne;
    Color StartColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::string EndTexOne;
    Color EndColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Byte 2 is no channel: it stays as read and only counts in the start's "anything to do".
    ChannelStates States;

protected:
    void OnInit() override
    {
        if (IsTriggered)
            Start();
    }
    void OnTriggered() override { Start(); }

private:
    Renderer* OwnRenderer() const;
    void ApplyEnd(Renderer& renderer) const;
};
