// One frame's collision pass. Two scenes:
//  - a fixed 200 x 200 arena on 4 layers, a quarter of the colliders spheres, the boxes turned
//    about y, a third of them moving, with the pairs (0, 1), (1, 1), (1, 2) and (2, 3) set to
//    collide, as a level declares them. The arena's size is fixed, so its contacts grow with
//    the square of the count. The first benchmark is the pure pass over prepared geometry,
//    walking whole layer lists as a plain loop does; the second the engine's
//    Collision3DSystem::Update on real objects of the same scene (turned boxes, rigid bodies on
//    the moving ones); the third filling a layer.
//  - constant density: unit boxes and spheres spread over a square of side 2 sqrt(N), all on
//    16 layers that all collide, so the contacts grow with the count: the engine's step, the
//    same step testing every pair, and Bullet's collision world with its dynamic-tree broad
//    phase on the same placements (when Bullet is installed). The run ends with the time
//    ratio ours / Bullet and the growth exponents.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/base/HashName.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/physics/RigidBodySystem.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/collision/ContactTest.h"

#if QW_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace
{
constexpr float StepTime = 0.016f;

struct Entry
{
    ColliderGeometry Geometry;
    float Turn = 0.0f; // about y
    Vec3 Centre;
    float BoundRadius = 0.0f;
    Vec3 Velocity;     // in world space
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
        e.Turn = turn(random);
        e.Geometry.World = Matrix4FromQuaternion(QuaternionFromEuler(0.0f, e.Turn, 0.0f));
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
            contacts += TestPairs(scene.Layers[i], scene.Layers[k], i == k, StepTime);
        benchmark::DoNotOptimize(contacts);
    }
    state.counters["contacts"] = contacts;
    state.SetComplexityN(state.range(0));
}
// The engine's own step on real objects: the same arena, the same layers and pairs, the same
// turned boxes and spheres, with rigid bodies moving the same colliders at the same world
// velocity; the mouse pick and the Enter / Stay reports included.
void CollisionSystemUpdate(benchmark::State& state)
{
    TransformSystem transforms;
    CustomSystem custom;
    GameObjectManager objects;
    Collision3DSystem collisions;
    RigidBodySystem bodies;
    Collision3D::RegisterType();
    RigidBody::RegisterType();
    collisions.Init();
    FrameTimer::DeltaTime = StepTime;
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
            Transform* t = o->GetTransform();
            t->SetPosition(e.Geometry.Centre());
            t->SetEulerRadians(0.0f, e.Turn, 0.0f);
            if (Vec3LengthSquared(e.Velocity) > 0.0f)
            {
                // A body moves along its own axes: turned back, it moves at the world velocity.
                auto* body = static_cast<RigidBody*>(o->AddComponent(HashName("RigidBody")));
                const Matrix4 back = Matrix4FromQuaternion(QuaternionFromEuler(0.0f, -e.Turn, 0.0f));
                body->Velocity = Matrix4TransformDirection(back, e.Velocity);
            }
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
// Constant density: N unit colliders, boxes and spheres in turn, over a square of side
// 2 sqrt(N) on the ground plane, each box turned about y.
struct Placement
{
    bool Sphere = false;
    float X = 0.0f, Z = 0.0f, Turn = 0.0f;
};

std::vector<Placement> SpreadEvenly(int count)
{
    std::mt19937 random(11);
    const float side = 2.0f * std::sqrt(float(count));
    std::uniform_real_distribution<float> place(0.0f, side), turn(-3.1f, 3.1f);
    std::vector<Placement> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        Placement& p = out[static_cast<size_t>(i)];
        p.Sphere = i % 2 == 1;
        p.X = place(random);
        p.Z = place(random);
        p.Turn = turn(random);
    }
    return out;
}

// The engine's step on the even spread; everyPair runs the step that tests every pair of the
// colliding layers, as the collision system did before it had a broad phase.
void EvenSpreadStep(benchmark::State& state, bool everyPair)
{
    TransformSystem transforms;
    CustomSystem custom;
    GameObjectManager objects;
    Collision3DSystem collisions;
    Collision3D::RegisterType();
    collisions.Init();
    FrameTimer::DeltaTime = StepTime;
    for (int32_t i = 0; i < CollisionLayerCount; ++i)
        for (int32_t k = i; k < CollisionLayerCount; ++k)
            collisions.SetLayerPair(i, k);
    const std::vector<Placement> placements = SpreadEvenly(static_cast<int>(state.range(0)));
    for (size_t i = 0; i < placements.size(); ++i)
    {
        const Placement& p = placements[i];
        GameObject* o = objects.Create("Collider");
        auto* c = static_cast<Collision3D*>(o->AddComponent(HashName("Collision3D")));
        c->SetShape(p.Sphere ? ColliderShape::Sphere : ColliderShape::Cube, 0.5f, 0.5f, 0.5f, {});
        c->SetMaskLayer(static_cast<int32_t>(i % CollisionLayerCount));
        o->GetTransform()->SetPosition({p.X, 0.0f, p.Z});
        o->GetTransform()->SetEulerRadians(0.0f, p.Turn, 0.0f);
    }
    transforms.Update();
    for (auto _ : state)
    {
        if (everyPair)
            collisions.UpdateTestingEveryPair();
        else
            collisions.Update();
    }
    int contacts = 0;
    for (int32_t i = 0; i < collisions.Count(); ++i)
        for (const CollisionContact& e : collisions.GetAt(i)->Contacts)
            contacts += e.OtherIndex >= 0 ? 1 : 0;
    state.counters["contacts"] = contacts / 2;
    state.SetComplexityN(state.range(0));
}

