// The frame's transform pass over a scene of 10 000 objects in a four-level hierarchy
// (10 roots, 9 children each, then 10 and 10 below: 10 + 90 + 900 + 9 000 objects).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/components/CustomSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"

namespace
{
// Builds the hierarchy level by level: each pass gives every object in level its children and
// gathers them in next, which then becomes the level for the following depth. Members are
// destroyed in reverse order of declaration, so Objects goes before the Custom and Transforms
// systems.
struct Scene
{
    TransformSystem Transforms;
    CustomSystem Custom;
    GameObjectManager Objects;
    std::vector<Transform*> Roots;

    Scene()
    {
        const int fanOut[] = {9, 10, 10};
        std::vector<GameObject*> level;
        for (int i = 0; i < 10; ++i)
        {
            GameObject* root = Objects.Create("Root");
            root->GetTransform()->SetPosition({float(i), 0.0f, 0.0f});
            level.push_back(root);
            Roots.push_back(root->GetTransform());
        }
        for (int depth = 0; depth < 3; ++depth)
        {
            std::vector<GameObject*> next;
            for (GameObject* parent : level)
            {
                for (int c = 0; c < fanOut[depth]; ++c)
                {
                    GameObject* child = Objects.Create("Child");
                    Transform* t = child->GetTransform();
                    t->SetPosition({0.5f, float(c), 1.0f});
                    // The angles vary with sibling and depth: child 3 at depth 2 gets 15 and 20
                    // degrees.
                    t->SetEulerDegrees(5.0f * c, 10.0f * depth, 0.0f);
                    t->SetScale({1.0f, 1.01f, 0.99f});
                    Transforms.SetParent(t->Index, parent->GetTransform()->Index);
                    next.push_back(child);
                }
            }
            level.swap(next);
        }
        // The first build of the world matrices happens here, before any timed loop starts.
        Transforms.Update();
    }
};

// Every root moved: all 10 000 world matrices are rebuilt.
void BM_TransformPassAllMoved(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        // The flag is set directly, so the timed part holds no SetPosition call, only the marking
        // and the pass itself.
        for (Transform* root : scene.Roots)
            root->Dirty = 1;
        scene.Transforms.Update();
        // Using a result keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(scene.Roots[0]->World.m[3]);
    }
    state.SetItemsProcessed(state.iterations() * scene.Objects.Count());
}
BENCHMARK(BM_TransformPassAllMoved);

// One root of ten moved: a tenth of the matrices, and a walk over the rest.
void BM_TransformPassOneBranchMoved(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        // This root heads 1 + 9 + 90 + 900 = 1 000 objects.
        scene.Roots[3]->Dirty = 1;
        scene.Transforms.Update();
        benchmark::DoNotOptimize(scene.Roots[3]->World.m[3]);
    }
    // The count is the whole scene, not the 1 000 objects under the moved root, so the item rates
    // of the three benchmarks compare as the cost of one pass.
    state.SetItemsProcessed(state.iterations() * scene.Objects.Count());
}
BENCHMARK(BM_TransformPassOneBranchMoved);

// Nothing moved: only the walk.
void BM_TransformPassNothingMoved(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.Transforms.Update();
    state.SetItemsProcessed(state.iterations() * scene.Objects.Count());
}
BENCHMARK(BM_TransformPassNothingMoved);
} // namespace

BENCHMARK_MAIN();
