/*
 * Holds a single subscription, PlayerWatch, and ends the scenario when it fires. Changes of state
 * go through Listen, which builds the key from PlayerEventName at the time of the call; the code
 * must therefore be set before listening starts.
 */
#include "game/scenarios/handoff/PlayerScenario.h"

#include "engine/core/components/Registration.h"
#include "game/rules/PlayerEvents.h"

REGISTER_COMPONENT(PlayerScenario);

void PlayerScenario::OnInit()
{
    // The handler has to be in place before Listen can subscribe it.
    PlayerWatch.Reset(MakeCallbackCell<PlayerScenario>(this, &PlayerScenario::OnPlayerEvent));
    if (IsTriggered)
        Listen(true);
}

void PlayerScenario::Listen(bool on)
{
    if (!on)
        PlayerWatch.Unsubscribe();
    else if (PlayerEventName >= PLAYER_BUY && PlayerEventName <= PLAYER_DEAD)
        PlayerWatch.Subscribe(PlayerEventType::KeyOf(PlayerEventName));
}

void PlayerScenario::OnTriggered()
{
    Listen(true);
}

void PlayerScenario::OnIsTriggeredChanged(bool value)
{
    Listen(value);
}

// The handler points at this object, so the subscription must not outlive it.
void PlayerScenario::OnDestroyed()
{
    Listen(false);
}

void PlayerScenario::OnPlayerEvent(const EventType&)
{
    QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
    Listen(false);
    Active = 0;
}

void PlayerScenario::SetSupportedEventCount(int32_t code)
{
    // The unsigned comparison rejects both ends at once: -1 turns into 4294967295 and fails just
    // as 4 does.
    if (static_cast<uint32_t>(code) > static_cast<uint32_t>(PLAYER_DEAD))
        return;
    // The old subscription is dropped before the code changes and taken up again under the new
    // one. Before the start nothing is moved, since OnInit subscribes with whatever code is set by
    // then.
    const bool moves = Started && IsTriggered;
    if (moves)
        Listen(false);
    PlayerEventName = code;
    if (moves)
        Listen(true);
}

const char* PlayerScenario::GetPlayerEventNameText() const
{
    const char* text = PlayerEventName == NONE ? nullptr : PlayerEventCodeText(PlayerEventName);
    return text ? text : "NONE";
}

void PlayerScenario::SetPlayerEventNameText(const char* text)
{
    int32_t code = 0;
    if (text && PlayerEventCodeFromText(text, code))
        PlayerEventName = code;
}

void PlayerScenario::BuildFields()
{
    using T = PlayerScenario;
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    AddIntField("SupportedEventCount", &T::GetSupportedEventCount, &T::SetSupportedEventCount);
    AddField(MakeFieldDescriptor<T>("PlayerEventName", FieldKind::Plain, &FieldText::CStringToText<T>,
                                    &FieldText::CStringFromText<T>, &T::GetPlayerEventNameText,
                                    &T::SetPlayerEventNameText));
}
