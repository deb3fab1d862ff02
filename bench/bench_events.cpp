// Dispatching events on the global bus: 1 000 000 events to one key with 100 game-component
// subscribers, as a busy level's LEVEL_EVENT_UPDATE traffic would. Each delivery resolves the
// subscriber's handle through the CustomSystem and calls its member function, so the time per
// event covers the key look-up, the list walk and 100 handle resolutions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/components/CustomSystem.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/events/HandleMemberCallback.h"

namespace
{
inline constexpr char ListenerName[] = "BenchListener";
inline constexpr char BenchEventName[] = "BenchEvent";

class BenchEvent : public GlobalEvent<BenchEvent, BenchEventName>
{
public:
    using GlobalEvent::GlobalEvent;
};

class Listener : public GameComponent<Listener, ListenerName>
{
public:
    int64_t Sum = 0;
    void OnEvent(const EventType& event) { Sum += event.GetCode(); }
};

struct BusWithListeners
{
    CustomSystem Custom;
    EventSystem Events;
    std::vector<Listener*> Listeners;

    explicit BusWithListeners(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* listener = static_cast<Listener*>(Listener::Create(i));
            Listeners.push_back(listener);
            Events.Subscribe(BenchEvent::Key(1),
                             EventMemberCallback<Listener>(CompHandle<Listener>(listener), &Listener::OnEvent));
        }
    }
};

void DispatchToSubscribers(benchmark::State& state)
{
    BusWithListeners bus(static_cast<int>(state.range(1)));
    const int64_t events = state.range(0);
    BenchEvent event(1);
    for (auto _ : state)
    {
        for (int64_t i = 0; i < events; ++i)
            bus.Events.Dispatch(event);
        benchmark::DoNotOptimize(bus.Listeners.front()->Sum);
    }
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["deliveries"] =
        benchmark::Counter(static_cast<double>(state.iterations() * events * state.range(1)), benchmark::Counter::kIsRate);
}
BENCHMARK(DispatchToSubscribers)->Args({1000000, 100})->Unit(benchmark::kMillisecond);

// The queued path: events queued, then two event steps deliver and delete them.
void QueueAndProcess(benchmark::State& state)
{
    BusWithListeners bus(static_cast<int>(state.range(1)));
    const int64_t events = state.range(0);
    for (auto _ : state)
    {
        for (int64_t i = 0; i < events; ++i)
            bus.Events.Queue(new BenchEvent(1));
        bus.Events.ProcessQueue();
        bus.Events.ProcessQueue();
        benchmark::DoNotOptimize(bus.Listeners.front()->Sum);
    }
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(QueueAndProcess)->Args({100000, 100})->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
