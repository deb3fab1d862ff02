#pragma once
// The event keys whose codes are fixed in the program, one set per event type. The meaning of
// each code belongs to the owner of the event type.

#include "engine/core/events/EventNames.h"
#include "engine/core/components/Registration.h"

PREPARE_EVENT_KEYS(StandardGateEventType, 1, 2, 3, 4);
PREPARE_EVENT_KEYS(StandardElevatorEventType, 1, 2, 3, 4);
PREPARE_EVENT_KEYS(EnemyEventType, 1, 2);
PREPARE_EVENT_KEYS(LevelEventType, 1, 2, 3, 4, 5, 6, 7, 8);
PREPARE_EVENT_KEYS(PlayerEventType, 1, 2, 3);
PREPARE_EVENT_KEYS(TriggerEventType, 1, 2, 3, 4, 5);
PREPARE_EVENT_KEYS(LaserArenaEventType, 1, 2);
PREPARE_EVENT_KEYS(TestObjectEventType, 1);
