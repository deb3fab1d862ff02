#pragma once
// Keeps ground tiles coming behind the main menu: one tile prefab every "SpawnInterval" seconds,
// the first in the first update. The tile keeps the place its prefab gives it.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char MainMenuTileGenerator[] = "MainMenuTileGenerator";
}

class MainMenuTileGenerator : public GameComponent<MainMenuTileGenerator, ComponentNames::MainMenuTileGenerator>
{
public:
    void Init() override;
    // At most one tile an update; the time past the interval carries over.
    void Update(float dt) override;

    // "SpawnInterval", "Tile" after "Active".
    static void BuildFields();

    float GetSpawnInterval() const { return SpawnInterval; }
    void SetSpawnInterval(float v) { SpawnInterval = v; }
    uint32_t GetTile() const { return Tile; }
    void SetTile(uint32_t v) { Tile = v; }

    float SpawnInterval = 2.7f;
    uint32_t Tile = 0; // prefab name hash, 0 for none
    float SpawnTimer = 0.0f;
};
