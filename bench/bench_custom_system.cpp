// The game-component passes over 10 000 started components: each Update does a little work on
// its own fields, so the time is dominated by the RunningList walk, the table look-up and the
// virtual call, which is what a full scene pays every frame.
#include <benchmark/benchmark.h>

#include "engine/core/components/CustomSystem.h"
#include "engine/core/components/GameComponent.h"

namespace
{
inline constexpr char SpinnerName[] = "BenchSpinner";

class Spinner : public GameComponent<Spinner, SpinnerName>
{
public:
    float Angle = 0.0f;
    float Speed = 1.0f;
    void Update(float dt) override { Angle += Speed * dt; }
    void EarlyUpdate(float dt) override { Speed += dt * 0.0f; }
};

void UpdatePass(benchmark::State& state)
{
    CustomSystem custom;
    for (int64_t i = 0; i < state.range(0); ++i)
        Spinner::Create(static_cast<int32_t>(i));
    custom.EarlyUpdate(0.016f); // starts them all
    for (auto _ : state)
    {
        custom.Update(0.016f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UpdatePass)->Arg(10000);

// Both passes of a frame, including the (empty) start pass.
void BothPasses(benchmark::State& state)
{
    CustomSystem custom;
    for (int64_t i = 0; i < state.range(0); ++i)
        Spinner::Create(static_cast<int32_t>(i));
    custom.EarlyUpdate(0.016f);
    for (auto _ : state)
    {
        custom.EarlyUpdate(0.016f);
        custom.Update(0.016f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BothPasses)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
