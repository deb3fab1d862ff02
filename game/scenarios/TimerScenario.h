#pragma once
// Waits "Duration" seconds of game time after its trigger, then ends: the delay between two
// links of a level script.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

namespace ComponentNames
{
inline constexpr char TimerScenario[] = "TimerScenario";
}

class TimerScenario : public Scenario<TimerScenario, ComponentNames::TimerScenario>
{
public:
    // Once triggered: Timer += dt; when it reaches Duration it is set to Duration and the
    // scenario ends. Counting starts in the trigger's own frame (the event step comes first).
    void Update(float dt) override;

    // "IsTriggered", "Duration", "Timer", "ScenarioTriggerId", "ScenarioStringId" after "Active".
    static void BuildFields();

    float GetDuration() const { return Duration; }
    // A negative duration is ignored.
    void SetDuration(float duration)
    {
        if (duration >= 0.0f)
            Duration = duration;
    }
    float GetTimer() const { return Timer; }
    void SetTimer(float timer) { Timer = timer; }

    float Duration = 0.0f;
    float Timer = 0.0f;
};
