#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/events/Callback.h"
#include "engine/core/events/EventNames.h"
#include "engine/core/events/EventType.h"

namespace qwtest
{
// Records what fired, in order, as "<name>:<code>" texts.
struct EventLog
{
    std::vector<std::string> Lines;
    void Add(const std::string& name, int32_t code) { Lines.push_back(name + ":" + std::to_string(code)); }
};

// A subscriber named by a text; two with the same name are equal. It logs every event it
// receives and then runs its action, which is how tests make a handler subscribe, unsubscribe
// or dispatch.
class NamedCallback final : public EventCallback
{
public:
    NamedCallback(std::string name, EventLog* log, std::function<void(const EventType&)> action = {})
        : Name(std::move(name)), Log(log), Action(std::move(action))
    {
    }
    void Invoke(const EventType& event) const override
    {
        if (Log)
            Log->Add(Name, event.GetCode());
        if (Action)
            Action(event);
    }
    EventCallback* Clone() const override { return new NamedCallback(*this); }
    bool Equals(const EventCallback& other) const override
    {
        return typeid(other) == typeid(*this) && static_cast<const NamedCallback&>(other).Name == Name;
    }

    std::string Name;
    EventLog* Log;
    std::function<void(const EventType&)> Action;
};

// Counts payload destructions, to show when the bus deletes a queued event.
struct CountedData : EventData
{
    explicit CountedData(int* counter) : Counter(counter) {}
    ~CountedData() override { ++*Counter; }
    int* Counter;
};

inline constexpr char TestGlobalEventName[] = "TestGlobalEvent";
inline constexpr char TestEntityEventName[] = "TestEntityEvent";

class TestGlobalEvent : public GlobalEvent<TestGlobalEvent, TestGlobalEventName>
{
public:
    using GlobalEvent::GlobalEvent;
};

class TestEntityEvent : public EntityEvent<TestEntityEvent, TestEntityEventName>
{
public:
    using EntityEvent::EntityEvent;
};
} // namespace qwtest
