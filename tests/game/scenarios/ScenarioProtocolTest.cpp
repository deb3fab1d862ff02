/*
 * Pins down the rules the scenario classes share: event keys, field tables, and the path from
 * waiting through triggered to ended. A waiting scenario holds one subscription, to LEVEL_BEGIN
 * when its trigger name is empty and otherwise to LEVEL_EVENT_END, where it compares names. The
 * trigger drops that subscription and queues a start, and the scenario's own end can then trigger
 * the next one. The tests count subscribers and compare the frames in which events are heard, so a
 * change in queueing or start order shows up here.
 */
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/FieldDescriptor.h"
#include "game/scenarios/EventCounterScenario.h"
#include "game/scenarios/KeyboardScenario.h"
#include "game/rules/LoadSceneScenario.h"
#include "game/scenarios/MainCameraScenario.h"
#include "game/scenarios/MultiEventScenario.h"
#include "game/scenarios/RandomiseScenario.h"
#include "game/scenarios/TimerScenario.h"
#include "tests/support/ScenarioHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{

using qwtest::ScenarioHarness;

// Keys are compared with literal numbers, so a changed class id or key layout fails here instead
// of silently matching its own new value.
TEST(LevelEvents, ClassIdKeysAndOwnedPayload)
{
    EXPECT_EQ(LevelEventType::ClassId, 3394112751u);
    for (int32_t code = 1; code <= 8; ++code)
        EXPECT_EQ(LevelEventType::KeyOf(code), (EventKey{3394112751u, code}));
    EXPECT_EQ(LevelEventType::OwnedKey.ClassId, 3394112751u);

    struct ColliderRef
    {
        int32_t Index;
        uint16_t Generation;
    };
    // The payload is passed by value and the event data keeps its own copy, which is why
    // OwnsPayload is set. PayloadAs then gives it back by type.
    LevelEventType event(LEVEL_EVENT_UPDATE, new LevelEventData("Enter", ColliderRef{4, 2}));
    ASSERT_NE(LevelEventName(event), nullptr);
    EXPECT_EQ(*LevelEventName(event), "Enter");
    const auto* ref = event.LevelData()->PayloadAs<ColliderRef>();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->Index, 4);
    EXPECT_TRUE(event.LevelData()->OwnsPayload);
    // An event without data has a null name, so handlers must test the name before they compare
    // it.
    LevelEventType bare(LEVEL_BEGIN);
    EXPECT_EQ(LevelEventName(bare), nullptr);
}

// Every scenario class of this folder: its registered name and its field names in table order.
TEST(ScenarioRegistry, EachClassHasItsFieldTableInOrder)
{
    // This test has no harness to prepare a scene, so it builds the tables itself before it looks
    // at a class's fields.
    ComponentRegistry::BuildFieldTables();
    const struct
    {
        const char* Name;
        // Zero means that the id is not compared with a literal. The class is still looked up by
        // the hash of its name.
        uint32_t Id;
        std::vector<std::string> Fields;
    } classes[] = {
        {"TimerScenario",
         3528972832u,
         {"Active", "IsTriggered", "Duration", "Timer", "ScenarioTriggerId", "ScenarioStringId"}},
        {"EventCounterScenario",
         0,
         {"Active", "IsTriggered", "EventNameId", "EventType", "EventNumberTarget", "EventNumberCounter",
          "ScenarioTriggerId", "ScenarioStringId"}},
        {"MultiEventScenario",
         0,
         {"Active", "IsTriggered", "ScenarioTriggerId", "ScenarioStringId", "EventCount", "EventName", "EventNameId",
          "AddEventName", "RemoveEventName"}},
        {"RandomiseScenario",
         0,
         {"Active", "IsTriggered", "ActivationPercentage", "ScenarioTriggerId", "ScenarioStringId", "EventCompleteId",
          "RandomisedTrueId", "RandomisedFalseId"}},
        {"KeyboardScenario",
         0,
         {"Active", "IsTriggered", "Key", "Press Count", "ScenarioTriggerId", "ScenarioStringId"}},
        {"LoadSceneScenario", 0, {"Active", "IsTriggered", "SceneName", "ScenarioTriggerId", "ScenarioStringId"}},
        {"MainCameraScenario", 0, {"Active", "IsTriggered", "ScenarioTriggerId", "ScenarioStringId"}},
    };
    for (const auto& c : classes)
    {
        const ComponentTypeInfo* info = ComponentRegistry::Find(HashName(c.Name));
        ASSERT_NE(info, nullptr) << c.Name;
        EXPECT_STREQ(info->ClassName, c.Name);
        if (c.Id)
        {
            EXPECT_EQ(info->TypeId, c.Id);
        }
        ASSERT_NE(info->Fields, nullptr);
        std::vector<std::string> names;
        for (const FieldDescriptor& d : info->Fields())
        {
            names.emplace_back(d.Name);
            // Scene text identifies a field by this hash, so a table entry whose hash and name
            // disagree could not be found under its name.
            EXPECT_EQ(d.NameHash, HashName(d.Name));
        }
        EXPECT_EQ(names, c.Fields) << c.Name;
    }
    // These literals guard the hash function itself. A different result would leave fields in
    // already written scenes unrecognised.
    EXPECT_EQ(HashName("IsTriggered"), 1354158866u);
    EXPECT_EQ(HashName("ScenarioTriggerId"), 152931556u);
    EXPECT_EQ(HashName("ScenarioStringId"), 2897138519u);
    EXPECT_EQ(HashName("Press Count"), 3920870851u);
}

