// Reading a generated scene of 20 000 objects (a four-level hierarchy; every object with a
// collider, every other one with a rigid body), and writing it back; throughput in bytes of
// scene text per second. Beside the read, the floor of splitting the same text into lines; the
// ratio of the two is printed with its goal (at most 4). The machine is shared and its speed
// drifts over seconds, so the read and the floor run in alternating pairs, and the ratio takes
// the fastest run of each.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/base/HashName.h"
#include "engine/core/physics/RigidBodySystem.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/scene/SceneWriter.h"
#include "engine/core/objects/TransformSystem.h"

namespace
{
constexpr int ObjectCount = 20000;

struct World
{
    TransformSystem Transforms;
    CustomSystem Custom;
    Collision3DSystem Collisions;
    RigidBodySystem Bodies;
    EventSystem Events;
    GameObjectManager Objects;
};

std::string Field(const char* name, const std::string& value)
{
    return std::to_string(HashName(name)) + " " + value + "\r\n";
}

// 20 roots of 10 children of 10 children of 10: depths 0, 1, 2, 3 in file order.
std::string GeneratedScene()
{
    std::string text = "VRS\r\n0.2 0.2 0.2\r\n0.1 0.1 0.2\r\n\r\n100\r\n1024\r\n\r\n1 1\r\n0 0\r\n1 1 1\r\n/RS\r\n";
    const std::string collider = "COM\r\n" + std::to_string(HashName("Collision3D")) + " 6 Collision3D\r\n" +
                                 Field("Active", "1") + Field("Type", "2") + Field("Dimensions", "0.5 0.5 0.5") +
                                 Field("Offset", "0 0 0") + Field("MaskLayer", "3") + Field("Raycastable", "0");
    const std::string body = "COM\r\n" + std::to_string(HashName("RigidBody")) + " 7 RigidBody\r\n" +
                             Field("Active", "1") + Field("ConstantForce", "0 0 0") + Field("Velocity", "0 0 2.5") +
                             Field("AngularVelocity", "0 15 0") + Field("GravityEnabled", "0") + Field("Drag", "0.1") +
                             Field("AngularDrag", "0");
    for (int i = 0; i < ObjectCount; ++i)
    {
        const int depth = i % 1000 == 0 ? 0 : i % 100 == 0 ? 1 : i % 10 == 0 ? 2 : 3;
        const std::string tabs(static_cast<size_t>(depth), '\t');
        text += tabs + "GO\r\n" + tabs + std::to_string(depth) + " Object " + std::to_string(i) + "\r\n" + tabs +
                std::to_string(i % 97) + ".5 0 " + std::to_string(i % 89) + ".25\r\n" + tabs + "1 1 1\r\n" + tabs +
                "0.707107 0 0.707107 0\r\n";
        text += collider;
        if (i % 2 == 0)
            text += body;
    }
    return text;
}

void BM_ReadScene20000Objects(benchmark::State& state)
{
    ComponentRegistry::BuildFieldTables();
    const std::string text = GeneratedScene();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        ReadSceneText(text);
        benchmark::DoNotOptimize(world->Objects.Count());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * ObjectCount);
}

// The same text cut into its lines, each kept as a view: the least any line reader does.
void BM_SplitSceneIntoLines(benchmark::State& state)
{
    const std::string text = GeneratedScene();
    for (auto _ : state)
    {
        std::vector<std::string_view> lines;
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p != end)
        {
            const char* stop = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!stop)
                stop = end;
            lines.emplace_back(p, static_cast<size_t>(stop - p));
            p = stop == end ? end : stop + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_WriteScene20000Objects(benchmark::State& state)
{
    ComponentRegistry::BuildFieldTables();
    World world;
    ReadSceneText(GeneratedScene());
    size_t bytes = 0;
    for (auto _ : state)
    {
        const std::string out = WriteScene();
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteScene20000Objects)->Unit(benchmark::kMillisecond);

class TimeReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The fastest run of the benchmark over its passes, or 0.
    double Fastest(const std::string& name) const
    {
        double fastest = 0.0;
        for (const auto& [key, time] : Times)
            if (key.rfind(name + "/", 0) == 0 && (fastest == 0.0 || time < fastest))
                fastest = time;
        return fastest;
    }

    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    constexpr int Passes = 7;
    for (int pass = 1; pass <= Passes; ++pass)
    {
        const std::string suffix = "/pass:" + std::to_string(pass);
        benchmark::RegisterBenchmark(("BM_ReadScene20000Objects" + suffix).c_str(), BM_ReadScene20000Objects)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SplitSceneIntoLines" + suffix).c_str(), BM_SplitSceneIntoLines)
            ->Unit(benchmark::kMillisecond);
    }
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double read = reporter.Fastest("BM_ReadScene20000Objects");
    const double floor = reporter.Fastest("BM_SplitSceneIntoLines");
    if (read > 0.0 && floor > 0.0)
        std::printf("fastest scene read %.2f ms, splitting into lines %.2f ms: read / floor %.2f (goal at most 4: %s)\n",
                    read, floor, read / floor, read / floor <= 4.0 ? "met" : "NOT met");
    benchmark::Shutdown();
    return 0;
}
