#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/EngineComponent.h"
#include "engine/core/events/SubscriberMap.h"

class EventSystem;

// A private bus for one game object: components that command or watch the object subscribe to
// its Event component and dispatch entity events (or global ones) to it. It works only while
// alive and active; its subscriptions last as long as the component (there is no
// unsubscription) and go when its pool slot is taken again or at scene unload.
class Event : public EngineComponent<Event, EventSystem, ComponentNames::Event, ToInt(SystemIndex::Event)>
{
public:
    Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // False when the component is not alive and active or an equal callback is stored for the
    // key; otherwise stores a clone and counts it.
    bool Subscribe(const EventKey& key, const EventCallback& callback);
    bool Subscribe(const EventKey& key, const CallbackCell* cell);
    // Calls every subscriber of the event's key in subscription order, when alive and active.
    void Dispatch(const EventType& event);

    uint32_t GetObserverCount() const { return ObserverCount; }
    // The field setter: the count is read-only, so scene values are ignored.
    void IgnoreObserverCount(uint32_t) {}

    // The factory for type "Event": EventSystem::Add on the engine's event system.
    static Component* Create(int32_t ownerIndex);
    // Enters the class in the ComponentRegistry; returns its type id.
    static uint32_t RegisterType();

    // "EventObserverCount", after "Active".
    static void BuildFields();

private:
    // Shared with a delivery in progress, so a handler that frees this component's slot and has
    // it reused cannot pull the lists out from under the walk.
    std::shared_ptr<SubscriberMap> Subscribers;
    uint32_t ObserverCount = 0;
};

Event* ResolveComponentAt(const Event*, int32_t index);
