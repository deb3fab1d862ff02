/*
 * Counts level events of one chosen code that carry one name, and queues the scenario's own end
 * when the target is reached. The count runs through a single subscription, which is opened by the
 * trigger and closed when the flag is cleared, the target is met or the component is destroyed.
 * The kind stored as "EventType" selects both the event key and the word written to the scene.
 */
#include "game/scenarios/EventCounterScenario.h"

#include "engine/core/components/Registration.h"

#include <cstring>

REGISTER_COMPONENT(EventCounterScenario);

namespace
{
constexpr const char* kKindWords[] = {"LEVEL_EVENT_START", "LEVEL_EVENT_UPDATE", "LEVEL_EVENT_END"};
// Same order as kKindWords and CountedEventKind, since the kind's value indexes both tables.
constexpr int32_t kKindCodes[] = {LEVEL_EVENT_START, LEVEL_EVENT_UPDATE, LEVEL_EVENT_END};
} // namespace

EventKey EventCounterScenario::CountedKey() const
{
    const auto kind = static_cast<int32_t>(CountedKind);
    // A kind outside 0 to 2 gets a key with code 0 instead of an index past the end of kKindCodes.
    if (kind < 0 || kind > 2)
        return EventKey{LevelEventType::ClassId, 0};
    return LevelEventType::KeyOf(kKindCodes[kind]);
}

void EventCounterScenario::OnInit()
{
    Counter.Reset(MakeCallbackCell<EventCounterScenario>(this, &EventCounterScenario::OnCountedEvent));
    if (IsTriggered)
        Counter.Subscribe(CountedKey());
}

void EventCounterScenario::OnTriggered()
{
    // The key is worked out at this moment; a later change of "EventType" does not move a running
    // subscription.
    Counter.Subscribe(CountedKey());
}

void EventCounterScenario::OnIsTriggeredChanged(bool value)
{
    if (value)
        Counter.Subscribe(CountedKey());
    else
        Counter.Unsubscribe();
}

void EventCounterScenario::OnDestroyed()
{
    Counter.Unsubscribe();
}

void EventCounterScenario::OnCountedEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name || *name != EventNameId)
        return;
    // With a target of 3, the first and second matches return below and the third ends the
    // scenario. A target of 0 ends on the first match, as 1 is not below 0. A counter loaded as 2
    // goes on from there.
    ++EventNumberCounter;
    if (EventNumberCounter < EventNumberTarget)
        return;
    QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
    Counter.Unsubscribe();
    Active = 0;
}

const char* EventCounterScenario::GetEventTypeText() const
{
    const auto kind = static_cast<int32_t>(CountedKind);
    return kind >= 0 && kind <= 2 ? kKindWords[kind] : "ERROR";
}

void EventCounterScenario::SetEventTypeText(const char* text)
{
    if (!text)
        return;
    for (int32_t i = 0; i < 3; ++i)
        if (std::strcmp(text, kKindWords[i]) == 0)
            CountedKind = static_cast<CountedEventKind>(i);
}

void EventCounterScenario::BuildFields()
{
    using T = EventCounterScenario;
    AddIsTriggeredField();
    AddTextField("EventNameId", &T::GetEventNameId, &T::SetEventNameId);
    AddField(MakeFieldDescriptor<T>("EventType", FieldKind::Plain, &FieldText::CStringToText<T>,
                                    &FieldText::CStringFromText<T>, &T::GetEventTypeText, &T::SetEventTypeText));
    AddUnsignedField("EventNumberTarget", &T::GetEventNumberTarget, &T::SetEventNumberTarget);
    AddUnsignedField("EventNumberCounter", &T::GetEventNumberCounter, &T::SetEventNumberCounter);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
