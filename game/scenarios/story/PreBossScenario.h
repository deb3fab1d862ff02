#pragma once
// The timed survival event before a boss: a countdown in a timer overlay at the top of the
// screen while every "SpawnInterval" seconds one of three tile events (bottom, middle, top) is
// raised at random, each once. It ends when the time runs out, or earlier when the switch event
// arrives: that starts the boss-turret show, framed by two fades to black and back.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <string>
#include <vector>

class GUIImage;
class GUIText;

namespace ComponentNames
{
inline constexpr char PreBossScenario[] = "PreBossScenario";
}

enum PreBossState : int32_t
{
    PreBossIdle = 0,
    PreBossCountdown = 1,
    PreBossDarkenForTurret = 2,
    PreBossTurretShow = 3,
    PreBossDarkenAfterTurret = 4,
    PreBossBrighten = 5,
    PreBossClosing = 6,
};

class PreBossScenario : public Scenario<PreBossScenario, ComponentNames::PreBossScenario>
{
public:
    void Update(float dt) override;
    void OnSwitchEvent(const EventType& event);
    void OnTurretOverEvent(const EventType& event);

    // The seconds left as the countdown shows them: three significant digits above one second,
    // two at or below, always with a decimal point, padded with "0" to four characters.
    static std::string CountdownText(float seconds);

    // "IsTriggered" ... "ScenarioStringId" after "Active", 21 in all.
    static void BuildFields();

    float EventDuration = 40.0f;
    float EventTimer = 0.0f;
    std::string SwitchEventId;
    float SpawnInterval = 10.0f;
    float NextSpawnTime = 0.0f;
    std::string TileTopEventName, TileMidEventName, TileBotEventName;
    // Whether the tile's event has been raised.
    bool TileTopActive = false, TileMidActive = false, TileBotActive = false;
    std::string BossTurretEventName, BTEventOverName, BTFadeOverName;
    float EventFadeDuration = 1.0f;
    float EventFadeTimer = 0.0f;
    float GUIFadeDuration = 1.0f;
    float GUIFadeTimer = 0.0f;

    int32_t State = PreBossIdle;
    std::vector<int32_t> TilePool; // 0 bottom, 1 middle, 2 top, not raised yet
    GUIText* Countdown = nullptr;
    GUIImage* Overlay = nullptr;
    GUIImage* Black = nullptr;
    ScenarioSubscription Switch;
    ScenarioSubscription TurretOver;

protected:
    void OnInit() override;
    void OnTriggered() override { Begin(); }
    void OnDestroyed() override
    {
        Switch.Unsubscribe();
        TurretOver.Unsubscribe();
    }

private:
    void Begin();
    const std::string& TileName(int32_t tile) const;
    bool& TileRaised(int32_t tile);
    void SetDisplayAlpha(float alpha);
    void SetDisplayActive(bool active);
    // The black screen's alpha from the fade timer; a fade of no length is at its end at once.
    void UpdateBlack(bool darkening);
};
