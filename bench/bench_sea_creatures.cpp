// The game-component update of 200 enemies against one player tank on the null devices: a mix of
// heli-sharks, red heli-sharks, shell-fish, red shell-fish and sea-horses from their prefabs,
// beside the same count of fish tanks. Each benchmark times the custom system's update pass of
// one frame; the summary prints both per-frame costs and their ratio.

#include "engine/app/Engine.h"
#include "engine/core/audio/AudioSystem.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/window/WindowHost.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

constexpr int kEnemies = 200;
constexpr float kStep = 1.0f / 60.0f;

// Start fills both members and Stop takes them down again; Run calls Stop even after a failed
// Start, so a half-built arena is cleared by the same path.
struct Arena
{
    std::unique_ptr<platform::WindowHost> Host;
    Engine* Instance = nullptr;

    bool Start(const std::vector<const char*>& prefabs)
    {
        std::filesystem::current_path(QW_RUN_DIR);
        Host = platform::CreateNullWindowHost();
        if (!Host->CreateMainWindow("GameWindow", "Enemy benchmark", 1280, 720))
            return false;
        platform::SetWindowHost(Host.get());
        // The factory is in place before Init, so an engine that opens its sound library there
        // gets the null one.
        AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
        Instance = Engine::Instance();
        if (!Instance->Init(*Host))
            return false;
        Instance->Objects.ScenePath = "Assets\\Scenes\\NoSuchScene.scn";
        Instance->Frame();
        Instance->Objects.Create("TankPlayer")->GetTransform()->SetPosition({0, 0, 0});
        for (int i = 0; i < kEnemies; ++i)
        {
            // The names are dealt in turn: with five prefabs, i = 7 takes index 2, and 200 enemies
            // make 40 of each. The list must not be empty, since its size is the divisor.
            GameObject* enemy = PrefabCache::Instantiate(prefabs[size_t(i) % prefabs.size()]);
            if (!enemy)
                return false;
            // A grid of 20 columns and 10 rows, 12 units apart, centred on the player in x: i = 25
            // gives x = 5 * 12 - 114 = -54 and z = 12 + 20 = 32. The height stays as the prefab
            // set it.
            const float x = float(i % 20) * 12.0f - 114.0f, z = float(i / 20) * 12.0f + 20.0f;
            enemy->GetTransform()->SetPosition({x, enemy->GetTransform()->Position.y, z});
        }
        // Work the new objects do in their first frames happens here, before the timed loop.
        for (int i = 0; i < 3; ++i)
            Instance->Frame();
        return true;
    }

    void Stop()
    {
        // Prefabs go while the engine still exists, and the engine goes before the window host it
        // was initialised with.
        PrefabCache::Release();
        Engine::Shutdown();
        platform::SetWindowHost(nullptr);
        Host->DestroyMainWindow();
        Host.reset();
    }
};

// Returns the mean microseconds per update, or 0 when the arena did not start or no frame ran.
double Run(benchmark::State& state, const std::vector<const char*>& prefabs)
{
    Arena arena;
    if (!arena.Start(prefabs))
    {
        state.SkipWithError("the arena did not start (run folder content missing?)");
        arena.Stop();
        return 0.0;
    }
    double total = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        // This clock brackets the update alone, so the cost of pausing and resuming the library's
        // timer stays out of the returned mean.
        const auto start = std::chrono::steady_clock::now();
        arena.Instance->Custom.Update(kStep);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        ++frames;
        state.PauseTiming();
        arena.Instance->Transforms.Update();
        state.ResumeTiming();
    }
    arena.Stop();
    return frames ? total / double(frames) : 0.0;
}

double SeaCreatureMicros = 0.0, FishTankMicros = 0.0;

void BM_SeaCreatures200(benchmark::State& state)
{
    SeaCreatureMicros = Run(state, {"HeliShark", "HeliSharkRed", "ShellFish", "ShellFishRed", "Seahorse"});
}
void BM_FishTanks200(benchmark::State& state)
{
    FishTankMicros = Run(state, {"FishTank"});
}

// A fixed count keeps the library from rerunning the function, and so rebuilding the arena, to
// find one. 600 steps are 10 seconds of game time.
BENCHMARK(BM_SeaCreatures200)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_FishTanks200)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (FishTankMicros > 0.0)
        std::printf("200 sea creatures: %.1f us per frame; 200 fish tanks: %.1f us; ratio %.2f\n", SeaCreatureMicros,
                    FishTankMicros, SeaCreatureMicros / FishTankMicros);
    return 0;
}
