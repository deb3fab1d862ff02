/*
 * Feeds level events to two kinds of scenario and checks when each raises its own end event.
 * EventCounterScenario counts events of one code and name up to a target, while MultiEventScenario
 * waits until every name in its set has ended. The tests load components from scene text, queue
 * events through Feed and then read the harness's log by frame, so most expectations are frame
 * distances from the event that caused them. The last test destroys a counter in the middle of its
 * count.
 */
#include "game/scenarios/EventCounterScenario.h"
#include "game/scenarios/MultiEventScenario.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class CounterAndMultiEvent : public qwtest::ScenarioHarness
{
protected:
    // Queues the events, one frame apart, each delivered two frames after it is queued.
    void Feed(std::initializer_list<std::pair<int32_t, const char*>> events)
    {
        for (const auto& [code, name] : events)
        {
            Queue(code, name);
            Step();
        }
        // The extra frames let the last event arrive and the ends raised in answer to it be heard,
        // so a test can check the log straight after Feed.
        Step(3);
    }
};

// Eight counters listen to the same stream, each set up to show one rule. All but Preset wait for
// the end of Go; Preset starts out triggered, and the trigger it names is not sent.
TEST_F(CounterAndMultiEvent, CountersEndAtTheirTargetOnTheirCodeAndName)
{
    LoadReadable(R"(object Target0
  component EventCounterScenario
    EventNameId = X
    EventNumberTarget = 0
    ScenarioTriggerId = Go
    ScenarioStringId = Target0
object Target1
  component EventCounterScenario
    EventNameId = X
    EventNumberTarget = 1
    ScenarioTriggerId = Go
    ScenarioStringId = Target1
object Target3
  component EventCounterScenario
    EventNameId = X
    EventNumberTarget = 3
    ScenarioTriggerId = Go
    ScenarioStringId = Target3
object Updates
  component EventCounterScenario
    EventNameId = X
    EventType = LEVEL_EVENT_UPDATE
    EventNumberTarget = 2
    ScenarioTriggerId = Go
    ScenarioStringId = Updates
object OwnStart
  component EventCounterScenario
    EventNameId = OwnStart
    EventType = LEVEL_EVENT_START
    EventNumberTarget = 1
    ScenarioTriggerId = Go
    ScenarioStringId = OwnStart
object Bogus
  component EventCounterScenario
    EventNameId = X
    EventType = level_event_update
    EventNumberTarget = 3
    ScenarioTriggerId = Go
    ScenarioStringId = Bogus
object CountsItsTrigger
  component EventCounterScenario
    EventNameId = Go
    EventNumberTarget = 1
    ScenarioTriggerId = Go
    ScenarioStringId = CountsItsTrigger
object Preset
  component EventCounterScenario
    IsTriggered = 1
    EventNameId = X
    EventNumberTarget = 4
    EventNumberCounter = 2
    ScenarioTriggerId = Never
    ScenarioStringId = Preset
)");
    Step();
    // Before the trigger nothing counts (except the preset counter, already counting).
    Feed({{LEVEL_EVENT_END, "X"}, {LEVEL_EVENT_END, "Go"}});
    const int triggered = FrameOf(LEVEL_EVENT_END, "Go");
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "CountsItsTrigger"), triggered + 1) << "the trigger event itself is counted";
    // The counter's own start is the event it counts: the trigger raises that start, heard one
    // frame later, and the end follows one frame after that.
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "OwnStart"), triggered + 2) << "its own start, a frame after the trigger";
    // A target of 0 does not end on the trigger alone. It takes one counted event, so the counter
    // finishes at 1, as the table below expects.
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Target0"));
    // Y has the wrong name and the update has the wrong code for counters of ends, so those gain
    // only 1 from the last event. Updates gains 1 from the middle one and still needs another.
    Feed({{LEVEL_EVENT_END, "Y"}, {LEVEL_EVENT_UPDATE, "X"}, {LEVEL_EVENT_END, "X"}});
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Target0"));
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Target1"));
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Target3"));
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Updates"));
    // Updates reaches 2 with the first event. Target3 goes from 1 to 3 with the two ends, and so
    // does Bogus, because its unknown EventType text leaves it counting ends.
    Feed({{LEVEL_EVENT_UPDATE, "X"}, {LEVEL_EVENT_END, "X"}, {LEVEL_EVENT_END, "X"}});
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Updates"));
    // Two ends that were both missing could compare equal as well, so the next check asks for a
    // real frame.
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "Target3"), FrameOf(LEVEL_EVENT_END, "Bogus"));
    EXPECT_GT(FrameOf(LEVEL_EVENT_END, "Target3"), 0);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Preset")) << "2 preset + the first and second X after load";

    // A finished counter drops its subscription, so its number stays where it ended: Target1 keeps
    // 1 although two more ends of X arrived later.
    const struct
    {
        const char* Object;
        uint32_t Counter;
    } counts[] = {{"Target0", 1}, {"Target1", 1}, {"Target3", 3}, {"Updates", 2}, {"Bogus", 3}, {"Preset", 4}};
    for (const auto& c : counts)
    {
        EventCounterScenario* s = Find<EventCounterScenario>(c.Object);
        EXPECT_EQ(s->EventNumberCounter, c.Counter) << c.Object;
        EXPECT_FALSE(s->Active) << c.Object;
        EXPECT_FALSE(s->Counter.IsSubscribed()) << c.Object;
        EXPECT_EQ(CountOf(LEVEL_EVENT_END, c.Object), 1) << c.Object;
    }
    EXPECT_STREQ(Find<EventCounterScenario>("Bogus")->GetEventTypeText(), "LEVEL_EVENT_END");
    // The value 7 stands for no counted kind, and the text getter must still return a string for
    // it.
    Find<EventCounterScenario>("Bogus")->CountedKind = static_cast<CountedEventKind>(7);
    EXPECT_STREQ(Find<EventCounterScenario>("Bogus")->GetEventTypeText(), "ERROR");
}

