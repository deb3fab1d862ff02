#pragma once
// The boss arena: each direct child of its object is a landing spot with the locators
// "SpotLeft", "SpotRight", "SpawnLoc1", "SpawnLoc2" and "InitialLookAt" below it. The boss asks
// for a random spot at each descent (never the one before while there are two or more) and,
// once it has lost its first rocket pod, switches on the minion waves: "SpawnNum" minions every
// "SpawnInterval" seconds, dropped in at world height 57 above a random spawn locator. Level
// scripts hold the waves back and let them go again with two LEVEL_EVENT_UPDATE names.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/events/EventType.h"
#include "game/enemies/boss/BossSpot.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ComponentNames
{
inline constexpr char Enemy_Roenin_ScriptedData[] = "Enemy_Roenin_ScriptedData";
}

class Enemy_Roenin_ScriptedData : public GameComponent<Enemy_Roenin_ScriptedData, ComponentNames::Enemy_Roenin_ScriptedData>
{
public:
    // The world height minions appear at; they come down by their own behaviour.
    static constexpr float MinionDropHeight = 57.0f;

    // Reads the spots (a missing locator stands at its spot; a missing or coincident
    // "InitialLookAt" leaves the heading the identity) and subscribes to LEVEL_EVENT_UPDATE.
    void Init() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // A random spot other than the last one returned. One spot is returned every time; with no
    // spot at all the default spot (origin, no sweep targets) comes back.
    BossSpot PickSpot();
    // The boss's switch: waves on, the first one due at the next update.
    void StartSpawning();
    void OnSpawnLimitEvent(const EventType& event);

    // "Spawn", "SpawnInterval", "SpawnNum", "IsSpawnLimited", "InLimitEventId",
    // "OverLimitEventId" after "Active".
    static void BuildFields();

    uint32_t GetSpawn() const { return Spawn; }
    void SetSpawn(uint32_t hash) { Spawn = hash; }
    float GetSpawnInterval() const { return SpawnInterval; }
    void SetSpawnInterval(float seconds) { SpawnInterval = seconds; }
    int32_t GetSpawnNum() const { return SpawnNum; }
    void SetSpawnNum(int32_t count) { SpawnNum = count; }
    bool GetIsSpawnLimited() const { return IsSpawnLimited; }
    void SetIsSpawnLimited(bool limited) { IsSpawnLimited = limited; }
    const std::string& GetInLimitEventId() const { return InLimitEventId; }
    void SetInLimitEventId(const std::string& name) { InLimitEventId = name; }
    const std::string& GetOverLimitEventId() const { return OverLimitEventId; }
    void SetOverLimitEventId(const std::string& name) { OverLimitEventId = name; }

    uint32_t Spawn = 0;
    float SpawnInterval = 10.0f;
    int32_t SpawnNum = 4;
    bool IsSpawnLimited = false;
    std::string InLimitEventId;
    std::string OverLimitEventId;

    float SpawnTimer = 0.0f;
    bool SpawningOn = false;
    std::vector<BossSpot> Spots;
    int32_t LastSpot = 0;
    ScenarioSubscription Subscription;

private:
    void SpawnWave();
};
