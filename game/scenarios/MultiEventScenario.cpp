/*
 * Waits for the LEVEL_EVENT_END of every name in a set, in whatever order they come, then queues
 * its own end. Each entry pairs a name with a seen flag, and SeenCount tallies the flags so that
 * completion is one comparison with the set's size. The names are edited through text fields
 * holding lists separated by '|', and the subscription follows the trigger flag.
 */
#include "game/scenarios/MultiEventScenario.h"

#include "engine/core/components/Registration.h"

#include <algorithm>

REGISTER_COMPONENT(MultiEventScenario);

namespace
{
const std::string kEmpty;

// Calls the action for each piece between bars: "A|B" gives "A" and "B". Empty pieces are passed
// on too, so "A||B" gives three calls and "A|" two, while a wholly empty list gives none.
template <typename F> void ForEachListed(const std::string& list, F&& action)
{
    if (list.empty())
        return;
    size_t start = 0;
    while (true)
    {
        const size_t bar = list.find('|', start);
        action(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return;
        start = bar + 1;
    }
}
} // namespace

void MultiEventScenario::OnInit()
{
    EndWatch.Reset(MakeCallbackCell<MultiEventScenario>(this, &MultiEventScenario::OnWatchedEnd));
}

void MultiEventScenario::OnTriggered()
{
    EndWatch.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
}

void MultiEventScenario::OnIsTriggeredChanged(bool value)
{
    if (value)
        EndWatch.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    else
        EndWatch.Unsubscribe();
}

void MultiEventScenario::OnDestroyed()
{
    EndWatch.Unsubscribe();
}

void MultiEventScenario::OnWatchedEnd(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name)
        return;
    auto it = std::find_if(Set.begin(), Set.end(), [name](const auto& entry) { return entry.first == *name; });
    // The flag keeps a repeated end from counting twice: with names A and B, the events A, A, B
    // take SeenCount to 1, 1 and 2.
    if (it != Set.end() && !it->second)
    {
        it->second = true;
        ++SeenCount;
    }
    // Tested after every named end, even one outside the set, so if a removal has left only seen
    // names, the next such event completes the scenario.
    if (SeenCount != Set.size())
        return;
    QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
    EndWatch.Unsubscribe();
}

bool MultiEventScenario::Contains(const std::string& name) const
{
    return std::any_of(Set.begin(), Set.end(), [&name](const auto& entry) { return entry.first == name; });
}

void MultiEventScenario::AddName(const std::string& name)
{
    // Names stay unique; a duplicate entry could never be marked seen, because the search above
    // stops at the first match, and the count would never reach the set's size.
    if (!Contains(name))
        Set.emplace_back(name, false);
}

void MultiEventScenario::RemoveName(const std::string& name)
{
    auto it = std::find_if(Set.begin(), Set.end(), [&name](const auto& entry) { return entry.first == name; });
    if (it == Set.end())
        return;
    // A seen name takes its share of the count with it: with 2 of 3 seen, removing a seen one
    // leaves 1 of 2.
    if (IsTriggered && it->second && SeenCount > 0)
        --SeenCount;
    Set.erase(it);
}

const std::string& MultiEventScenario::GetEventName() const
{
    // EventNameId is a cursor into the set that scene data can put anywhere, hence the range test.
    return EventNameId < Set.size() ? Set[EventNameId].first : kEmpty;
}

const std::string& MultiEventScenario::GetAddEventName() const
{
    // Joined is a member so that the returned reference outlives the call; the next call rewrites
    // it.
    Joined.clear();
    for (size_t i = 0; i < Set.size(); ++i)
    {
        if (i > 0)
            Joined += '|';
        Joined += Set[i].first;
    }
    return Joined;
}

void MultiEventScenario::SetAddEventName(const std::string& names)
{
    // Adds to the names already present rather than replacing them, and a new name starts unseen.
    ForEachListed(names, [this](const std::string& name) { AddName(name); });
}

const std::string& MultiEventScenario::GetRemoveEventName() const
{
    return kEmpty;
}

void MultiEventScenario::SetRemoveEventName(const std::string& names)
{
    // Works as a command: the listed names leave the set, unknown ones are ignored, and the list
    // itself is not stored for reading back.
    ForEachListed(names, [this](const std::string& name) { RemoveName(name); });
}

void MultiEventScenario::BuildFields()
{
    using T = MultiEventScenario;
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    AddUnsignedField("EventCount", &T::GetEventCount, &T::SetEventCount);
    AddTextField("EventName", &T::GetEventName, &T::SetEventName);
    AddUnsignedField("EventNameId", &T::GetEventNameId, &T::SetEventNameId);
    AddTextField("AddEventName", &T::GetAddEventName, &T::SetAddEventName);
    AddTextField("RemoveEventName", &T::GetRemoveEventName, &T::SetRemoveEventName);
}
