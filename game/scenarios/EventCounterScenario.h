#pragma once
// Counts the level events of one code (start, update or end) that carry one name, and ends when
// the count reaches "EventNumberTarget".

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

namespace ComponentNames
{
inline constexpr char EventCounterScenario[] = "EventCounterScenario";
}

// The value of "EventType", written as the word of the code it counts.
enum class CountedEventKind : int32_t
{
    Start = 0,  // "LEVEL_EVENT_START", code 6
    Update = 1, // "LEVEL_EVENT_UPDATE", code 7
    End = 2,    // "LEVEL_EVENT_END", code 8
};

class EventCounterScenario : public Scenario<EventCounterScenario, ComponentNames::EventCounterScenario>
{
public:
    ~EventCounterScenario() override = default;

    // The counting handler: counter + 1 for each event of the name; at the target it ends and
    // withdraws itself. It is subscribed only once triggered, so it tests neither flag.
    void OnCountedEvent(const EventType& event);

    // "IsTriggered", "EventNameId", "EventType", "EventNumberTarget", "EventNumberCounter",
    // "ScenarioTriggerId", "ScenarioStringId" after "Active".
    static void BuildFields();

    // The key of the counted code; the kind as stored (an invalid value counts nothing).
    EventKey CountedKey() const;

    const std::string& GetEventNameId() const { return EventNameId; }
    void SetEventNameId(const std::string& name) { EventNameId = name; }
    // One of the three words, or "ERROR" for a value outside them.
    const char* GetEventTypeText() const;
    // Exactly one of the three words sets the kind; any other text leaves it.
    void SetEventTypeText(const char* text);
    uint32_t GetEventNumberTarget() const { return EventNumberTarget; }
    void SetEventNumberTarget(uint32_t value) { EventNumberTarget = value; }
    uint32_t GetEventNumberCounter() const { return EventNumberCounter; }
    void SetEventNumberCounter(uint32_t value) { EventNumberCounter = value; }

    std::string EventNameId;
    CountedEventKind CountedKind = CountedEventKind::End; // the field "EventType"
    uint32_t EventNumberTarget = 0;
    uint32_t EventNumberCounter = 0;

    ScenarioSubscription Counter;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override;
    void OnIsTriggeredChanged(bool value) override;
    void OnDestroyed() override;
};
