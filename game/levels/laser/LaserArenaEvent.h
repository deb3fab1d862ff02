#pragma once
// The laser arena's one report: the player tank drove into the arena's entrance volume. It
// travels only through the entrance volume's own Event component, without payload.

#include "engine/core/events/EventKeys.h"
#include "engine/core/events/EventNames.h"
#include "engine/core/events/EventType.h"

#include <cstdint>

enum class LaserArenaEventCode : int32_t
{
    PlayerEntered = 1,
};

class LaserArenaEventType : public EntityEvent<LaserArenaEventType, EventNames::LaserArenaEventType>
{
public:
    using EntityEvent::EntityEvent;
    explicit LaserArenaEventType(LaserArenaEventCode code) : EntityEvent(static_cast<int32_t>(code)) {}

    static constexpr const EventKey& KeyOf(LaserArenaEventCode code)
    {
        return LaserArenaEventTypeKeys.Keys[static_cast<int32_t>(code) - 1];
    }
};
