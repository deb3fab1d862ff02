#pragma once
// Builds a random arena map when a level event asks for it. Its object carries one child per
// tile kind, named like the tile prefab and tagged with an ArenaTile; on its trigger the tiles are
// sorted by role, a start direction is chosen, the path walk lays a chain from a start tile to
// an end tile, and the tile prefabs are placed at their grid cells under a new root object.
// Every accepted trigger ends with a LEVEL_EVENT_END named "GeneratedMapEventName", also when no
// map could be made.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "game/levels/mapgen/ArenaPathWalk.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char LevelMapGenerator[] = "LevelMapGenerator";
}

class Transform;

class LevelMapGenerator : public GameComponent<LevelMapGenerator, ComponentNames::LevelMapGenerator>
{
public:
    // Subscribes to LEVEL_EVENT_END (when "GenerationEventName" is set) or LEVEL_BEGIN.
    void Init() override;

    void OnGenerationEvent(const EventType& event);
    // One generation at once; false when no map was made.
    bool Generate();
    void CollectTiles(ArenaTileLists& lists, const Transform* own) const;

    static void BuildFields();

    const std::string& GetGenerationEventName() const { return GenerationEventName; }
    void SetGenerationEventName(const std::string& name) { GenerationEventName = name; }
    const std::string& GetGeneratedMapEventName() const { return GeneratedMapEventName; }
    void SetGeneratedMapEventName(const std::string& name) { GeneratedMapEventName = name; }
    const std::string& GetLevelMapName() const { return LevelMapName; }
    void SetLevelMapName(const std::string& name) { LevelMapName = name; }
    int32_t GetArenaCountMin() const { return ArenaCountMin; }
    void SetArenaCountMin(int32_t v) { ArenaCountMin = v < 0 ? -1 : v; }
    int32_t GetArenaCountMax() const { return ArenaCountMax; }
    void SetArenaCountMax(int32_t v) { ArenaCountMax = v < 0 ? -1 : v; }
    int32_t GetGridCountMin() const { return GridCountMin; }
    void SetGridCountMin(int32_t v) { GridCountMin = v < 0 ? -1 : v; }
    int32_t GetGridCountMax() const { return GridCountMax; }
    void SetGridCountMax(int32_t v) { GridCountMax = v < 0 ? -1 : v; }
    int32_t GetIterationLimit() const { return IterationLimit; }
    void SetIterationLimit(int32_t v) { IterationLimit = v; }
    int32_t GetShopTileIndex() const { return ShopTileIndex; }
    void SetShopTileIndex(int32_t v) { ShopTileIndex = v; }
    float GetGridTileSize() const { return GridTileSize; }
    void SetGridTileSize(float v) { GridTileSize = v; }
    float GetDefaultHeight() const { return DefaultHeight; }
    void SetDefaultHeight(float v) { DefaultHeight = v; }
    bool GetClearOnComplete() const { return ClearOnComplete; }
    void SetClearOnComplete(bool v) { ClearOnComplete = v; }

    std::string GenerationEventName;
    std::string GeneratedMapEventName;
    std::string LevelMapName;
    int32_t ArenaCountMin = -1;
    int32_t ArenaCountMax = -1;
    int32_t GridCountMin = -1;
    int32_t GridCountMax = -1;
    int32_t IterationLimit = 1;
    int32_t ShopTileIndex = 0;
    float GridTileSize = 0.0f;
    float DefaultHeight = 0.0f;
    bool ClearOnComplete = false;

private:
    void Place(const ArenaWalkResult& walk);

    ScenarioSubscription Subscription;
    // Completion events of its own still on their way that carry the trigger's name: each is
    // passed over once, so equal names build one map per outside trigger, not one every frame.
    int32_t OwnEventsPending = 0;
};
