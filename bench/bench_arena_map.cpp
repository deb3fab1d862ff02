// Arena maps at the longest walk a generator makes (4096 steps) over the arena demo's tile set:
// maps walked per second, and beside it the time to place one such map's tile prefabs (floors,
// walls and props) in a running engine on the null window. The placement is what a level pays
// at its start; the walk alone shows the generator's own share.

#include "engine/app/Engine.h"
#include "engine/core/audio/AudioSystem.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/system/Random.h"
#include "engine/platform/window/WindowHost.h"
#include "game/levels/mapgen/ArenaPathWalk.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
enum
{
    PX = 0,
    MX = 1,
    PY = 2,
    MY = 3
};

// The demo's tiles: start north, straights, four corners, three ends, two shops.
ArenaTileLists DemoTiles()
{
    ArenaTileLists lists;
    lists.Add({"Tile_Start_PY", 1}, 2, PY, MY);
    lists.Add({"Tile_Str_Y", 1}, 1, MY, PY);
    lists.Add({"Tile_Str_X", 1}, 1, MX, PX);
    lists.Add({"Tile_Crn_MY_MX", 1}, 1, MY, MX);
    lists.Add({"Tile_Crn_MY_PX", 1}, 1, MY, PX);
    lists.Add({"Tile_Crn_PX_PY", 1}, 1, PX, PY);
    lists.Add({"Tile_Crn_MX_PY", 1}, 1, MX, PY);
    lists.Add({"Tile_End_PY", 1}, 3, PY, MY);
    lists.Add({"Tile_End_MX", 1}, 3, MX, PX);
    lists.Add({"Tile_End_PX", 1}, 3, PX, MX);
    lists.Add({"Tile_Shop_Y", 1}, 4, MY, PY);
    lists.Add({"Tile_Shop_X", 1}, 4, MX, PX);
    return lists;
}

ArenaWalkInput LongestWalk()
{
    ArenaWalkInput in;
    in.Option.Direction = PY;
    in.Option.Usable = in.Option.TurnLeft = in.Option.TurnRight = true;
    in.IterationLimit = MaxArenaWalkSteps;
    in.ShopTileIndex = 100;
    return in;
}

void BM_ArenaWalk(benchmark::State& state)
{
    const ArenaTileLists lists = DemoTiles();
    const ArenaWalkInput in = LongestWalk();
    platform::GameSRand(1);
    size_t tiles = 0;
    for (auto _ : state)
    {
        const ArenaWalkResult r = WalkArenaPath(lists, in);
        tiles += r.Placements.size();
        benchmark::DoNotOptimize(r.Placements.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["tiles/map"] = benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArenaWalk)->Unit(benchmark::kMillisecond);

void BM_ArenaPlaceMap(benchmark::State& state)
{
    std::unique_ptr<platform::WindowHost> host = platform::CreateNullWindowHost();
    if (!host->CreateMainWindow("GameWindow", "Arena benchmark", 1280, 720))
    {
        state.SkipWithError("no window");
        return;
    }
    platform::SetWindowHost(host.get());
    AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
    Engine* engine = Engine::Instance();
    if (!engine->Init(*host))
    {
        state.SkipWithError("no engine");
        return;
    }
    engine->Objects.ScenePath = "Assets\\Scenes\\NoSuchScene.scn";
    engine->Frame();
    const ArenaTileLists lists = DemoTiles();
    platform::GameSRand(1);
    const ArenaWalkResult walk = WalkArenaPath(lists, LongestWalk());
    for (auto _ : state)
    {
        const GameObjectHandle root = CreateGameObject("ArenaMap", Vec3());
        for (const ArenaPlacement& p : walk.Placements)
            if (GameObject* tile = PrefabCache::Instantiate(p.Tile->Name))
            {
                tile->GetTransform()->SetPosition(Vec3(float(p.X) * 40.0f, 0.0f, float(p.Y) * 40.0f));
                tile->GetTransform()->SetParentHandle(root);
            }
        state.PauseTiming();
        if (GameObject* map = root.Get())
            map->Destroy();
        engine->Objects.EndFrame();
        state.ResumeTiming();
    }
    state.counters["tiles/map"] = static_cast<double>(walk.Placements.size());
    Engine::Shutdown();
    platform::SetWindowHost(nullptr);
    host->DestroyMainWindow();
}
BENCHMARK(BM_ArenaPlaceMap)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
