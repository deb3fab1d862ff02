#pragma once
// The global event by which enemies announce their life: Created from their Init, Destroyed
// from their death step. It is always dispatched at once, never queued, so a listener hears it
// inside the raising call; the level manager counts the live enemies of each kind from it.

#include "engine/core/events/EventKeys.h"
#include "engine/core/events/EventNames.h"
#include "engine/core/events/EventType.h"

#include <cstdint>

enum class EnemyEventCode : int32_t
{
    Created = 1,
    Destroyed = 2,
};

enum class EnemyKind : int32_t
{
    FishTank = 0,
    HeliShark = 1,
    ShellFish = 2,
};

// The payload: the kind of the enemy that raised the event.
class EnemyEventData : public EventData
{
public:
    explicit EnemyEventData(EnemyKind kind) : Kind(static_cast<int32_t>(kind)) {}

    int32_t Kind = 0; // an EnemyKind
};

class EnemyEventType : public GlobalEvent<EnemyEventType, EventNames::EnemyEventType>
{
public:
    using GlobalEvent::GlobalEvent;

    // The payload as enemy data, or null when there is none.
    const EnemyEventData* EnemyData() const { return dynamic_cast<const EnemyEventData*>(GetData()); }

    // The prepared keys of Created and Destroyed.
    static constexpr const EventKey& KeyOf(EnemyEventCode code)
    {
        return EnemyEventTypeKeys.Keys[static_cast<int32_t>(code) - 1];
    }
};

// The sequence every enemy behaviour uses: an event with the code and a new payload of the
// kind, built on the stack, dispatched at once on the engine's bus, then destroyed with its
// payload.
void RaiseEnemyEvent(EnemyEventCode code, EnemyKind kind);