void EvenSpread(benchmark::State& state)
{
    EvenSpreadStep(state, false);
}

void EvenSpreadEveryPair(benchmark::State& state)
{
    EvenSpreadStep(state, true);
}

#if QW_HAVE_BULLET
// Bullet's collision world on the same placements: its dynamic-tree broad phase and the
// default narrow phase, one discrete detection per step.
void EvenSpreadBullet(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btSphereShape sphere(0.5f);
    const std::vector<Placement> placements = SpreadEvenly(static_cast<int>(state.range(0)));
    std::vector<btCollisionObject> bodies(placements.size());
    for (size_t i = 0; i < placements.size(); ++i)
    {
        const Placement& p = placements[i];
        bodies[i].setCollisionShape(p.Sphere ? static_cast<btCollisionShape*>(&sphere) : &box);
        bodies[i].setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), p.Turn), btVector3(p.X, 0, p.Z)));
        world.addCollisionObject(&bodies[i]);
    }
    world.performDiscreteCollisionDetection();
    for (auto _ : state)
        world.performDiscreteCollisionDetection();
    int contacts = 0;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        contacts += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
    state.counters["contacts"] = contacts;
    for (btCollisionObject& body : bodies)
        world.removeCollisionObject(&body);
    state.SetComplexityN(state.range(0));
}
#endif

// The console report, keeping each run's time for the summary: the fastest of the
// repetitions where there are several (the least disturbed by the rest of the machine).
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    // Plain text, so the figures read the same in a log file.
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.run_type == Run::RT_Iteration || fastest)
                Millis[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Get(const std::string& name) const
    {
        const auto found = Millis.find(name);
        return found == Millis.end() ? -1.0 : found->second;
    }

    // Ours beside Bullet at each count, and how each grows: t ~ N^e between two counts, and
    // fitted over all three.
    void PrintEvenSpread() const
    {
        std::printf("\nConstant density (unit boxes and spheres, square of side 2 sqrt(N), all layers colliding),"
                    " fastest of the repetitions\n");
        std::printf("%8s %12s %14s %12s %12s\n", "N", "ours ms", "every pair ms", "Bullet ms", "ours/Bullet");
        for (int n : Counts)
        {
            const std::string arg = "/" + std::to_string(n);
            const double ours = Get("EvenSpread" + arg), every = Get("EvenSpreadEveryPair" + arg),
                         bullet = Get("EvenSpreadBullet" + arg);
            if (ours < 0.0)
                continue;
            std::printf("%8d %12.3f %14s %12s %12s\n", n, ours, Figure(every, "%.3f").c_str(),
                        Figure(bullet, "%.3f").c_str(), Figure(bullet > 0.0 ? ours / bullet : -1.0, "%.2f").c_str());
        }
        for (const char* name : {"EvenSpread", "EvenSpreadEveryPair", "EvenSpreadBullet"})
            if (Get(std::string(name) + "/1000") > 0.0)
                std::printf("growth exponent %-20s 1000 -> 5000: %s, 5000 -> 20000: %s, fitted over all: %s\n", name,
                            Exponent(name, 1000, 5000).c_str(), Exponent(name, 5000, 20000).c_str(),
                            FittedExponent(name).c_str());
        std::printf("goal: ours/Bullet at most 1.5 at 5000 and 20000, growth exponent at most 1.2\n");
    }

    static constexpr int Counts[] = {1000, 5000, 20000};

private:
    static std::string Figure(double value, const char* format)
    {
        if (value < 0.0)
            return "-";
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    std::string Exponent(const std::string& name, int from, int to) const
    {
        const double a = Get(name + "/" + std::to_string(from)), b = Get(name + "/" + std::to_string(to));
        if (a <= 0.0 || b <= 0.0)
            return "-";
        return Figure(std::log(b / a) / std::log(double(to) / double(from)), "%.2f");
    }

    // The slope of log t over log N by least squares.
    std::string FittedExponent(const std::string& name) const
    {
        double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
        int points = 0;
        for (int n : Counts)
        {
            const double t = Get(name + "/" + std::to_string(n));
            if (t <= 0.0)
                continue;
            const double x = std::log(double(n)), y = std::log(t);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
            ++points;
        }
        if (points < 2)
            return "-";
        return Figure((points * sxy - sx * sy) / (points * sxx - sx * sx), "%.2f");
    }

    std::map<std::string, double> Millis;
};

double Fastest(const std::vector<double>& times)
{
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

void EvenSpreadArguments(benchmark::internal::Benchmark* b)
{
    for (int n : SummaryReporter::Counts)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true)->ComputeStatistics("min", Fastest);
}
} // namespace

BENCHMARK(CollisionPass)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(CollisionSystemUpdate)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK(LayerFill)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Complexity();

BENCHMARK(EvenSpread)->Apply(EvenSpreadArguments);
// Before the broad phase; slow at 20 000, so once.
BENCHMARK(EvenSpreadEveryPair)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
#if QW_HAVE_BULLET
BENCHMARK(EvenSpreadBullet)->Apply(EvenSpreadArguments);
#endif

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintEvenSpread();
    benchmark::Shutdown();
    return 0;
}
