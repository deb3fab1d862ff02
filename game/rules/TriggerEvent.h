#pragma once
// What a trigger volume (and a level-2 floor plate) announces on the global bus. Every event
// carries a TriggerEventData; it is dispatched at once and destroyed right after, so Other is
// valid only while the listeners run: keep a handle, never the pointer.

#include "engine/core/events/EventKeys.h"
#include "engine/core/events/EventNames.h"
#include "engine/core/events/EventType.h"

#include <cstdint>

class Collision3D;

enum class TriggerEventCode : int32_t
{
    PlayerEnter = 1, // a layer-3 collider (the player tank) entered; Other null
    PlayerExit = 2,  // it left; Other null
    Layer1Enter = 3, // a layer-1 collider entered; Other is it
    Layer1Exit = 4,  // it left
    Layer8Enter = 5, // a layer-8 collider entered (leaving raises nothing)
};

class TriggerEventData : public EventData
{
public:
    TriggerEventData(int32_t eventId, Collision3D* other) : EventId(eventId), Other(other) {}

    int32_t EventId = 0;
    Collision3D* Other = nullptr; // not owned
};

class TriggerEventType : public GlobalEvent<TriggerEventType, EventNames::TriggerEventType>
{
public:
    using GlobalEvent::GlobalEvent;

    static constexpr const EventKey& KeyOf(TriggerEventCode code)
    {
        return TriggerEventTypeKeys.Keys[static_cast<int32_t>(code) - 1];
    }
};

// Builds the event with its payload on the stack, dispatches it on the engine's bus at once and
// destroys it.
void DispatchTriggerEvent(TriggerEventCode code, int32_t eventId, Collision3D* other);

// The payload of a trigger event, or null when the event carries none.
const TriggerEventData* TriggerDataOf(const EventType& event);
