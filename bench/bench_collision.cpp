// One frame's collision pass: every pair of the colliding layers goes through the bounding-
// sphere rejection and, when the spheres meet, the exact contact test. Colliders are spread
// over a 200 x 200 arena on 4 layers, a quarter of them spheres and some of them moving, with
// the pairs (0, 1), (1, 1), (1, 2) and (2, 3) set to collide, as a level declares them. The pair
// loop walks whole layer lists, so the time grows with the square of the count; the reported
// complexity says by how much. The first benchmark is the pure pass over prepared geometry,
// the second the engine's Collision3DSystem::Update on real objects, the third filling a layer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Collision3DSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CustomSystem.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HashName.h"
#include "engine/core/TransformSystem.h"
#include "engine/core/collision/ContactTest.h"

namespace
{
struct Entry
{
    ColliderGeometry Geometry;
    Vec3 Centre;
    float BoundRadius = 0.0f;
    Vec3 Velocity;
};

struct Scene
{
    std::vector<Entry> Layers[4];
};

Scene MakeScene(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-100.0f, 100.0f), size(0.3f, 2.0f), turn(-3.1f, 3.1f);
    Scene scene;
    for (int i = 0; i < count; ++i)
    {
        Entry e;
        e.Geometry.Type = (i % 4 == 0) ? ColliderShape::Sphere : ColliderShape::Box;
        e.Geometry.World = Matrix4FromQuaternion(QuaternionFromEuler(0.0f, turn(random), 0.0f));
        e.Geometry.World.m[3] = place(random);
        e.Geometry.World.m[7] = 0.0f;
        e.Geometry.World.m[11] = place(random);
        e.Geometry.Dimensions = {size(random), size(random), size(random)};
        e.Geometry.Radius = e.Geometry.Dimensions.x;
        if (i % 3 == 0)
            e.Velocity = {0.0f, 0.0f, 10.0f};
        scene.Layers[i % 4].push_back(e);
    }
    return scene;
}

// The per-frame bounds, computed once per collider and reused by every pair it is in.
void PrepareBounds(Scene& scene)
{
    for (auto& layer : scene.Layers)
        for (Entry& e : layer)
        {
            e.Centre = e.Geometry.Centre();
            e.BoundRadius = std::sqrt(BoundingRadiusSquared(e.Geometry, {}));
        }
}

int TestPairs(const std::vector<Entry>& a, const std::vector<Entry>& b, bool sameLayer, float dt)
{
    int contacts = 0;
    for (size_t p = 0; p < a.size(); ++p)
        for (size_t q = sameLayer ? p + 1 : 0; q < b.size(); ++q)
        {
            const Entry& x = a[p];
            const Entry& y = b[q];
            const float reach = x.BoundRadius + y.BoundRadius;
            if (DistanceSquared(x.Centre, y.Centre) > reach * reach)
                continue;
            Vec3 point;
            contacts += ShapesTouch(x.Geometry, y.Geometry, (x.Velocity - y.Velocity) * dt, point) ? 1 : 0;
        }
    return contacts;
}

void CollisionPass(benchmark::State& state)
{
    Scene scene = MakeScene(static_cast<int>(state.range(0)));
    const std::pair<int, int> pairs[] = {{0, 1}, {1, 1}, {1, 2}, {2, 3}};
    int contacts = 0;
    for (auto _ : state)
    {
        PrepareBounds(scene);
        contacts = 0;
        for (auto [i, k] : pairs)
            contacts += TestPairs(scene.Layers[i], scene.Layers[k], i == k, 0.016f);
        benchmark::DoNotOptimize(contacts);
    }
    state.counters["contacts"] = contacts;
    state.SetComplexityN(state.range(0));
}
// The engine's own step on real objects: the same arena, the same layers and pairs, with the
// mouse pick and the Enter / Stay reports included.
void CollisionSystemUpdate(benchmark::State& state)
{
    TransformSystem transforms;
    CustomSystem custom;
    Collision3DSystem collisions;
    GameObjectManager objects;
    Collision3D::RegisterType();
    collisions.Init();
    collisions.SetLayerPair(0, 1);
    collisions.SetLayerPair(1, 1);
    collisions.SetLayerPair(1, 2);
    collisions.SetLayerPair(2, 3);
    const Scene scene = MakeScene(static_cast<int>(state.range(0)));
    for (int layer = 0; layer < 4; ++layer)
        for (const Entry& e : scene.Layers[layer])
        {
            GameObject* o = objects.Create("Collider");
            auto* c = static_cast<Collision3D*>(o->AddComponent(HashName("Collision3D")));
            const Vec3& d = e.Geometry.Dimensions;
            c->SetShape(e.Geometry.Type, d.x, d.y, d.z, {});
            c->SetMaskLayer(layer);
            c->Raycastable = (layer == 0);
            o->GetTransform()->SetPosition(e.Geometry.Centre());
        }
    transforms.Update();
    for (auto _ : state)
        collisions.Update();
    state.SetComplexityN(state.range(0));
}

// Entering colliders in one layer as a scene load does: every add takes the first free slot or
// appends, so the time per add should not grow with the list.
void LayerFill(benchmark::State& state)
{
    Collision3DSystem collisions;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        collisions.Init();
        for (int i = 0; i < count; ++i)
            collisions.AddToLayer(i, 3);
        benchmark::DoNotOptimize(collisions.GetLayerList(3).data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(state.range(0));
}
} // namespace

BENCHMARK(CollisionPass)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(CollisionSystemUpdate)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK(LayerFill)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Complexity();

BENCHMARK_MAIN();
