/*
 * Checks in which frame a queued event arrives and what a scene change leaves of subscriptions,
 * events and components. Probes serve as the game components: their OnUpdate and OnEventAction
 * hooks let a test queue an event from inside a frame and note the frame of its arrival. RunFrame
 * moves everything on, and the frame counter is what the hooks record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/platform/system/Clock.h"
#include "tests/engine/core/EventWatcher.h"
#include "tests/engine/core/GameComponentTestTypes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestEnvironment.h"

using qwtest::MakeProbe;
using qwtest::Probe;
using qwtest::TestGlobalEvent;

namespace
{
// Game components and events inside the engine's own frame.
class EngineEvents : public qwtest::EngineFixture
{
protected:
    std::vector<std::string> trace;
};
} // namespace

TEST_F(EngineEvents, QueuedInUpdateOfFrameNArrivesInFrameNPlusTwoAndPausedFramesDoNotCount)
{
    Probe* sender = MakeProbe("sender", &trace);
    Probe* listener = MakeProbe("listener", &trace);
    std::vector<int> arrivals;
    listener->OnEventAction = [&](Probe&, const EventType&) { arrivals.push_back(frame); };
    engine->Events.Subscribe(TestGlobalEvent::Key(1),
                             EventMemberCallback<Probe>(CompHandle<Probe>(listener), &Probe::OnEvent));
    int queuedAt = 0;
    sender->OnUpdate = [&](Probe& me) {
        queuedAt = frame;
        engine->Events.Queue(new TestGlobalEvent(1));
        // Clearing the hook makes it run once; otherwise later updates would overwrite queuedAt
        // and queue further events.
        me.OnUpdate = nullptr;
    };
    RunFrame(); // both start and the sender queues
    RunFrame();
    EXPECT_TRUE(arrivals.empty());
    RunFrame();
    // An event queued in the update of frame 5 must arrive in frame 7, and just once.
    EXPECT_EQ(arrivals, (std::vector<int>{queuedAt + 2}));

    // While paused no event step runs: the event waits for the unpaused steps.
    sender->OnUpdate = [&](Probe& me) {
        engine->Events.Queue(new TestGlobalEvent(1));
        me.OnUpdate = nullptr;
    };
    RunFrame(); // queued
    SetGamePaused(true);
    RunFrame();
    RunFrame();
    SetGamePaused(false);
    EXPECT_EQ(arrivals.size(), 1u);
    RunFrame();
    RunFrame();
    EXPECT_EQ(arrivals.size(), 2u);
    // Queued in frame N, the event sits out the paused frames N+1 and N+2, and N+3 and N+4 are the
    // two that count, so it arrives in N+4, the current frame.
    EXPECT_EQ(arrivals.back(), frame);
}

TEST_F(EngineEvents, SceneChangeDropsSubscriptionsQueuedEventsAndComponentsWithoutOnDestroy)
{
    int deleted = 0;
    Probe* listener = MakeProbe("listener", &trace);
    engine->Events.Subscribe(TestGlobalEvent::Key(1),
                             EventMemberCallback<Probe>(CompHandle<Probe>(listener), &Probe::OnEvent));
    // The event never reaches its listener, so the count of 1 below shows that dropping the queue
    // also frees the event's data, and does so once.
    engine->Events.Queue(new TestGlobalEvent(1, new qwtest::CountedData(&deleted)));
    RequestSceneLoad("");
    RunFrame(); // unload
    RunFrame(); // load
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(engine->Custom.Components.size(), 0u);
    for (const std::string& line : trace)
        EXPECT_EQ(line.find("OnDestroy"), std::string::npos) << line;
    EXPECT_EQ(engine->Events.GlobalSubscribers().KeyCount(), 0u);
}

TEST_F(EngineEvents, TypedGetFindsAGameComponentOfItsClass)
{
    GameObject* object = engine->Objects.Create("Holder");
    Probe* probe = MakeProbe("held", &trace);
    probe->OwnerIndex = object->Index;
    object->AttachCustomComponent(probe);
    EXPECT_EQ(object->Get<Probe>(), probe);
    // A class the object has no component of gives null, not the probe under a wrong type.
    EXPECT_EQ(object->Get<qwtest::Bare>(), nullptr);
}
