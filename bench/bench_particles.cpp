// The particle pass over 100 emitters of 300 particles each (the most an emitter holds) on the
// null GPU device: every particle moved, coloured and recorded, and one upload and instanced draw
// per emitter. Counters: particles and draw calls per frame.

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/particles/ParticleSS.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "engine/platform/window/NullWindowHost.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace
{

struct Scene
{
    TransformSystem Transforms;
    CustomSystem Custom;
    ParticleSS Particles;
    GameObjectManager Objects;
    platform::NullWindowHost Window;
    platform::NullGpuDevice* Gpu = nullptr;

    // Emitters of the given shape, each full with particles that outlive the run; continuous
    // ones also keep emitting into the places of those that die.
    Scene(EmitShape shape, bool continuous)
    {
        std::filesystem::current_path(QW_RUN_DIR);
        ComponentRegistry::BuildFieldTables();
        Window.CreateMainWindow("GameWindow", "bench", 1280, 720);
        auto gpu = std::make_unique<platform::NullGpuDevice>();
        Gpu = gpu.get();
        Graphics::Device.UseGpuDevice(std::move(gpu));
        Graphics::Init(Window);
        for (int i = 0; i < 100; ++i)
        {
            GameObject* o = Objects.Create("Emitter");
            o->GetTransform()->SetPosition({float(i % 10), 0.0f, float(i / 10)});
            auto* e = static_cast<ParticleSystem*>(o->AddComponent(ParticleSystem::ClassTypeId));
            e->SetMaxParticles(300);
            e->SetEmitShape(shape);
            e->MinLifeTime = continuous ? 0.5f : 1000.0f;
            e->MaxLifeTime = continuous ? 1.5f : 1000.0f;
            e->Drag = 0.5f;
            e->WorldForce = {0.0f, -1.0f, 0.0f};
            e->MidColorPercentage = 0.5f;
            e->SetParticlesPerEmit(continuous ? 10 : 300);
            e->EmitTimer = 1.0f;
        }
        Transforms.Update();
        Particles.Update(0.016f);
    }
    ~Scene() { Graphics::Shutdown(); }
};

void Run(benchmark::State& state, Scene& scene)
{
    const uint64_t drawsBefore = scene.Gpu->CallCount("DrawInstanced");
    int64_t particles = 0;
    for (auto _ : state)
    {
        scene.Particles.Update(0.016f);
        for (int32_t i = 0; i < scene.Particles.Count(); ++i)
            particles += scene.Particles.GetAt(i)->LiveCount;
        scene.Gpu->TakeCalls();
    }
    const double frames = double(state.iterations());
    state.counters["particles/frame"] = double(particles) / frames;
    state.counters["draws/frame"] = double(scene.Gpu->CallCount("DrawInstanced") - drawsBefore) / frames;
    state.SetItemsProcessed(particles);
}

// Every emitter full, nothing born or dying: the steady cost of moving and drawing 30 000.
void BM_ParticlePass100Full(benchmark::State& state)
{
    Scene scene(EmitShape::Sphere, false);
    Run(state, scene);
}
BENCHMARK(BM_ParticlePass100Full)->Unit(benchmark::kMicrosecond);

// Cone emitters that keep emitting as particles die.
void BM_ParticlePass100Continuous(benchmark::State& state)
{
    Scene scene(EmitShape::Cone, true);
    for (int i = 0; i < 200; ++i)
        scene.Particles.Update(0.016f);
    Run(state, scene);
}
BENCHMARK(BM_ParticlePass100Continuous)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
