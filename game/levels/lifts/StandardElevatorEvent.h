#pragma once
// The commands and reports of a lift, delivered only through the lift object's Event component.
// A Move may carry a StandardElevatorEventData that the event owns and deletes.

#include "engine/base/math/Vec3.h"
#include "engine/core/events/EventKeys.h"
#include "engine/core/events/EventNames.h"
#include "engine/core/events/EventType.h"

#include <cstdint>

class GameObject;

enum class StandardElevatorEventCode : int32_t
{
    Move = 1,    // a script: start, resume or repeat a move (optional payload)
    Arrived = 2, // the lift: it reached EndPosition, or a Move found nothing left to do
    Stop = 3,    // a script: stop where it is
    Stopped = 4, // the lift: a Stop interrupted a move
};

// A new travel for a Move. Value is seconds when IsTimeBased, else units per second; the lift
// takes its absolute value. Interrupt accepts the move while a stopped move has distance left.
class StandardElevatorEventData : public EventData
{
public:
    StandardElevatorEventData(const Vec3& start, const Vec3& end, bool isTimeBased, float value, bool loops,
                              bool interrupt)
        : StartPosition(start), EndPosition(end), IsTimeBased(isTimeBased), Value(value), Loops(loops),
          Interrupt(interrupt)
    {
    }

    Vec3 StartPosition;
    Vec3 EndPosition;
    bool IsTimeBased = true;
    float Value = 0.0f;
    bool Loops = false;
    bool Interrupt = false;
};

class StandardElevatorEventType
    : public EntityEvent<StandardElevatorEventType, EventNames::StandardElevatorEventType>
{
public:
    using EntityEvent::EntityEvent;
    explicit StandardElevatorEventType(StandardElevatorEventCode code, EventData* data = nullptr)
        : EntityEvent(static_cast<int32_t>(code), data)
    {
    }

    static constexpr const EventKey& KeyOf(StandardElevatorEventCode code)
    {
        return StandardElevatorEventTypeKeys.Keys[static_cast<int32_t>(code) - 1];
    }
};

// Dispatches the code on the object's Event component; the event takes the payload (null for
// none) and deletes it afterwards, also when nothing is sent. False for a null object or one
// without an Event component.
bool SendElevatorEvent(GameObject* lift, StandardElevatorEventCode code, EventData* data = nullptr);
