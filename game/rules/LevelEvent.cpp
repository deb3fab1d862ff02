/*
 * Allocates level events and hands them to the engine's queue, with compile-time checks that pin
 * the class id and end key.
 */
#include "game/rules/LevelEvent.h"

#include "engine/app/Engine.h"

static_assert(LevelEventType::ClassId == 3394112751u);
static_assert(LevelEventType::KeyOf(LEVEL_EVENT_END) == EventKey{3394112751u, 8});

void QueueLevelEvent(int32_t code, const std::string& name)
{
    Engine::Instance()->Events.Queue(new LevelEventType(code, new LevelEventData(name)));
}

void QueueLevelBegin()
{
    Engine::Instance()->Events.Queue(new LevelEventType(LEVEL_BEGIN));
}