class ScenarioProtocol : public ScenarioHarness
{
};

// Put in front of a scene when its scenarios should be started by LEVEL_BEGIN. The event is queued
// in frame 1 and delivered in frame 3.
constexpr const char* kLevelBegin = "object LevelManager\n  component TestLevelBegin\n";

// How a scenario answers the situations of its waiting state. The counter checks Active in its
// trigger handler; the timer does not.
TEST_F(ScenarioProtocol, WaitingScenariosAnswerTheirTriggerOnly)
{
    // The durations of 100 keep the timers running throughout the test, so only starts are in
    // question and a triggered timer stays in that state.
    LoadReadable(std::string(kLevelBegin) + R"(object Begin
  component TimerScenario
    Duration = 100
    ScenarioStringId = OnBegin
object Named
  component TimerScenario
    Duration = 100
    ScenarioTriggerId = Go
    ScenarioStringId = OnGo
object Other
  component TimerScenario
    Duration = 100
    ScenarioTriggerId = Elsewhere
    ScenarioStringId = OnElsewhere
object Preset
  component TimerScenario
    IsTriggered = 1
    Duration = 100
    ScenarioTriggerId = Go
    ScenarioStringId = OnPreset
object SleepyTimer
  component TimerScenario
    Duration = 100
    ScenarioTriggerId = Go
    ScenarioStringId = SleepyTimer
object SleepyCounter
  component EventCounterScenario
    ScenarioTriggerId = Go
    ScenarioStringId = SleepyCounter
)");
    Step(); // frame 1: every component starts
    // The flags are cleared only after frame 1, when both have already subscribed, so the test is
    // about the handlers and not about starting up.
    Find<TimerScenario>("SleepyTimer")->Active = 0;
    Find<EventCounterScenario>("SleepyCounter")->Active = 0;
    engine->Events.Queue(new LevelEventType(LEVEL_EVENT_END)); // no data: ignored
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);

    EXPECT_EQ(FrameOf(LEVEL_BEGIN, "-"), 3);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_START, "OnBegin"), 4);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_START, "OnGo"), 4);
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "OnElsewhere"));
    // Preset names Go as well, but a scenario loaded as triggered does not wait and so does not
    // announce a start.
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "OnPreset"));
    EXPECT_TRUE(Heard(LEVEL_EVENT_START, "SleepyTimer")) << "the timer acts whatever its Active flag";
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "SleepyCounter")) << "the counter ignores triggers while inactive";

    const struct
    {
        const char* Object;
        bool Triggered;
        bool Subscribed;
    } states[] = {{"Begin", true, false},
                  {"Named", true, false},
                  {"Other", false, true},
                  {"Preset", true, false},
                  {"SleepyTimer", true, false}};
    for (const auto& s : states)
    {
        TimerScenario* t = Find<TimerScenario>(s.Object);
        ASSERT_NE(t, nullptr) << s.Object;
        EXPECT_EQ(t->IsTriggered, s.Triggered) << s.Object;
        // Triggered and subscribed exclude each other here: the trigger ends the subscription, and
        // a preset scenario has none.
        EXPECT_EQ(t->TriggerSubscription().IsSubscribed(), s.Subscribed) << s.Object;
    }
    EventCounterScenario* sleepy = Find<EventCounterScenario>("SleepyCounter");
    EXPECT_FALSE(sleepy->IsTriggered);
    // The ignored trigger did not use up the subscription, so the counter can still be started
    // later.
    EXPECT_TRUE(sleepy->TriggerSubscription().IsSubscribed());
    // The preset timer counts from its first update without a start event.
    EXPECT_GT(Find<TimerScenario>("Preset")->Timer, 0.0f);
    EXPECT_GT(Find<TimerScenario>("Named")->Timer, 0.0f);
    EXPECT_EQ(Find<TimerScenario>("Other")->Timer, 0.0f);
    // Recorder plus the waiting "Other" timer and counter on END.
    EXPECT_EQ(Subscribers(LEVEL_EVENT_END), 3);
    // Only the recorder is left, because Begin gave up its subscription when it was triggered.
    EXPECT_EQ(Subscribers(LEVEL_BEGIN), 1);
}

