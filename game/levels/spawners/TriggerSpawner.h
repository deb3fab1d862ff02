#pragma once
// Drops a random number of fish tanks and heli-sharks at random points of a disc when the player
// tank leaves its trigger volume: once (the spawner's object goes with its volume) or at every
// exit.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char TriggerSpawner[] = "TriggerSpawner";
}

class TriggerSpawner : public GameComponent<TriggerSpawner, ComponentNames::TriggerSpawner>
{
public:
    // A "SpawnCtr" of exactly (0, 0, 0) becomes the object's world position.
    void Init() override;
    // Only the player tank's layer (3) leaving the volume arms the spawner.
    void OnCollisionExit(Collision3D* other) override;
    void Update(float dt) override;
    void Spawn();

    static void BuildFields();

    Vec3 GetSpawnCtr() const { return SpawnCtr; }
    void SetSpawnCtr(Vec3 v) { SpawnCtr = v; }
    float GetSpawnRadius() const { return SpawnRadius; }
    void SetSpawnRadius(float v) { SpawnRadius = v; }
    float GetDelay() const { return Delay; }
    void SetDelay(float v) { Delay = v; }
    int32_t GetEnemyQtyMin() const { return EnemyQtyMin; }
    void SetEnemyQtyMin(int32_t v) { EnemyQtyMin = v; }
    int32_t GetEnemyQtyMax() const { return EnemyQtyMax; }
    void SetEnemyQtyMax(int32_t v) { EnemyQtyMax = v; }
    bool GetTriggerOnce() const { return TriggerOnce; }
    void SetTriggerOnce(bool v) { TriggerOnce = v; }
    float GetSpawnIntervalAfterTrigger() const { return SpawnIntervalAfterTrigger; }
    void SetSpawnIntervalAfterTrigger(float v) { SpawnIntervalAfterTrigger = v; }
    float GetKillTime() const { return KillTime; }
    void SetKillTime(float v) { KillTime = v; }
    bool GetHeliSharks() const { return HeliSharks; }
    void SetHeliSharks(bool v) { HeliSharks = v; }
    bool GetFishTanks() const { return FishTanks; }
    void SetFishTanks(bool v) { FishTanks = v; }
    uint32_t GetFishTankPF() const { return FishTankPF; }
    void SetFishTankPF(uint32_t v) { FishTankPF = v; }
    uint32_t GetHeliSharkPF() const { return HeliSharkPF; }
    void SetHeliSharkPF(uint32_t v) { HeliSharkPF = v; }

    Vec3 SpawnCtr;
    float SpawnRadius = 30.0f;
    float Delay = 0.0f; // takes SpawnIntervalAfterTrigger after each repeat; no timing reads it
    int32_t EnemyQtyMin = 5;
    int32_t EnemyQtyMax = 5;
    bool TriggerOnce = true;
    float SpawnIntervalAfterTrigger = 3.0f;
    float KillTime = 0.0f; // stored only
    bool HeliSharks = false;
    bool FishTanks = true;
    uint32_t FishTankPF = 0;
    uint32_t HeliSharkPF = 0;

    bool Armed = false;
};
