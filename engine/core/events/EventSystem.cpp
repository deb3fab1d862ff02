/*
 * Everything is delivered through the one SubscriberMap, either at once by Dispatch or, for queued
 * events, out of the Ready list by ProcessQueue. Queue fills Waiting, and the swap at the end of
 * each step turns it into the next step's Ready, so an event has to pass a swap before it can be
 * delivered.
 */
#include "engine/core/events/EventSystem.h"

#include <utility>

EventSystem::EventSystem() : System(SystemIndex::Event)
{
}

EventSystem::~EventSystem()
{
    Clear();
}

bool EventSystem::Subscribe(const EventKey& key, const EventCallback& callback)
{
    return Subscribers.Subscribe(key, callback);
}

bool EventSystem::Subscribe(const EventKey& key, const CallbackCell* cell)
{
    return cell && cell->Callback && Subscribe(key, *cell->Callback);
}

bool EventSystem::Unsubscribe(const EventKey& key, const EventCallback& callback)
{
    return Subscribers.Unsubscribe(key, callback);
}

bool EventSystem::Unsubscribe(const EventKey& key, const CallbackCell* cell)
{
    return cell && cell->Callback && Unsubscribe(key, *cell->Callback);
}

void EventSystem::Dispatch(const EventType& event)
{
    if (event.IsEntityEvent())
        return;
    Subscribers.Deliver(event);
}

void EventSystem::Queue(EventType* event)
{
    if (!event || event->IsEntityEvent())
        return;
    Waiting.emplace_back(event);
}

void EventSystem::ProcessQueue()
{
    // Handlers queue into Waiting only, so Ready does not change under this loop.
    for (size_t i = 0; i < Ready.size(); ++i)
    {
        Subscribers.Deliver(*Ready[i]);
        // The event is freed before the next delivery; the null slot left behind goes with the
        // clear below.
        Ready[i].reset();
    }
    Ready.clear();
    std::swap(Ready, Waiting);
}

void EventSystem::Clear()
{
    Subscribers.Clear();
    Ready.clear();
    Waiting.clear();
    ClearPool();
}

Event* EventSystem::Add(int32_t ownerIndex)
{
    return &AddEntry(ownerIndex);
}

void EventSystem::Remove(int32_t index)
{
    FreeEntry(index);
}
