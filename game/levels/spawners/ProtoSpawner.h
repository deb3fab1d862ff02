#pragma once
// A test spawner: each press of its key drops "MinEnemies" to "MaxEnemies" enemies, fish tanks
// ("SpawnedFishTankMk2") and heli-sharks ("HeliShark"), at random points of a disc around it.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char ProtoSpawner[] = "ProtoSpawner";
}

class ProtoSpawner : public GameComponent<ProtoSpawner, ComponentNames::ProtoSpawner>
{
public:
    // Enabled when a kind is on and 1 <= MinEnemies <= MaxEnemies; only then are the two prefabs
    // preloaded.
    void Init() override;
    // A fresh press of the key (down now, up the frame before) spawns.
    void Update(float dt) override;

    static void BuildFields();

    float GetSpawnRadius() const { return SpawnRadius; }
    void SetSpawnRadius(float v) { SpawnRadius = v; }
    int32_t GetMinEnemies() const { return MinEnemies; }
    void SetMinEnemies(int32_t v) { MinEnemies = v; }
    int32_t GetMaxEnemies() const { return MaxEnemies; }
    void SetMaxEnemies(int32_t v) { MaxEnemies = v; }
    bool GetHasHeliSharks() const { return HasHeliSharks; }
    void SetHasHeliSharks(bool v) { HasHeliSharks = v; }
    bool GetHasFishTanks() const { return HasFishTanks; }
    void SetHasFishTanks(bool v) { HasFishTanks = v; }
    int32_t GetChanceSharks() const { return ChanceSharks; }
    void SetChanceSharks(int32_t v) { ChanceSharks = v; }
    int32_t GetChanceFishes() const { return ChanceFishes; }
    void SetChanceFishes(int32_t v) { ChanceFishes = v; }
    char GetInputKeyToSpawn() const { return InputKeyToSpawn; }
    void SetInputKeyToSpawn(char v) { InputKeyToSpawn = v; }
    float GetMinFallDuration() const { return MinFallDuration; }
    void SetMinFallDuration(float v) { MinFallDuration = v; }
    float GetMaxFallDuration() const { return MaxFallDuration; }
    void SetMaxFallDuration(float v) { MaxFallDuration = v; }

    float SpawnRadius = 30.0f;
    int32_t MinEnemies = 3;
    int32_t MaxEnemies = 5;
    bool HasHeliSharks = false;
    bool HasFishTanks = true;
    int32_t ChanceSharks = 50; // stored only
    int32_t ChanceFishes = 50; // stored only
    char InputKeyToSpawn = 'q';
    float MinFallDuration = 0.35f; // stored only
    float MaxFallDuration = 0.7f;  // stored only

    bool Enabled = false;
    Vec3 Centre;
    uint32_t FishTankPrefab = 0;
    uint32_t HeliSharkPrefab = 0;
};
