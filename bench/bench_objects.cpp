// Creating and destroying 10 000 game objects, each with its Transform: flat, and as a
// four-level hierarchy destroyed from its roots (the cascade takes the rest).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/components/CustomSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"

namespace
{
// The hierarchy's root count and fan-outs must multiply out to this same number, or its free-list
// check fails.
constexpr int ObjectCount = 10000;

// Members are built top down and destroyed in reverse, so both systems exist before the object
// manager and outlive it.
struct World
{
    TransformSystem Transforms;
    CustomSystem Custom;
    GameObjectManager Objects;
};

void BM_CreateAndDestroyFlat(benchmark::State& state)
{
    World world;
    std::vector<int32_t> indices(ObjectCount);
    for (auto _ : state)
    {
        for (int i = 0; i < ObjectCount; ++i)
            indices[i] = world.Objects.Create("Object")->Index;
        // Destroying starts only after the last create, so all 10 000 objects exist at once.
        for (int32_t index : indices)
            world.Objects.Destroy(index);
        world.Objects.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(BM_CreateAndDestroyFlat);

// 10 roots, 9 children each, then 10 and 10 below: 10 000 objects.
void BM_CreateAndDestroyHierarchy(benchmark::State& state)
{
    World world;
    // The levels hold 10, 90, 900 and 9 000 objects, which add up to 10 000.
    const int fanOut[] = {9, 10, 10};
    std::vector<GameObject*> roots, level, next;
    for (auto _ : state)
    {
        roots.clear();
        for (int i = 0; i < 10; ++i)
            roots.push_back(world.Objects.Create("Root"));
        // Copied, not swapped, because the roots are needed again for the destroy loop.
        level = roots;
        for (int depth = 0; depth < 3; ++depth)
        {
            next.clear();
            for (GameObject* parent : level)
            {
                for (int c = 0; c < fanOut[depth]; ++c)
                {
                    GameObject* child = world.Objects.Create("Child");
                    world.Transforms.SetParent(child->GetTransform()->Index, parent->GetTransform()->Index);
                    next.push_back(child);
                }
            }
            // The new children become the next depth's parents, and both vectors keep their
            // capacity.
            level.swap(next);
        }
        for (GameObject* root : roots)
            root->Destroy();
        world.Objects.EndFrame();
        // The world outlives each iteration, so an exact match also requires the creates to have
        // reused the slots freed before.
        if (world.Objects.FreeList.size() != size_t(ObjectCount))
            state.SkipWithError("the cascade did not free every object");
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(BM_CreateAndDestroyHierarchy);
} // namespace

BENCHMARK_MAIN();
