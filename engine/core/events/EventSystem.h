#pragma once
// The global event bus and the pool of per-object event components.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/events/Event.h"
#include "engine/core/events/EventType.h"
#include "engine/core/events/SubscriberMap.h"
#include "engine/core/components/System.h"

// The global bus: subscribers by event key, and the queue of events waiting for an event step.
//
// Timing: an event queued outside an event step is delivered by the second event step after
// it (two frames later); one queued by a handler during an event step is delivered by the next
// step. Events arrive in queue order, go to the subscribers present at their step, and are
// deleted (with their payload) right after delivery. Handlers may subscribe, unsubscribe,
// dispatch and queue; see CallbackList for what a walk sees.
//
// The same system is the pool of Event components (SystemIndex 5).
class EventSystem : public System<EventSystem, Event>
{
public:
    EventSystem();
    ~EventSystem() override;

    // Stores a clone under the key; false (nothing stored) when an equal callback is there.
    // The caller keeps its own callback.
    bool Subscribe(const EventKey& key, const EventCallback& callback);
    bool Subscribe(const EventKey& key, const CallbackCell* cell);
    // Removes the stored callback equal to the argument (after the walk, when its list is being
    // delivered); false when the key has none.
    bool Unsubscribe(const EventKey& key, const EventCallback& callback);
    bool Unsubscribe(const EventKey& key, const CallbackCell* cell);
    // Delivers now; entity events are ignored. The caller keeps the event.
    void Dispatch(const EventType& event);
    // Takes ownership of a global event for a later event step. Null or an entity event is
    // ignored and stays the caller's.
    void Queue(EventType* event);
    // The event step: delivers and deletes the ready events, then the waiting ones become ready.
    void ProcessQueue();

    // Nothing to count beyond what construction sets up; kept for the engine's start-up order.
    void InitCounters() {}

    // Scene unload: every subscription, every queued event (undelivered) and every Event
    // component go.
    void Clear();

    // A new Event for the object: a freed slot first, no subscriptions, count 0. The caller
    // enters its index in the object's entry 5. Also the factory for type "Event".
    Event* Add(int32_t ownerIndex);
    // The SystemTable remove function: frees the slot. Its subscriptions go when the slot is
    // reused or at scene unload; nothing reaches them in between.
    void Remove(int32_t index);

    // Events queued for the coming step and for the one after it.
    size_t ReadyCount() const { return Ready.size(); }
    size_t WaitingCount() const { return Waiting.size(); }
    SubscriberMap& GlobalSubscribers() { return Subscribers; }

private:
    SubscriberMap Subscribers;
    std::vector<std::unique_ptr<EventType>> Ready;
    std::vector<std::unique_ptr<EventType>> Waiting;
};
