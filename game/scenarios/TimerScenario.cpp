/*
 * Adds up frame time once triggered and ends the scenario when the sum reaches the set duration.
 */
#include "game/scenarios/TimerScenario.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(TimerScenario);

void TimerScenario::Update(float dt)
{
    if (!IsTriggered)
        return;
    Timer += dt;
    if (!(Timer >= Duration))
        return;
    // Drops the overshoot: 1.99 + 0.02 against a Duration of 2 is stored as 2.
    Timer = Duration;
    EndScenario();
}

void TimerScenario::BuildFields()
{
    using T = TimerScenario;
    AddIsTriggeredField();
    AddFloatField("Duration", &T::GetDuration, &T::SetDuration);
    AddFloatField("Timer", &T::GetTimer, &T::SetTimer);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
