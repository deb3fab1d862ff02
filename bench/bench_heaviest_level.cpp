// The heaviest level played for 600 frames of 1/60 s, on the null window, GPU, sound and input,
// then on a real window with the OpenGL device (under Xvfb in CI; skipped without a display):
// the mean and the worst frame.
//
// The heaviest is "level2.scn", the compound: in a bot's run through the first levels it holds
// the most objects (345 at its peak), the most draws a frame (164) and the most enemies at once
// (7), where the shore has more objects on average (257 to 235) but lower peaks, and the factory
// and the boss level start with fewer (136 and 129 objects, 12 and 24 draws). Its load comes from
// its three doors, each letting a pack of enemies in behind it.
//
// The run: the level from its start, the tank made unkillable, then its three targets raised and
// each handed a player shell, as a shot into the target does: each opens its door and puts its
// wave's strip behind it, and each of those strips is handed the tank's body, as the tank rolling
// onto it does, so the whole level's enemies come at once (the level's own exit strip is left
// alone). The tank holds its fire ahead. Each measured
// frame is one whole engine frame (the draw and, on the window, the swap included).

#include "engine/app/Engine.h"
#include "engine/core/audio/AudioSystem.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/system/Random.h"
#include "engine/platform/window/WindowHost.h"
#include "game/levels/switches/SwitchOpenerLvl2.h"
#include "game/levels/triggers/SpawnTrigger.h"
#include "game/player/tank/TankControllerIso.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr const char* LevelScene = "Assets\\Scenes\\level2.scn";
constexpr int MeasuredFrames = 600;
constexpr double StepSeconds = 1.0 / 60.0;
constexpr int EnemyBodyLayer = 12;
constexpr int PlayerShellLayer = 4;
constexpr int PlayerLayer = 3;

platform::NullInputDevices* gInput = nullptr;

struct LevelEngine
{
    std::unique_ptr<platform::WindowHost> Host;
    platform::ManualClock Clock;
    Engine* Instance = nullptr;
    bool OnWindow = false;

    bool Start(bool window, std::string& why)
    {
        std::filesystem::current_path(QW_RUN_DIR);
        OnWindow = window;
        if (window && !std::getenv("DISPLAY"))
        {
            why = "no display";
            return false;
        }
        Host = window ? platform::CreateSdlWindowHost("GameWindow") : platform::CreateNullWindowHost();
        if (!Host || !Host->CreateMainWindow("GameWindow", "Heaviest level benchmark", DisplaySettings::Width,
                                             DisplaySettings::Height))
        {
            why = "no window";
            return false;
        }
        if (!window)
            platform::SetWindowHost(Host.get());
        platform::SetClockSource(&Clock);
        platform::SetInputDevicesFactory(
            []() -> std::unique_ptr<platform::InputDevices>
            {
                auto devices = std::make_unique<platform::NullInputDevices>();
                gInput = devices.get();
                return devices;
            });
        AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
        platform::SetGameRandSource(nullptr);
        platform::GameSRand(45u);
        Instance = Engine::Instance();
        if (!Instance->Init(*Host))
        {
            why = "the engine does not start";
            return false;
        }
        Instance->Objects.ScenePath = LevelScene;
        return true;
    }

    void Stop()
    {
        if (Instance)
            Engine::Shutdown();
        Instance = nullptr;
        platform::SetClockSource(nullptr);
        platform::SetInputDevicesFactory(nullptr);
        if (!OnWindow)
            platform::SetWindowHost(nullptr);
        if (Host)
            Host->DestroyMainWindow();
        Host.reset();
        gInput = nullptr;
    }

