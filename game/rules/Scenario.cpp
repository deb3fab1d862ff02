/*
 * Ties one callback cell to at most one key on the bus, remembering that key so the later
 * withdrawal matches the subscription.
 */
#include "game/rules/Scenario.h"

#include "engine/app/Engine.h"

void ScenarioSubscription::Reset(CallbackCell* cell)
{
    // Must precede the freeing, because the bus is given the old cell to find its entry.
    Unsubscribe();
    DestroyCallbackCell(Cell);
    Cell = cell;
}

void ScenarioSubscription::Subscribe(const EventKey& key)
{
    if (!Cell)
        return;
    if (Subscribed)
    {
        if (SubscribedKey == key)
            return;
        Unsubscribe();
    }
    EventSystem& events = Engine::Instance()->Events;
    // Refused only when an equal callback is already stored, which is this one.
    events.Subscribe(key, Cell);
    SubscribedKey = key;
    Subscribed = true;
}

void ScenarioSubscription::Unsubscribe()
{
    if (!Subscribed || !Cell)
        return;
    Engine::Instance()->Events.Unsubscribe(SubscribedKey, Cell);
    Subscribed = false;
}
