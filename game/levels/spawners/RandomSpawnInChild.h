#pragma once
// Every "Interval" seconds places 1 to "SpawnPerInterval" copies of "SpawnObj", each at the world
// position of a child of its object drawn at random (among the children it had at Init).

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <vector>

namespace ComponentNames
{
inline constexpr char RandomSpawnInChild[] = "RandomSpawnInChild";
}

class Transform;

class RandomSpawnInChild : public GameComponent<RandomSpawnInChild, ComponentNames::RandomSpawnInChild>
{
public:
    void Init() override;
    // Prints the drawn child and the copies still to place in the batch, one line per copy.
    void Update(float dt) override;

    static void BuildFields();

    uint32_t GetSpawnObj() const { return SpawnObj; }
    void SetSpawnObj(uint32_t hash) { SpawnObj = hash; }
    float GetInterval() const { return Interval; }
    void SetInterval(float v) { Interval = v; }
    int32_t GetSpawnPerInterval() const { return SpawnPerInterval; }
    void SetSpawnPerInterval(int32_t v) { SpawnPerInterval = v; }

    uint32_t SpawnObj = 0;
    float Interval = 0.0f;
    // At least one copy per batch; 0 or less counts as 1.
    int32_t SpawnPerInterval = 1;

    std::vector<CompHandle<Transform>> Children;
    float BatchTimer = 0.0f;
};
