// 200 basic rockets in flight through a field of 200 targets: one frame's rocket updates, the
// transform pass and the collision pass with its Enter and Stay reports (each entered target
// takes damage). The rockets are penetrative, so they keep flying and meet target after
// target; every second of game time they are put back at the start so the field stays busy.
#include "engine/core/collision/Collision3D.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/base/HashName.h"
#include "engine/core/objects/TransformSystem.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/BasicRocket.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
constexpr float StepTime = 1.0f / 60.0f;
constexpr int Columns = 20;

struct Range
{
    TransformSystem Transforms;
    CustomSystem Custom;
    GameObjectManager Objects;
    Collision3DSystem Collisions;
    std::vector<Transform*> Rockets;
    std::vector<GenericHealth*> Targets;
    std::vector<Vec3> Starts;

    explicit Range(int count)
    {
        Collisions.Init();
        Collisions.SetLayerPair(4, 10);
        for (int i = 0; i < count; ++i)
        {
            const float x = static_cast<float>(i % Columns) * 2.0f;
            const float y = static_cast<float>(i / Columns) * 2.0f;
            GameObject* target = Objects.Create("Target");
            auto* box = static_cast<Collision3D*>(target->AddComponent(HashName("Collision3D")));
            box->SetShape(ColliderShape::Box, 0.8f, 0.8f, 0.3f, {});
            box->SetMaskLayer(10);
            Targets.push_back(static_cast<GenericHealth*>(target->AddComponent(GenericHealth::ClassTypeId)));
            Targets.back()->Health = 1e6f;
            target->GetTransform()->SetPosition({x, y, 10.0f + static_cast<float>(i % 7)});

            GameObject* rocket = Objects.Create("Rocket");
            auto* ball = static_cast<Collision3D*>(rocket->AddComponent(HashName("Collision3D")));
            ball->SetShape(ColliderShape::Sphere, 0.25f, 0.25f, 0.25f, {});
            ball->SetMaskLayer(4);
            auto* basic = static_cast<BasicRocket*>(rocket->AddComponent(BasicRocket::ClassTypeId));
            basic->Speed = 20.0f;
            basic->LifeSpan = 1e9f;
            basic->Penetrative = true;
            basic->ExplName.clear();
            Rockets.push_back(rocket->GetTransform());
            Starts.push_back({x, y, 0.0f});
            Rockets.back()->SetPosition(Starts.back());
        }
        Custom.EarlyUpdate(StepTime); // starts them
        Transforms.Update();
    }

    void Frame(int frame, bool collide)
    {
        if (frame % 60 == 0)
            for (size_t i = 0; i < Rockets.size(); ++i)
                Rockets[i]->SetPosition(Starts[i]);
        if (collide)
            Collisions.Update();
        Custom.Update(StepTime);
        Transforms.Update();
    }
};

// The whole frame: collision pass with its reports, rocket updates, transforms.
void RocketsInFlight(benchmark::State& state)
{
    Collision3D::RegisterType();
    Range range(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state)
        range.Frame(++frame, true);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    double hits = 0.0;
    for (const GenericHealth* target : range.Targets)
        hits += (1e6 - static_cast<double>(target->Health)) / 35.0;
    state.counters["hits/frame"] = hits / static_cast<double>(frame);
}
BENCHMARK(RocketsInFlight)->Arg(200)->Unit(benchmark::kMicrosecond);

// The rockets' updates and the transform pass alone, without collision.
void RocketUpdatesOnly(benchmark::State& state)
{
    Collision3D::RegisterType();
    Range range(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state)
        range.Frame(++frame, false);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RocketUpdatesOnly)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
