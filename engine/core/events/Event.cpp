/*
 * Gives a game object its own event bus by guarding a shared subscriber map with the component's
 * alive and active state. Creation goes through the current EventSystem, and the subscriber count
 * is exposed as a text field.
 */
#include "engine/core/events/Event.h"

#include "engine/core/events/EventSystem.h"

Event::Event() : Subscribers(std::make_shared<SubscriberMap>())
{
}

bool Event::Subscribe(const EventKey& key, const EventCallback& callback)
{
    if (!IsAliveAndActive())
        return false;
    if (!Subscribers->Subscribe(key, callback))
        return false;
    // Reached only after the map accepts the callback, so a rejected duplicate is not counted.
    ++ObserverCount;
    return true;
}

bool Event::Subscribe(const EventKey& key, const CallbackCell* cell)
{
    return cell && cell->Callback && Subscribe(key, *cell->Callback);
}

void Event::Dispatch(const EventType& event)
{
    if (!IsAliveAndActive())
        return;
    // A reference to the member would not do: reusing the slot destroys that member mid-delivery.
    std::shared_ptr<SubscriberMap> subscribers = Subscribers;
    subscribers->Deliver(event);
}

Component* Event::Create(int32_t ownerIndex)
{
    EventSystem* system = EventSystem::Instance();
    return system ? system->Add(ownerIndex) : nullptr;
}

uint32_t Event::RegisterType()
{
    return RegisterWith(&Create);
}

void Event::BuildFields()
{
    AddField(MakeFieldDescriptor<Event>("EventObserverCount", FieldKind::Plain,
                                        &FieldDescriptor::NumberToText<Event, uint32_t>,
                                        &FieldDescriptor::NumberByValueFromText<Event, uint32_t>,
                                        &Event::GetObserverCount, &Event::IgnoreObserverCount));
}

// The unnamed pointer only selects this overload by type; the element returned may no longer be
// alive.
Event* ResolveComponentAt(const Event*, int32_t index)
{
    EventSystem* system = EventSystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}
