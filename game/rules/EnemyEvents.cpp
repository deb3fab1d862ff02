/*
 * Checks the prepared class id and the Destroyed key at compile time, and dispatches enemy events
 * through the engine, which must already exist.
 */
#include "game/rules/EnemyEvents.h"

#include "engine/app/Engine.h"

static_assert(EnemyEventType::ClassId == HashName(std::string_view("EnemyEventType")));
static_assert(EnemyEventType::KeyOf(EnemyEventCode::Destroyed) == EventKey{EnemyEventType::ClassId, 2});

void RaiseEnemyEvent(EnemyEventCode code, EnemyKind kind)
{
    const EnemyEventType event(static_cast<int32_t>(code), new EnemyEventData(kind));
    Engine::Instance()->Events.Dispatch(event);
}
