#pragma once
// Puts a wave of enemies into the level: a random number between "MinSpawn" and "MaxSpawn",
// each an instance of a prefab drawn from the filled enemy slots and placed at a hotspot drawn
// from the object's direct children (named "HotSpotName", or all of them), all at once or one
// per drawn delay. Once the last is placed it switches on the AreaScenario of the object named
// "AreaScenarioName" (a sibling, or a root for a root wave) and ends on the LEVEL_EVENT_END
// "WaveCompleteId", typically that area's own end.
//
// Draws, in this order: the size (only when MinSpawn < MaxSpawn), the delay (only when
// MaxSpawnDelay > MinSpawnDelay > 0), then per enemy the slot, the instantiation and the hotspot.
// The wave's counters are fields, so a saved scene resumes a wave part-way.
//
// Bad data: a wave without a hotspot places its enemies at its own object's position; a size
// above MaxWaveSize is cut to it; an enemy whose prefab builds nothing is counted as placed. A
// wave whose prefabs are all missing places nothing, says so in one line and ends at once
// instead of waiting for an arena that will never be armed. Each says so once per wave.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"
#include "game/scenarios/waves/EnemySlots.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ComponentNames
{
inline constexpr char EnemyWaveScenario[] = "EnemyWaveScenario";
}

class EnemyWaveScenario : public Scenario<EnemyWaveScenario, ComponentNames::EnemyWaveScenario>
{
public:
    static constexpr int32_t MaxWaveSize = 256;

    // One enemy per frame while a delayed wave is being placed; the timer's overshoot carries
    // over to the next enemy.
    void Update(float dt) override;

    // Draws the wave (unless a size is already stored) and, without a delay, places all of it.
    void StartWave();
    // Every LEVEL_EVENT_END once the wave is placed; "WaveCompleteId" ends the scenario.
    // Ignored while inactive.
    void OnWaveComplete(const EventType& event);
    // The area handle from "AreaScenarioName": the first candidate of that name decides; no
    // candidate of that name keeps the handle.
    void FindAreaScenario();

    // "IsTriggered", "HotSpotName", "AreaScenarioName", "MinSpawn", "MaxSpawn",
    // "CurrentSpawnCount", "CurrentSpawnCounter", "MinSpawnDelay", "MaxSpawnDelay",
    // "CurrentSpawnDelay", "CurrentSpawnDelayTimer", the five enemy slots, "ScenarioTriggerId",
    // "ScenarioStringId", "WaveCompleteId" after "Active".
    static void BuildFields();

    const std::string& GetHotSpotName() const { return HotSpotName; }
    void SetHotSpotName(const std::string& name) { HotSpotName = name; }
    const std::string& GetAreaScenarioName() const { return AreaScenarioName; }
    // Looks the area up again once started.
    void SetAreaScenarioName(const std::string& name);
    const std::string& GetWaveCompleteId() const { return WaveCompleteId; }
    void SetWaveCompleteId(const std::string& name) { WaveCompleteId = name; }
    // The integer and float setters store 0 for a negative value.
    int32_t GetMinSpawn() const { return MinSpawn; }
    void SetMinSpawn(int32_t v) { MinSpawn = v < 0 ? 0 : v; }
    int32_t GetMaxSpawn() const { return MaxSpawn; }
    void SetMaxSpawn(int32_t v) { MaxSpawn = v < 0 ? 0 : v; }
    int32_t GetCurrentSpawnCount() const { return CurrentSpawnCount; }
    void SetCurrentSpawnCount(int32_t v) { CurrentSpawnCount = v < 0 ? 0 : v; }
    int32_t GetCurrentSpawnCounter() const { return CurrentSpawnCounter; }
    void SetCurrentSpawnCounter(int32_t v) { CurrentSpawnCounter = v < 0 ? 0 : v; }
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

    std::string HotSpotName;
    std::string AreaScenarioName;
    int32_t MinSpawn = 1;
    int32_t MaxSpawn = 1;
    int32_t CurrentSpawnCount = 0;
    int32_t CurrentSpawnCounter = 0;
    float MinSpawnDelay = 0.0f;
    float MaxSpawnDelay = 0.0f;
    float CurrentSpawnDelay = 0.0f;
    float CurrentSpawnDelayTimer = 0.0f;
    std::string WaveCompleteId;

    EnemySlots Slots;
    // World positions of the hotspots, taken at Init.
    std::vector<Vec3> Hotspots;
    CompHandle<CustomComponent> Area;
    ScenarioSubscription WaveComplete;
    // This wave: enemies actually built, and prefabs that built nothing.
    int32_t Built = 0;
    int32_t Failed = 0;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override;
    void OnIsTriggeredChanged(bool value) override;

private:
    void CollectHotspots();
    // A size above MaxWaveSize (a scene's or a saved one) is cut to it, with a line.
    void ClampWaveSize();
    // One enemy: slot draw, instantiation, hotspot draw, placed at the hotspot plus its prefab
    // position; then the counter.
    void PlaceOne();
    // Subscribes the completion and arms the area, or ends a wave that built nothing.
    void CompleteWave();
    // The line of a wave fault, "EnemyWaveScenario on <object>: <what>".
    void Say(const std::string& what) const;
};
