#pragma once
// The part the volume scenarios share: from their trigger they watch their own object's collider
// until the LEVEL_EVENT_END "ScenarioEndId", then queue their own end and clear Active. A
// missing collider is said once at Init.

#include "game/rules/Scenario.h"
#include "game/rules/AreaVolume.h"

#include <string>

template <typename T, const char* Name> class VolumeScenario : public Scenario<T, Name>
{
public:
    // The LEVEL_EVENT_END "ScenarioEndId" while running: the end is queued, Active cleared.
    void OnEndEvent(const EventType& event)
    {
        if (!this->IsTriggered)
            return;
        const std::string* name = LevelEventName(event);
        if (!name || *name != ScenarioEndId)
            return;
        QueueLevelEvent(LEVEL_EVENT_END, this->ScenarioStringId);
        EndWatch.Unsubscribe();
        this->Active = 0;
    }

    const std::string& GetScenarioEndId() const { return ScenarioEndId; }
    void SetScenarioEndId(const std::string& name) { ScenarioEndId = name; }

    std::string ScenarioEndId;
    ScenarioSubscription EndWatch;

protected:
    void OnInit() override
    {
        EndWatch.Reset(MakeCallbackCell<T>(static_cast<T*>(this), &VolumeScenario::OnEndEvent));
        if (this->IsTriggered)
            EndWatch.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
        CheckAreaVolume(*this, Name);
    }
    void OnTriggered() override { EndWatch.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END)); }
    void OnIsTriggeredChanged(bool value) override
    {
        if (value)
            EndWatch.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
        else
            EndWatch.Unsubscribe();
    }
    void OnDestroyed() override { EndWatch.Unsubscribe(); }
};
