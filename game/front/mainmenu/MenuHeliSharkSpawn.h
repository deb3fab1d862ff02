#pragma once
// Sends a "Menushark" across the menu's backdrop every "SpawnInterval" seconds, after a first
// wait of "SpawnDelay", each placed and turned like the spawner itself. "SpawnPos" and
// "SpawnRtn" are only kept with the scene.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

namespace ComponentNames
{
inline constexpr char MenuHeliSharkSpawn[] = "MenuHeliSharkSpawn";
}

class MenuHeliSharkSpawn : public GameComponent<MenuHeliSharkSpawn, ComponentNames::MenuHeliSharkSpawn>
{
public:
    static constexpr const char* PrefabName = "Menushark";

    // The first heli-shark comes one interval after the delay; at most one an update.
    void Update(float dt) override;

    // "SpawnDelay", "SpawnInterval", "SpawnPos", "SpawnRtn" after "Active".
    static void BuildFields();

    float GetSpawnDelay() const { return SpawnDelay; }
    void SetSpawnDelay(float v) { SpawnDelay = v; }
    float GetSpawnInterval() const { return SpawnInterval; }
    void SetSpawnInterval(float v) { SpawnInterval = v; }
    Vec3 GetSpawnPos() const { return SpawnPos; }
    void SetSpawnPos(Vec3 v) { SpawnPos = v; }
    Vec3 GetSpawnRtn() const { return SpawnRtn; }
    void SetSpawnRtn(Vec3 v) { SpawnRtn = v; }

    float SpawnDelay = 0.0f;
    float SpawnInterval = 3.0f;
    Vec3 SpawnPos;
    Vec3 SpawnRtn;
    bool DelayDone = false;
    float DelayTimer = 0.0f;
    float IntervalTimer = 0.0f;
};
