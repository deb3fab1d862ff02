/*
 * Translates player event codes to and from their scene-file texts and puts player events on the
 * engine's bus, either at once or queued.
 */
#include "game/rules/PlayerEvents.h"

#include "engine/app/Engine.h"

static_assert(PlayerEventType::ClassId == HashName(std::string_view("PlayerEventType")));
static_assert(PlayerEventType::KeyOf(PLAYER_DEAD) == EventKey{PlayerEventType::ClassId, 3});

namespace
{
// The index is the code, so the order must follow PlayerEventCode.
constexpr const char* CodeTexts[] = {"NONE", "PLAYER_BUY", "PLAYER_MOVE", "PLAYER_DEAD"};
constexpr int32_t CodeCount = static_cast<int32_t>(sizeof CodeTexts / sizeof CodeTexts[0]);
} // namespace

const char* PlayerEventCodeText(int32_t code)
{
    return code >= 0 && code < CodeCount ? CodeTexts[code] : nullptr;
}

bool PlayerEventCodeFromText(std::string_view text, int32_t& code)
{
    // An unknown text leaves the caller's code unchanged.
    for (int32_t i = 0; i < CodeCount; ++i)
    {
        if (text == CodeTexts[i])
        {
            code = i;
            return true;
        }
    }
    return false;
}

void DispatchPlayerEvent(int32_t code)
{
    // A local suffices for immediate dispatch; the queued event must outlive its function and is
    // allocated.
    const PlayerEventType event(code);
    Engine::Instance()->Events.Dispatch(event);
}

void QueuePlayerEvent(int32_t code)
{
    Engine::Instance()->Events.Queue(new PlayerEventType(code, new PlayerEventData()));
}
