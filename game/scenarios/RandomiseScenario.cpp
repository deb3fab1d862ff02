/*
 * Draws between two event names and queues an end for the chosen one, followed by the scenario's
 * own end. OnInit has to bind the handler before Arm can subscribe it; Arm then either calls
 * Decide at once or leaves that to OnCompleteEvent.
 */
#include "game/scenarios/RandomiseScenario.h"

#include "engine/core/components/Registration.h"
#include "engine/platform/system/Random.h"

#include <algorithm>

REGISTER_COMPONENT(RandomiseScenario);

void RandomiseScenario::Decide()
{
    bool branch = true;
    if (ActivationPercentage != 100.0f)
    {
        const int c = platform::GameRand();
        // The arithmetic of the original draw: a float count over double constants.
        const double r = static_cast<float>(c % 10000) / 10000.0 * 100.0;
        // The limit itself counts as true: at 25 percent a remainder of 2500 gives r = 25 and the
        // true branch, while 2501 gives about 25.01 and the false one.
        branch = !(r > ActivationPercentage);
    }
    QueueLevelEvent(LEVEL_EVENT_END, branch ? RandomisedTrueId : RandomisedFalseId);
    // Complete may still be subscribed, so the cleared flag is what makes OnCompleteEvent ignore
    // later ends of the same name.
    Active = 0;
    QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
}

void RandomiseScenario::OnCompleteEvent(const EventType& event)
{
    if (!Active)
        return;
    const std::string* name = LevelEventName(event);
    if (!name || *name != EventCompleteId)
        return;
    Decide();
}

void RandomiseScenario::Arm()
{
    if (EventCompleteId.empty())
        Decide();
    else
        Complete.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
}

void RandomiseScenario::OnInit()
{
    Complete.Reset(MakeCallbackCell<RandomiseScenario>(this, &RandomiseScenario::OnCompleteEvent));
    if (IsTriggered)
        Arm();
}

void RandomiseScenario::OnTriggered()
{
    Arm();
}

// Unlike Arm this does not decide; it just moves the subscription.
void RandomiseScenario::OnIsTriggeredChanged(bool value)
{
    if (value)
        Complete.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    else
        Complete.Unsubscribe();
}

void RandomiseScenario::OnDestroyed()
{
    Complete.Unsubscribe();
}

void RandomiseScenario::SetActivationPercentage(float percentage)
{
    // A value of 150 is stored as 100, for which Decide skips the draw.
    ActivationPercentage = std::clamp(percentage, 0.0f, 100.0f);
}

void RandomiseScenario::BuildFields()
{
    using T = RandomiseScenario;
    AddIsTriggeredField();
    AddFloatField("ActivationPercentage", &T::GetActivationPercentage, &T::SetActivationPercentage);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    AddTextField("EventCompleteId", &T::GetEventCompleteId, &T::SetEventCompleteId);
    AddTextField("RandomisedTrueId", &T::GetRandomisedTrueId, &T::SetRandomisedTrueId);
    AddTextField("RandomisedFalseId", &T::GetRandomisedFalseId, &T::SetRandomisedFalseId);
}
