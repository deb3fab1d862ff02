// The boss fight's frame beside an empty arena's, on the null window, GPU, sound and input.
//
// "s4_boss_demo.scn" is loaded and its starter wakes the boss; once the fight is on, the boss
// loses its first rocket pod (health to 74 %), which switches its heli-shark waves on. The waves
// come every half second until MinionsAtMost minions are alive, and then the arena data is held
// full, as a level script holds it, while they come down and fight. Each iteration is one
// whole engine frame of 1/60 s of the fight going on: the boss's state table, guns, rockets,
// laser, the minions, the player's tank (which cannot die here), collisions, transforms and the
// render system's queues. Beside it, the same scene with the boss, its arena data and its starter
// removed at once: the level manager, the floor, the light and the tank.

#include "engine/app/Engine.h"
#include "engine/core/audio/AudioSystem.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/window/WindowHost.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/boss/Enemy_Roenin_Main.h"
#include "game/enemies/boss/Enemy_Roenin_ScriptedData.h"
#include "game/player/tank/TankController.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace
{

constexpr double StepSeconds = 1.0 / 60.0;
constexpr int MinionsAtMost = 16;
const char* const MinionPrefab = "HeliSharkMinion";

struct FightEngine
{
    std::unique_ptr<platform::WindowHost> Host;
    platform::ManualClock Clock;
    Engine* Instance = nullptr;

    bool Start()
    {
        std::filesystem::current_path(QW_RUN_DIR);
        Host = platform::CreateNullWindowHost();
        if (!Host->CreateMainWindow("GameWindow", "Boss benchmark", 1280, 720))
            return false;
        platform::SetWindowHost(Host.get());
        platform::SetClockSource(&Clock);
        platform::SetInputDevicesFactory([]() -> std::unique_ptr<platform::InputDevices>
                                         { return std::make_unique<platform::NullInputDevices>(); });
        AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
        Instance = Engine::Instance();
        if (!Instance->Init(*Host))
            return false;
        Instance->Objects.ScenePath = "Assets\\Scenes\\s4_boss_demo.scn";
        Frames(2);
        // The player's tank takes the minions' fire for as long as the benchmark runs.
        GameObject* tank = FindGameObject("TankPlayer");
        if (TankController* controller = tank ? tank->Get<TankController>() : nullptr)
            controller->GodMode = true;
        return FindGameObject("Enemy_Roenin") != nullptr;
    }

    void Stop()
    {
        if (!Instance)
            return;
        Engine::Shutdown();
        platform::SetClockSource(nullptr);
        platform::SetInputDevicesFactory(nullptr);
        platform::SetWindowHost(nullptr);
        Host->DestroyMainWindow();
        Host.reset();
        Instance = nullptr;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Clock.Advance(StepSeconds);
            Instance->Frame();
        }
    }

    int LiveNamed(const char* name) const
    {
        int n = 0;
        for (const GameObject& o : Instance->Objects.Objects)
            n += o.Alive && !o.DestroyPending && o.Name == name;
        return n;
    }
    int Live() const
    {
        int n = 0;
        for (const GameObject& o : Instance->Objects.Objects)
            n += o.Alive && !o.DestroyPending;
        return n;
    }
};

// Wakes the boss, takes its first pod and lets the waves fill the arena; false when the fight
// never gets there.
bool FightAtItsFullest(FightEngine& fight, std::string& why)
{
    Enemy_Roenin_Main* boss = FindGameObject("Enemy_Roenin")->Get<Enemy_Roenin_Main>();
    GameObject* arena = FindGameObject("Enemy_Roenin_BossScriptedData");
    Enemy_Roenin_ScriptedData* waves = arena ? arena->Get<Enemy_Roenin_ScriptedData>() : nullptr;
    if (!boss || !waves || !PrefabCache::Preload(MinionPrefab))
    {
        why = "no boss, arena data or minion prefab";
        return false;
    }
    for (int i = 0; i < 1200 && boss->State != BossState::Engage; ++i)
        fight.Frames(1);
    if (boss->State != BossState::Engage)
    {
        why = "the fight never started";
        return false;
    }
    waves->SpawnInterval = 0.5f;
    FindGameObject("Enemy_Roenin")->Get<GenericHealth>()->Health *= 0.74f;
    for (int i = 0; i < 1200 && fight.LiveNamed(MinionPrefab) < MinionsAtMost; ++i)
        fight.Frames(1);
    waves->IsSpawnLimited = true;
    if (fight.LiveNamed(MinionPrefab) < MinionsAtMost)
    {
        why = "the waves never filled the arena";
        return false;
    }
    // Down from their drop height into the fight.
    fight.Frames(180);
    return true;
}

void Measure(benchmark::State& state, FightEngine& fight, bool withBoss)
{
    for (auto _ : state)
        fight.Frames(1);
    state.counters["objects"] = fight.Live();
    state.counters["minions"] = withBoss ? fight.LiveNamed(MinionPrefab) : 0;
}

void BM_BossFightFrame(benchmark::State& state)
{
    FightEngine fight;
    std::string why;
    if (!fight.Start())
        why = "no engine or no boss scene";
    else if (!FightAtItsFullest(fight, why))
        ;
    else
    {
        Measure(state, fight, true);
        state.counters["boss_state"] = double(FindGameObject("Enemy_Roenin")->Get<Enemy_Roenin_Main>()->State);
    }
    fight.Stop();
    if (!why.empty())
        state.SkipWithError(why.c_str());
}
BENCHMARK(BM_BossFightFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_EmptyArenaFrame(benchmark::State& state)
{
    FightEngine fight;
    if (!fight.Start())
    {
        fight.Stop();
        return state.SkipWithError("no engine or no boss scene");
    }
    for (const char* name : {"Enemy_Roenin", "Enemy_Roenin_BossScriptedData", "BossStarter"})
        if (GameObject* o = FindGameObject(name))
            o->Destroy();
    fight.Frames(2);
    Measure(state, fight, false);
    fight.Stop();
}
BENCHMARK(BM_EmptyArenaFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The console reporter, keeping each benchmark's time per frame for the closing lines.
class FiguresReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
            {
                Micros[run.benchmark_name()] = run.GetAdjustedRealTime();
                auto objects = run.counters.find("objects");
                Objects[run.benchmark_name()] = objects == run.counters.end() ? 0.0 : double(objects->second);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Micros, Objects;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto fight = reporter.Micros.find("BM_BossFightFrame/min_time:2.000");
    const auto empty = reporter.Micros.find("BM_EmptyArenaFrame/min_time:2.000");
    if (fight != reporter.Micros.end() && empty != reporter.Micros.end())
        std::printf("Boss fight frame with %d minions: %.1f us (%.0f objects); empty arena frame: %.1f us (%.0f "
                    "objects); the fight costs %.1fx the empty arena\n",
                    MinionsAtMost, fight->second, reporter.Objects[fight->first], empty->second,
                    reporter.Objects[empty->first], empty->second > 0.0 ? fight->second / empty->second : 0.0);
    else
        std::printf("Boss fight frame beside the empty arena: a benchmark did not run\n");
    benchmark::Shutdown();
    return 0;
}
