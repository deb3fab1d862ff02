#pragma once
// A menu tile's passengers: when the tile starts it puts one or two ground enemies at distinct
// points of its three enemy points and one or two heli-sharks at distinct points of its three
// flying points, each hung under its point so it moves and goes with the tile.
//
// The draws come in a fixed order: the enemy point, the first enemy's kind, whether a second
// comes, its kind, the heli-shark point, whether a second comes. A point the tile lacks skips
// its spawn, never a draw.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>
#include <vector>

namespace ComponentNames
{
inline constexpr char MainMenuTileMgr[] = "MainMenuTileMgr";
}

class MainMenuTileMgr : public GameComponent<MainMenuTileMgr, ComponentNames::MainMenuTileMgr>
{
public:
    void Init() override;

    // The prefab under the point's object; nothing when the prefab is not cached or the point
    // is gone.
    void SpawnAt(uint32_t prefab, const CompHandle<Transform>& point);

    // "EnemySpawn1", "EnemySpawn2", "HeliSharkSpawn" after "Active".
    static void BuildFields();

    uint32_t GetEnemySpawn1() const { return EnemySpawn1; }
    void SetEnemySpawn1(uint32_t v) { EnemySpawn1 = v; }
    uint32_t GetEnemySpawn2() const { return EnemySpawn2; }
    void SetEnemySpawn2(uint32_t v) { EnemySpawn2 = v; }
    uint32_t GetHeliSharkSpawn() const { return HeliSharkSpawn; }
    void SetHeliSharkSpawn(uint32_t v) { HeliSharkSpawn = v; }

    uint32_t EnemySpawn1 = 0;
    uint32_t EnemySpawn2 = 0;
    uint32_t HeliSharkSpawn = 0;
    // Three entries each, empty where the tile has no such point.
    std::vector<CompHandle<Transform>> EnemyPoints;
    std::vector<CompHandle<Transform>> HeliSharkPoints;
};
