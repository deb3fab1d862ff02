/*
 * Runs a repeating timer that Init fills in advance and Update drains by one interval for each
 * tile it instantiates.
 */
#include "game/front/mainmenu/MainMenuTileGenerator.h"

#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"

REGISTER_COMPONENT(MainMenuTileGenerator);

void MainMenuTileGenerator::Init()
{
    SpawnTimer = SpawnInterval;
}

void MainMenuTileGenerator::Update(float dt)
{
    SpawnTimer += dt;
    if (SpawnTimer < SpawnInterval)
        return;
    // Subtracting the interval instead of zeroing the timer keeps the average rate: with an
    // interval of 2.7, a timer at 2.75 goes on from 0.05.
    SpawnTimer -= SpawnInterval;
    PrefabCache::InstantiateByHash(Tile);
}

void MainMenuTileGenerator::BuildFields()
{
    using namespace FieldText;
    using T = MainMenuTileGenerator;
    AddField(MakeFieldDescriptor<T>("SpawnInterval", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpawnInterval, &T::SetSpawnInterval));
    AddField(MakeFieldDescriptor<T>("Tile", FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>,
                                    &T::GetTile, &T::SetTile));
}
