#pragma once
// The global event of the player: a purchase at a stand that sells no weapon (queued), the tank
// driven this frame and the end of the player tank's destruction (both dispatched at once). Level
// scripts and the level manager listen by key; none of them reads a payload.

#include "engine/core/events/EventKeys.h"
#include "engine/core/events/EventNames.h"
#include "engine/core/events/EventType.h"

#include <cstdint>
#include <string_view>

enum PlayerEventCode : int32_t
{
    NONE = 0,        // only a value of listeners' fields; never raised
    PLAYER_BUY = 1,  // a stand without a weapon was paid for
    PLAYER_MOVE = 2, // the tank has movement input this frame
    PLAYER_DEAD = 3, // the player's tank has finished its destruction
};

// The payload of a purchase; it carries nothing.
class PlayerEventData : public EventData
{
};

class PlayerEventType : public GlobalEvent<PlayerEventType, EventNames::PlayerEventType>
{
public:
    using GlobalEvent::GlobalEvent;

    // The prepared keys of codes 1 to 3.
    static constexpr const EventKey& KeyOf(int32_t code) { return PlayerEventTypeKeys.Keys[code - 1]; }
};

// The texts scene files use for the codes: "NONE", "PLAYER_BUY", "PLAYER_MOVE", "PLAYER_DEAD"
// (exact case). A code outside 0..3 has no text (null); an unknown text gives false.
const char* PlayerEventCodeText(int32_t code);
bool PlayerEventCodeFromText(std::string_view text, int32_t& code);

// Dispatches an event of the code without payload on the engine's bus, at once (PLAYER_MOVE,
// PLAYER_DEAD).
void DispatchPlayerEvent(int32_t code);
// Queues an event of the code with a new PlayerEventData; a later event step delivers it
// (PLAYER_BUY).
void QueuePlayerEvent(int32_t code);
