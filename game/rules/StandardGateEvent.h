#pragma once
// The commands and arrival reports of a gate. They travel only through the gate object's own
// Event component: a sender builds one on its stack with no payload and dispatches it there,
// and the gate acts inside that call; the gate reports on the same component.

#include "engine/core/events/EventKeys.h"
#include "engine/core/events/EventNames.h"
#include "engine/core/events/EventType.h"

#include <cstdint>

class GameObject;

enum class StandardGateEventCode : int32_t
{
    Close = 1,  // a script: start closing
    Open = 2,   // a script: start opening
    Closed = 3, // the gate: the target reached the closed end
    Opened = 4, // the gate: the target reached the open end
};

class StandardGateEventType : public EntityEvent<StandardGateEventType, EventNames::StandardGateEventType>
{
public:
    using EntityEvent::EntityEvent;
    explicit StandardGateEventType(StandardGateEventCode code) : EntityEvent(static_cast<int32_t>(code)) {}

    // The prepared key of a code.
    static constexpr const EventKey& KeyOf(StandardGateEventCode code)
    {
        return StandardGateEventTypeKeys.Keys[static_cast<int32_t>(code) - 1];
    }
};

// Dispatches the code, without payload, on the object's Event component. False, with nothing
// sent, for a null object or one without an Event component.
bool SendGateEvent(GameObject* gate, StandardGateEventCode code);