// The four joins differ in how their sets are filled and in whether they start out triggered. A
// name counts as seen only if its end arrives after the join's trigger.
TEST_F(CounterAndMultiEvent, AJoinEndsOnceEveryNameOfItsSetHasEnded)
{
    // One text may hold several names separated by a bar, but a repeated field line is not a
    // second add. Removed therefore loads with A alone and gets B through the setter below.
    LoadReadable(R"(object Pair
  component MultiEventScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Pair
    AddEventName = A|B
object Removed
  component MultiEventScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Removed
    AddEventName = A
    AddEventName = ignored: the first line of a field counts
    AddEventName = B
object Empty
  component MultiEventScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Empty
object Preset
  component MultiEventScenario
    IsTriggered = 1
    ScenarioTriggerId = Go
    ScenarioStringId = Preset
    AddEventName = A
)");
    Step();
    MultiEventScenario* removed = Find<MultiEventScenario>("Removed");
    ASSERT_EQ(removed->GetEventCount(), 1u);
    removed->SetAddEventName("B");
    Feed({{LEVEL_EVENT_END, "A"}, {LEVEL_EVENT_END, "Go"}});
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "Empty"), FrameOf(LEVEL_EVENT_END, "Go") + 1)
        << "an empty set completes on its trigger, offered to the handler subscribed during that delivery";
    EXPECT_TRUE(Heard(LEVEL_EVENT_START, "Preset")) << "a preset join still waits for its trigger";
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Preset")) << "the A before the trigger is not seen";

    // The second end of A adds nothing, because Pair counts distinct names: it stays at 1 of 2.
    Feed({{LEVEL_EVENT_END, "A"}, {LEVEL_EVENT_END, "A"}});
    EXPECT_EQ(Find<MultiEventScenario>("Pair")->GetSeenCount(), 1u);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Preset"));
    // Removed has already seen A, so taking A out must lower both the set and the seen count. That
    // leaves B as its only name, and the B fed next completes Removed and Pair in the same frame.
    removed->SetRemoveEventName("A");
    EXPECT_EQ(removed->GetSeenCount(), 0u) << "removing a seen name lowers the count";
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Pair"));
    Feed({{LEVEL_EVENT_END, "B"}});
    const int b = FrameOf(LEVEL_EVENT_END, "B");
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "Pair"), b + 1);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "Removed"), b + 1);
    for (const char* name : {"Pair", "Removed", "Empty", "Preset"})
    {
        EXPECT_EQ(CountOf(LEVEL_EVENT_END, name), 1) << name;
        EXPECT_TRUE(Find<MultiEventScenario>(name)->Active) << name << ": a join leaves Active set";
        EXPECT_FALSE(Find<MultiEventScenario>(name)->EndWatch.IsSubscribed()) << name;
    }
}

// Adding A, B and C and removing B leaves A and C. EventNameId is an index from 0 into what is
// left, so 1 gives C, and 2, past the end, gives an empty name.
TEST_F(CounterAndMultiEvent, TheNameSetShowsThroughItsReadOnlyFields)
{
    LoadReadable(R"(object Set
  component MultiEventScenario
    AddEventName = A|B|C
    RemoveEventName = B
    EventNameId = 1
)");
    MultiEventScenario* s = Find<MultiEventScenario>("Set");
    EXPECT_EQ(s->GetEventCount(), 2u);
    EXPECT_EQ(s->GetEventName(), "C");
    s->SetEventNameId(2);
    EXPECT_EQ(s->GetEventName(), "");
    // The getter joins the names now in the set, not the text last assigned, so B is missing from
    // it.
    EXPECT_EQ(s->GetAddEventName(), "A|C");
    EXPECT_EQ(s->GetRemoveEventName(), "");
    s->SetAddEventName("");
    s->SetAddEventName("A");
    EXPECT_EQ(s->GetEventCount(), 2u) << "an empty text and a name already there add nothing";
}

} // namespace

// A counter destroyed while counting takes its counting subscription with it: the counted event
// afterwards reaches nothing freed (checked under ASan) and raises no end.
TEST_F(CounterAndMultiEvent, ADestroyedCountingCounterLeavesNoSubscriptionBehind)
{
    LoadReadable(R"(object Doomed
  component EventCounterScenario
    IsTriggered = 1
    EventNameId = X
    EventType = LEVEL_EVENT_UPDATE
    EventNumberTarget = 2
    ScenarioTriggerId = Never
    ScenarioStringId = Doomed
)");
    Step();
    ASSERT_TRUE(Find<EventCounterScenario>("Doomed")->Counter.IsSubscribed());
    // Taken while the counter still listens, so that the later comparison shows exactly one
    // subscription gone.
    const int counting = Subscribers(LEVEL_EVENT_UPDATE);
    Feed({{LEVEL_EVENT_UPDATE, "X"}});
    FindGameObject("Doomed")->Destroy();
    Step();
    EXPECT_EQ(Subscribers(LEVEL_EVENT_UPDATE), counting - 1);
    // One X was counted towards the target of 2 before the object went, so even the first of these
    // would raise the end if the counter were still listening.
    Feed({{LEVEL_EVENT_UPDATE, "X"}, {LEVEL_EVENT_UPDATE, "X"}});
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Doomed"));
}
