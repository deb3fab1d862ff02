#pragma once
// The arena's generator templates read off its scene, and the chains the generator's walk lays
// from them seed by seed: the content tests check many maps without making each one.

#include "engine/core/objects/GameObject.h"
#include "engine/platform/system/Random.h"
#include "game/levels/mapgen/ArenaPathWalk.h"
#include "game/levels/mapgen/LevelMapGenerator.h"

namespace qwtest
{

struct ArenaTemplates
{
    const LevelMapGenerator* Generator = nullptr;
    ArenaTileLists Lists;
    StartOption Options[4];

    // Reads the generator on the object; false when it has none.
    bool Read(GameObject* owner)
    {
        Generator = owner ? owner->Get<LevelMapGenerator>() : nullptr;
        if (!Generator)
            return false;
        Generator->CollectTiles(Lists, owner->GetTransform());
        EvaluateStartOptions(Lists, Options);
        return true;
    }

    // The chain the seed draws from the north start, walked as the generator walks it.
    ArenaWalkResult Walk(unsigned seed) const
    {
        platform::GameSRand(seed);
        ArenaWalkInput input;
        input.Option = Options[0];
        input.IterationLimit = Generator->IterationLimit;
        input.ShopTileIndex = Generator->ShopTileIndex;
        return WalkArenaPath(Lists, input);
    }
};

} // namespace qwtest
