#pragma once
// Lets a level script wait for the player: once triggered it listens for one kind of player
// event, "PlayerEventName" (a purchase, tank movement or the player's death), and ends on the
// first. "NONE" listens to nothing, so such a scenario never ends after its trigger.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char PlayerScenario[] = "PlayerScenario";
}

class PlayerScenario : public Scenario<PlayerScenario, ComponentNames::PlayerScenario>
{
public:
    // The number of "PlayerEventName" values, which the "SupportedEventCount" field always reads.
    static constexpr int32_t SupportedEvents = 4;

    // The first event of the chosen code (its data is not read): the end is queued, the handler
    // withdraws and Active is cleared. The move and death events are dispatched at once, so this
    // runs inside the raiser's own update.
    void OnPlayerEvent(const EventType& event);

    // "IsTriggered", "ScenarioTriggerId", "ScenarioStringId", "SupportedEventCount",
    // "PlayerEventName" after "Active".
    static void BuildFields();

    int32_t GetSupportedEventCount() const { return SupportedEvents; }
    // 0 to 3 becomes the event code, moving a running scenario's subscription; other values
    // (a scene written by the game holds 4) change nothing.
    void SetSupportedEventCount(int32_t code);
    // The code's word, "NONE" for any value outside 1..3; only the four exact words are read
    // and the subscription is not moved.
    const char* GetPlayerEventNameText() const;
    void SetPlayerEventNameText(const char* text);

    int32_t PlayerEventName = 0;
    ScenarioSubscription PlayerWatch;

protected:
    void OnInit() override;
    void OnTriggered() override;
    void OnIsTriggeredChanged(bool value) override;
    void OnDestroyed() override;

private:
    // Under {PlayerEventType, code} for codes 1 to 3; nothing for 0.
    void Listen(bool on);
};
