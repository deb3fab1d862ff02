#pragma once
// A join: once triggered it ends when a LEVEL_EVENT_END of every name of its set has been seen,
// in any order.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <utility>
#include <vector>

namespace ComponentNames
{
inline constexpr char MultiEventScenario[] = "MultiEventScenario";
}

class MultiEventScenario : public Scenario<MultiEventScenario, ComponentNames::MultiEventScenario>
{
public:
    // Every LEVEL_EVENT_END after the trigger: a name of the set not yet seen is marked seen;
    // then, when every name has been seen, the end is queued and the handler withdraws. Active
    // stays set.
    void OnWatchedEnd(const EventType& event);

    // "IsTriggered", "ScenarioTriggerId", "ScenarioStringId", "EventCount", "EventName",
    // "EventNameId", "AddEventName", "RemoveEventName" after "Active".
    static void BuildFields();

    // Names in the order they were added; the order "EventNameId" counts in.
    const std::vector<std::pair<std::string, bool>>& Names() const { return Set; }
    uint32_t GetSeenCount() const { return SeenCount; }
    bool Contains(const std::string& name) const;
    void AddName(const std::string& name);
    void RemoveName(const std::string& name);

    uint32_t GetEventCount() const { return static_cast<uint32_t>(Set.size()); }
    void SetEventCount(uint32_t) {}
    const std::string& GetEventName() const;
    void SetEventName(const std::string&) {}
    uint32_t GetEventNameId() const { return EventNameId; }
    void SetEventNameId(uint32_t id) { EventNameId = id; }
    // Scene files hold the whole set in one line, names separated by '|', so a checkpoint
    // keeps it: reading gives the set joined, setting adds each name of the list. An empty
    // text adds nothing.
    const std::string& GetAddEventName() const;
    void SetAddEventName(const std::string& names);
    // Reading gives empty text; setting removes each name of a '|' list. An empty text removes nothing.
    const std::string& GetRemoveEventName() const;
    void SetRemoveEventName(const std::string& names);

    uint32_t EventNameId = 0;
    ScenarioSubscription EndWatch;

protected:
    bool SubscribesTriggerWhenTriggered() const override { return true; }
    void OnInit() override;
    void OnTriggered() override;
    void OnIsTriggeredChanged(bool value) override;
    void OnDestroyed() override;

private:
    std::vector<std::pair<std::string, bool>> Set;
    uint32_t SeenCount = 0;
    mutable std::string Joined;
};