TEST_F(ScenarioProtocol, SettersMoveTheSubscriptionOfAWaitingScenarioAndNeverDoubleIt)
{
    LoadReadable(R"(object Timer
  component TimerScenario
    Duration = 100
)");
    Step();
    TimerScenario* t = Find<TimerScenario>("Timer");
    ASSERT_NE(t, nullptr);
    // The steps build on each other. The first changes nothing and shows the starting point: with
    // no trigger name the timer waits on LEVEL_BEGIN. Repeating a setter with the same value must
    // not add a second subscription, and clearing the name moves the wait from LEVEL_EVENT_END
    // back to LEVEL_BEGIN.
    const struct
    {
        std::function<void(TimerScenario&)> Change;
        int OnBegin; // subscribers besides the recorder
        int OnEnd;
    } steps[] = {
        {[](TimerScenario&) {}, 1, 0},
        {[](TimerScenario& s) { s.SetIsTriggered(true); }, 0, 0},
        {[](TimerScenario& s) { s.SetIsTriggered(true); }, 0, 0},
        {[](TimerScenario& s) { s.SetIsTriggered(false); }, 1, 0},
        {[](TimerScenario& s) { s.SetIsTriggered(false); }, 1, 0},
        {[](TimerScenario& s) { s.SetScenarioTriggerId("A"); }, 0, 1},
        {[](TimerScenario& s) { s.SetScenarioTriggerId("B"); }, 0, 1},
        {[](TimerScenario& s) { s.SetScenarioTriggerId(""); }, 1, 0},
        {[](TimerScenario& s) { s.SetScenarioTriggerId("C"); }, 0, 1},
    };
    int n = 0;
    for (const auto& step : steps)
    {
        step.Change(*t);
        // The recorder listens to both events, so one is subtracted to leave the timer's own
        // share.
        EXPECT_EQ(Subscribers(LEVEL_BEGIN) - 1, step.OnBegin) << "step " << n;
        EXPECT_EQ(Subscribers(LEVEL_EVENT_END) - 1, step.OnEnd) << "step " << n;
        ++n;
    }
    Step(3);
    EXPECT_TRUE(Log.empty()) << "the setters raise no event";
    // Still waiting on "C": the last name counts.
    Queue(LEVEL_EVENT_END, "B");
    Queue(LEVEL_EVENT_END, "C");
    Step(3);
    // The scene gives no ScenarioStringId, so the start carries the name "default". A count of 2
    // would mean that the old name B still triggers it.
    EXPECT_EQ(CountOf(LEVEL_EVENT_START, "default"), 1);
}

// A scenario that has had its trigger is not put back on one when its trigger name changes:
// it would start, and end, a second time.
TEST_F(ScenarioProtocol, ATriggerNameChangeDoesNotRearmAScenarioThatHasStarted)
{
    LoadReadable(R"(object Join
  component MultiEventScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Joined
object Cut
  component MainCameraScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Cut
)");
    Step();
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);
    ASSERT_EQ(CountOf(LEVEL_EVENT_END, "Joined"), 1) << "an empty set completes on its trigger";
    ASSERT_EQ(CountOf(LEVEL_EVENT_END, "Cut"), 1);
    // An empty name would put a waiting scenario on LEVEL_BEGIN, so a wrongly rearmed one would
    // show up in the subscriber count below.
    Find<MultiEventScenario>("Join")->SetScenarioTriggerId("");
    Find<MainCameraScenario>("Cut")->SetScenarioTriggerId("");
    EXPECT_EQ(Subscribers(LEVEL_BEGIN), 1);
    // Both the new trigger and the old one are sent, and the counts must stay at 1 for each.
    QueueLevelBegin();
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);
    EXPECT_EQ(CountOf(LEVEL_EVENT_START, "Joined"), 1);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Joined"), 1);
    EXPECT_EQ(CountOf(LEVEL_EVENT_START, "Cut"), 1);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Cut"), 1);
}

// The first timer waits for LEVEL_BEGIN and each later one for the end of the timer before it. No
// duration is given, so a link takes only the time its events need.
constexpr const char* kChain = R"(object Script_1
  component TimerScenario
    ScenarioStringId = T1
object Script_2
  component TimerScenario
    ScenarioTriggerId = T1
    ScenarioStringId = T2
