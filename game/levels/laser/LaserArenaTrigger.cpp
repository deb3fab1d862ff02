/*
 * Turns the player's first contact into the start of the laser arena. Init connects the arena's
 * Begin handler to this object's own Event component, and the contact dispatches through that
 * component before the object is destroyed.
 */
#include "game/levels/laser/LaserArenaTrigger.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/events/Event.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "game/levels/laser/LaserArenaEvent.h"
#include "game/levels/laser/LaserEvent.h"

REGISTER_COMPONENT(LaserArenaTrigger);

void LaserArenaTrigger::Init()
{
    GameObject* arena = FindGameObject("LaserEvent_MkII");
    GameObject* owner = GetOwner();
    if (!owner)
        return;
    Event* events = owner->GetEvent();
    if (!events)
        events = static_cast<Event*>(owner->AddComponent(Event::ClassTypeId));
    LaserEvent* target = arena ? arena->Get<LaserEvent>() : nullptr;
    if (events && target)
        events->Subscribe(LaserArenaEventType::KeyOf(LaserArenaEventCode::PlayerEntered),
                          EventMemberCallback<LaserEvent>(CompHandle<LaserEvent>(target), &LaserEvent::Begin));
}

void LaserArenaTrigger::OnCollisionEnter(Collision3D* other)
{
    // The layer test comes first, so another object's contact neither reports nor uses up the
    // volume.
    if (!other || other->MaskLayer != PlayerLayer)
        return;
    GameObject* owner = GetOwner();
    if (!owner)
        return;
    // Dispatching must precede Destroy, because the subscription lives on the owner's Event
    // component.
    if (Event* events = owner->GetEvent())
    {
        LaserArenaEventType event(LaserArenaEventCode::PlayerEntered);
        events->Dispatch(event);
    }
    // A handler may already have marked the owner for destruction, so it is not destroyed twice.
    if (!owner->DestroyPending)
        owner->Destroy();
}
