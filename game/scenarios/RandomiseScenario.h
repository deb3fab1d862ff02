#pragma once
// A fork: once triggered (and, when "EventCompleteId" is set, once an end of that name has
// arrived) it ends "RandomisedTrueId" with the chance "ActivationPercentage", else
// "RandomisedFalseId", and then ends itself.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

namespace ComponentNames
{
inline constexpr char RandomiseScenario[] = "RandomiseScenario";
}

class RandomiseScenario : public Scenario<RandomiseScenario, ComponentNames::RandomiseScenario>
{
public:
    // 100 takes the true branch without a draw; otherwise r = (GameRand() % 10000) / 100 and
    // r above the percentage takes the false branch. The branch end is queued before the own end.
    void Decide();
    // The end named "EventCompleteId" (ignored while inactive); stays subscribed afterwards.
    void OnCompleteEvent(const EventType& event);

    // "IsTriggered", "ActivationPercentage", "ScenarioTriggerId", "ScenarioStringId",
    // "EventCompleteId", "RandomisedTrueId", "RandomisedFalseId" after "Active".
    static void BuildFields();

    float GetActivationPercentage() const { return ActivationPercentage; }
    // Clamped to 0..100.
    void SetActivationPercentage(float percentage);
    const std::string& GetEventCompleteId() const { return EventCompleteId; }
    void SetEventCompleteId(const std::string& name) { EventCompleteId = name; }
    const std::string& GetRandomisedTrueId() const { return RandomisedTrueId; }
    void SetRandomisedTrueId(const std::string& name) { RandomisedTrueId = name; }
    const std::string& GetRandomisedFalseId() const { return RandomisedFalseId; }
    void SetRandomisedFalseId(const std::string& name) { RandomisedFalseId = name; }

    float ActivationPercentage = 0.0f;
    std::string EventCompleteId;
    std::string RandomisedTrueId;
    std::string RandomisedFalseId;
    ScenarioSubscription Complete;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override;
    void OnIsTriggeredChanged(bool value) override;
    void OnDestroyed() override;

private:
    // Decides now when no completion name is set, else waits for it.
    void Arm();
};