object Script_3
  component TimerScenario
    ScenarioTriggerId = T2
    ScenarioStringId = T3
)";

// Each link of a chain of zero-length timers takes two frames: the start is queued in the event
// step (next frame), the end in the update (two frames later).
TEST_F(ScenarioProtocol, AChainAdvancesTwoFramesALink)
{
    LoadReadable(std::string(kLevelBegin) + kChain);
    Step(9);
    // LEVEL_BEGIN in frame 3 triggers T1, whose start is heard in frame 4 and end in frame 5. Two
    // more links of two frames each bring the last end to frame 9.
    EXPECT_EQ(LogText(), "3 1 -\n4 6 T1\n5 8 T1\n6 6 T2\n7 8 T2\n8 6 T3\n9 8 T3\n");
}

TEST_F(ScenarioProtocol, PausedFramesDeliverNothing)
{
    LoadReadable(std::string(kLevelBegin) + kChain);
    Step(5);
    // Frames 6 and 7 are paused. The start of T2, queued in frame 5, has to survive them in the
    // queue.
    SetGamePaused(true);
    Step(2);
    SetGamePaused(false);
    Step(4);
    // The same log as for the unpaused chain, with everything after T1's end two frames later: T2
    // starts in frame 8 instead of 6. The frame number goes on counting during the pause.
    EXPECT_EQ(LogText(), "3 1 -\n4 6 T1\n5 8 T1\n8 6 T2\n9 8 T2\n10 6 T3\n11 8 T3\n");
}

TEST_F(ScenarioProtocol, TwoScenariosOnOneTriggerStartInInitOrder)
{
    // The duration of 5 keeps both ends out of the log, which leaves only the order of the two
    // starts.
    LoadReadable(R"(object B
  component TimerScenario
    ScenarioTriggerId = Go
    ScenarioStringId = First
    Duration = 5
object A
  component TimerScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Second
    Duration = 5
)");
    Step();
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    // A batch of new components starts newest first, then the others in the order they came.
    EXPECT_EQ(LogText(), "3 8 Go\n4 6 Second\n4 6 First\n");
}

TEST_F(ScenarioProtocol, DestroyingAWaitingScenarioRemovesItsSubscription)
{
    LoadReadable(R"(object Waiting
  component TimerScenario
    ScenarioTriggerId = Go
)");
    Step();
    // The recorder and the waiting timer.
    EXPECT_EQ(Subscribers(LEVEL_EVENT_END), 2);
    FindGameObject("Waiting")->Destroy();
    // The count is read after a full frame has run, so the destruction has been carried out by
    // then.
    Step();
    EXPECT_EQ(Subscribers(LEVEL_EVENT_END), 1);
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "default"));
}

// A listener earlier in the list removes the scenario while the scenario's own trigger is being
// delivered: the scenario is not called and nothing touches freed memory (checked under ASan).
TEST_F(ScenarioProtocol, AScenarioRemovedDuringItsTriggersDeliveryIsNotCalled)
{
    // The order of the objects matters. Survivor is the newest and starts first, followed by
    // Remover and Victim, so Remover is called before Victim. Without a third object at the end,
    // Victim would be the newest and would hear Go before it could be removed.
    LoadReadable(R"(object Remover
  component TestRemover
    RemoveOn = Go
    RemoveFrom = Victim
    RemoveClass = TimerScenario
object Victim
  component TimerScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Victim
object Survivor
  component TimerScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Survivor
)");
    Step();
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "Victim"));
    // Removing an entry in the middle of a delivery must not disturb the other subscribers.
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Survivor"));
    EXPECT_EQ(Find<TimerScenario>("Victim"), nullptr);
}

// An unload drops every subscription and queued event with the bus; the next scene starts clean.
TEST_F(ScenarioProtocol, ASceneChangeDropsSubscriptionsAndQueuedEvents)
{
    LoadReadable(std::string(kLevelBegin) + kChain);
    Step(2);
    // Frame 3 delivers LEVEL_BEGIN, which queues T1's start; frame 4 unloads.
    RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
    Step(4);
    EXPECT_TRUE(Heard(LEVEL_BEGIN, "-"));
    // The recorder's own. T2 and T3 were still waiting on this event when their scene was
    // unloaded.
    EXPECT_EQ(Subscribers(LEVEL_EVENT_END), 1);
    // Both queues are checked, since an event may be ready for delivery or still waiting for a
    // later frame.
    EXPECT_EQ(engine->Events.ReadyCount() + engine->Events.WaitingCount(), 0u);
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "T1")) << "the start queued before the unload is dropped";
}

} // namespace
