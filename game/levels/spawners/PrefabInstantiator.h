#pragma once
// Places copies of a prefab at random points of a disc around its object once a trigger volume
// starts it: after "StartDelay", a random number between "SpawnQtyMin" and "SpawnQtyMax", one per
// "IntervalDelay" or all at once, each farther than "DistanceOffset" from every earlier one. Its
// start and end are level events named "ScenarioStringId".

#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ComponentNames
{
inline constexpr char PrefabInstantiator[] = "PrefabInstantiator";
}

class PrefabInstantiator : public GameComponent<PrefabInstantiator, ComponentNames::PrefabInstantiator>
{
public:
    // A crowded disc would keep the search for a far enough point going for ever: after this
    // many draws the candidate farthest from the earlier points is taken.
    static constexpr int32_t MaxPointTries = 64;

    void Init() override;
    void Update(float dt) override;

    static void BuildFields();

    const std::string& GetScenarioStringId() const { return ScenarioStringId; }
    void SetScenarioStringId(const std::string& id) { ScenarioStringId = id; }
    uint32_t GetTargetPrefab() const { return TargetPrefab; }
    void SetTargetPrefab(uint32_t hash) { TargetPrefab = hash; }
    float GetSpawnRadius() const { return SpawnRadius; }
    void SetSpawnRadius(float v) { SpawnRadius = v; }
    float GetDistanceOffset() const { return DistanceOffset; }
    void SetDistanceOffset(float v) { DistanceOffset = v; }
    float GetStartDelay() const { return StartDelay; }
    void SetStartDelay(float v) { StartDelay = v; }
    float GetIntervalDelay() const { return IntervalDelay; }
    void SetIntervalDelay(float v) { IntervalDelay = v; }
    int32_t GetSpawnQtyMin() const { return SpawnQtyMin; }
    void SetSpawnQtyMin(int32_t v) { SpawnQtyMin = v; }
    int32_t GetSpawnQtyMax() const { return SpawnQtyMax; }
    void SetSpawnQtyMax(int32_t v) { SpawnQtyMax = v; }
    float GetSpawnHeight() const { return SpawnHeight; }
    void SetSpawnHeight(float v) { SpawnHeight = v; }
    bool GetDestroyWhenDone() const { return DestroyWhenDone; }
    void SetDestroyWhenDone(bool v) { DestroyWhenDone = v; }

    std::string ScenarioStringId;
    uint32_t TargetPrefab = 0;
    float SpawnRadius = 20.0f;
    float DistanceOffset = 2.5f;
    float StartDelay = 0.0f;
    float IntervalDelay = 0.0f;
    int32_t SpawnQtyMin = 1;
    int32_t SpawnQtyMax = 2;
    float SpawnHeight = 2.0f;
    bool DestroyWhenDone = false;

    // Set by the trigger volume that starts it.
    bool Triggered = false;
    float StartTimer = 0.0f;
    int32_t Remaining = 0;
    bool Spawning = false;
    float IntervalTimer = 0.0f;
    Vec3 Origin;
    std::vector<Vec2> Offsets; // never emptied: later triggers keep away from earlier points

private:
    void Start();
    void PlaceCopy();
    Vec2 DrawPoint() const;
};
