#pragma once
// Places one enemy, drawn from its filled enemy slots, at its own object's position after a
// delay drawn between "MinSpawnDelay" and "MaxSpawnDelay" (the two are not ordered: a maximum
// below the minimum draws between the two), and ends as soon as it is placed. With
// "SpawnLocally" the enemy becomes a child of the scenario's object, standing at its prefab
// position relative to it.
//
// Without a filled slot nothing is placed: the scenario says so in one line and ends.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"
#include "game/scenarios/waves/EnemySlots.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char HotspotSpawnScenario[] = "HotspotSpawnScenario";
}

class HotspotSpawnScenario : public Scenario<HotspotSpawnScenario, ComponentNames::HotspotSpawnScenario>
{
public:
    // Counts the delay once triggered and spawns when it is reached.
    void Update(float dt) override;

    // Places the enemy and ends the scenario.
    void SpawnEnemy();

    // "IsTriggered", "SpawnLocally", "MinSpawnDelay", "MaxSpawnDelay", "CurrentSpawnDelay",
    // "CurrentSpawnDelayTimer", the five enemy slots, "ScenarioTriggerId", "ScenarioStringId"
    // after "Active".
    static void BuildFields();

    bool GetSpawnLocally() const { return SpawnLocally; }
    void SetSpawnLocally(bool local) { SpawnLocally = local; }
    // The float setters store 0 for a negative value.
    float GetMinSpawnDelay() const { return MinSpawnDelay; }
    void SetMinSpawnDelay(float v) { MinSpawnDelay = v < 0.0f ? 0.0f : v; }
    float GetMaxSpawnDelay() const { return MaxSpawnDelay; }
    void SetMaxSpawnDelay(float v) { MaxSpawnDelay = v < 0.0f ? 0.0f : v; }
    float GetCurrentSpawnDelay() const { return CurrentSpawnDelay; }
    void SetCurrentSpawnDelay(float v) { CurrentSpawnDelay = v < 0.0f ? 0.0f : v; }
    float GetCurrentSpawnDelayTimer() const { return CurrentSpawnDelayTimer; }
    void SetCurrentSpawnDelayTimer(float v) { CurrentSpawnDelayTimer = v < 0.0f ? 0.0f : v; }
    template <int32_t S> uint32_t GetEnemyType() const { return Slots.Get(S); }
    template <int32_t S> void SetEnemyType(uint32_t hash) { Slots.Set(S, hash); }

    bool SpawnLocally = false;
    float MinSpawnDelay = 0.0f;
    float MaxSpawnDelay = 0.0f;
    float CurrentSpawnDelay = 0.0f;
    float CurrentSpawnDelayTimer = 0.0f;

    EnemySlots Slots;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override;

private:
    // A drawn delay, or the spawn at once without a minimum.
    void StartDelay();
};