    // One engine frame; its wall time in milliseconds.
    double Frame()
    {
        const auto start = std::chrono::steady_clock::now();
        // A frame without a camera binds no target on the window itself.
        if (OnWindow)
            Graphics::Device.BindMainTarget();
        Clock.Advance(StepSeconds);
        Instance->Frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    int Live() const
    {
        int n = 0;
        for (const GameObject& o : Instance->Objects.Objects)
            n += o.Alive && !o.DestroyPending;
        return n;
    }
    int Enemies() const
    {
        int n = 0;
        for (const GameObject& o : Instance->Objects.Objects)
        {
            const Collision3D* c = o.Alive && !o.DestroyPending ? o.GetCollision3D() : nullptr;
            n += c && c->IsActive() && c->GetMaskLayer() == EnemyBodyLayer;
        }
        return n;
    }
};

// The level started, the tank unkillable and firing, every door opened by its target; false
// with the reason when the level does not get there.
bool AllDoorsOpen(LevelEngine& level, std::string& why)
{
    for (int i = 0; i < 300 && !FindGameObject("TankPlayer"); ++i)
        level.Frame();
    GameObject* tank = FindGameObject("TankPlayer");
    TankControllerIso* controller = tank ? tank->Get<TankControllerIso>() : nullptr;
    if (!controller)
    {
        why = "no player tank in the level";
        return false;
    }
    controller->GodMode = true;
    // The fade-in and the first lines of the briefing.
    level.Frames(60);
    std::vector<SwitchOpenerLvl2*> targets;
    for (GameObject& o : level.Instance->Objects.Objects)
        if (SwitchOpenerLvl2* target = o.Alive ? o.Get<SwitchOpenerLvl2>() : nullptr)
            targets.push_back(target);
    if (targets.empty())
    {
        why = "no door targets in the level";
        return false;
    }
    for (SwitchOpenerLvl2* target : targets)
        target->Raise();
    for (int i = 0; i < 600 && !std::all_of(targets.begin(), targets.end(), [](auto* t) { return t->Raised; }); ++i)
        level.Frame();
    // The strips the level holds from its start (the exit among them) are not the waves'.
    std::vector<const SpawnTrigger*> before;
    for (GameObject& o : level.Instance->Objects.Objects)
        if (const SpawnTrigger* strip = o.Alive ? o.Get<SpawnTrigger>() : nullptr)
            before.push_back(strip);
    for (SwitchOpenerLvl2* target : targets)
    {
        GameObject* shell = level.Instance->Objects.Create("BenchShell");
        auto* collider = shell ? static_cast<Collision3D*>(shell->AddComponent(Collision3D::ClassTypeId)) : nullptr;
        if (!collider)
        {
            why = "no shell could be made";
            return false;
        }
        collider->SetMaskLayer(PlayerShellLayer);
        target->OnCollisionEnter(collider);
    }
    // Each wave waits on a strip past its door for the tank to roll onto it.
    level.Frames(5);
    Collision3D* body = nullptr;
    for (GameObject& o : level.Instance->Objects.Objects)
        if (Collision3D* c = o.Alive ? o.GetCollision3D() : nullptr; c && c->GetMaskLayer() == PlayerLayer)
            body = c;
    int strips = 0;
    for (GameObject& o : level.Instance->Objects.Objects)
        if (SpawnTrigger* strip = o.Alive && body ? o.Get<SpawnTrigger>() : nullptr;
            strip && std::find(before.begin(), before.end(), strip) == before.end())
        {
            strip->OnCollisionEnter(body);
            ++strips;
        }
    if (strips == 0)
    {
        why = "no wave came through the doors";
        return false;
    }
    // The turret ahead of the tank, the button held.
    gInput->CursorX = DisplaySettings::Width / 2;
    gInput->CursorY = DisplaySettings::Height / 4;
    gInput->Mouse.Buttons[0] = 0x80;
    return true;
}

struct Figures
{
    bool Ran = false;
    double Mean = 0.0;
    double Worst = 0.0;
    int WorstAt = 0;
    int Objects = 0;
    int Enemies = 0;
    int Draws = 0;
};
Figures gNull;
Figures gWindow;

void PlayTheLevel(benchmark::State& state, bool window, Figures& out)
{
    LevelEngine level;
    std::string why;
    if (level.Start(window, why) && AllDoorsOpen(level, why))
    {
        double sum = 0.0;
        double worst = 0.0;
        int frames = 0;
        for (auto _ : state)
        {
            const double ms = level.Frame();
            if (GetSceneName() != LevelScene)
            {
                state.SkipWithError("the level ended under the benchmark");
                break;
            }
            sum += ms;
            if (ms > worst)
                out.WorstAt = frames;
            worst = std::max(worst, ms);
            ++frames;
            out.Objects = std::max(out.Objects, level.Live());
            out.Enemies = std::max(out.Enemies, level.Enemies());
            out.Draws = std::max(out.Draws, int(Graphics::DrawCount));
        }
        out.Ran = frames == MeasuredFrames;
        out.Mean = frames ? sum / frames : 0.0;
        out.Worst = worst;
        state.counters["mean_ms"] = out.Mean;
        state.counters["worst_ms"] = out.Worst;
        state.counters["objects_max"] = out.Objects;
        state.counters["enemies_max"] = out.Enemies;
        state.counters["draws_max"] = out.Draws;
    }
    level.Stop();
    if (!why.empty())
        state.SkipWithError(why.c_str());
}

void BM_HeaviestLevelNullDevices(benchmark::State& state)
{
    PlayTheLevel(state, false, gNull);
}
BENCHMARK(BM_HeaviestLevelNullDevices)->Iterations(MeasuredFrames)->Unit(benchmark::kMillisecond);

void BM_HeaviestLevelGl(benchmark::State& state)
{
    PlayTheLevel(state, true, gWindow);
}
BENCHMARK(BM_HeaviestLevelGl)->Iterations(MeasuredFrames)->Unit(benchmark::kMillisecond);

void PrintFigures(const char* devices, const Figures& f)
{
    if (f.Ran)
        std::printf("level2.scn, %d frames on %s: mean frame %.2f ms, worst frame %.2f ms (frame %d; at most %d "
                    "objects, %d enemies, %d draws a frame)\n",
                    MeasuredFrames, devices, f.Mean, f.Worst, f.WorstAt + 1, f.Objects, f.Enemies, f.Draws);
    else
        std::printf("level2.scn on %s: not run\n", devices);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintFigures("the null devices", gNull);
    PrintFigures("OpenGL", gWindow);
    benchmark::Shutdown();
    return 0;
}
