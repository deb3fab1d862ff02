/*
 * Follows components through their life in CustomSystem: added, started with Init, updated in two
 * passes, removed with OnDestroy or dropped by Clear. Each probe writes its name and the call into
 * the shared Log, so a test compares one list to prove both which calls happened and their order.
 * RunningList holds component indices in update order. Handles are checked beside it, since they
 * must stop resolving once a component is deleted, even if a later one gets the same index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/events/EventSystem.h"
#include "tests/engine/core/EventWatcher.h"
#include "tests/engine/core/GameComponentTestTypes.h"

using qwtest::MakeProbe;
using qwtest::Probe;
using qwtest::TestGlobalEvent;
using Trace = std::vector<std::string>;

namespace
{
struct CustomSystemFixture : testing::Test
{
    CustomSystem Custom;
    Trace Log;

    // EarlyUpdate has to come before Update, as in the engine's frame.
    void Frame()
    {
        Custom.EarlyUpdate(0.016f);
        Custom.Update(0.016f);
    }
    // The trace without the first-pass entries, which every frame repeats.
    Trace Without(const std::string& call) const
    {
        // Drops the lines that end in call: ".Early" removes "p.Early" and keeps "p.Init". The
        // length test comes first because the subtraction would wrap around for a shorter line.
        Trace out;
        for (const std::string& line : Log)
            if (line.size() < call.size() || line.compare(line.size() - call.size(), call.size(), call) != 0)
                out.push_back(line);
        return out;
    }
};
} // namespace

TEST_F(CustomSystemFixture, FourAddedTogetherStartLastFirstThenInOrder)
{
    for (const char* name : {"1", "2", "3", "4"})
        MakeProbe(name, &Log);
    // The four get indices 0 to 3 and start as 3, 0, 1, 2. Updates keep that order, and the second
    // frame adds no Init.
    Frame();
    Frame();
    EXPECT_EQ(Without(".Early"), (Trace{"4.Init", "1.Init", "2.Init", "3.Init", "4.Update", "1.Update", "2.Update",
                                        "3.Update", "4.Update", "1.Update", "2.Update", "3.Update"}));
    EXPECT_EQ(Custom.RunningList, (std::vector<int32_t>{3, 0, 1, 2}));
}

TEST_F(CustomSystemFixture, AnInactiveComponentWaitsAndStartsBeforeItsFirstUpdate)
{
    MakeProbe("1", &Log);
    Probe* second = MakeProbe("2", &Log);
    // An inactive component is passed over without losing its place among those waiting. Once
    // active it gets its Init in the next frame and joins the end of the update order, so "2" then
    // updates last.
    second->SetActive(false);
    MakeProbe("3", &Log);
    MakeProbe("4", &Log);
    Frame();
    EXPECT_EQ(Without(".Early"), (Trace{"4.Init", "1.Init", "3.Init", "4.Update", "1.Update", "3.Update"}));
    EXPECT_EQ(second->Started, 0);
    Log.clear();
    second->SetActive(true);
    Frame();
    EXPECT_EQ(Without(".Early"), (Trace{"2.Init", "4.Update", "1.Update", "3.Update", "2.Update"}));
    EXPECT_EQ(second->Started, 1);
}

TEST_F(CustomSystemFixture, IndicesAreNeverReusedWithinAScene)
{
    Probe* a = MakeProbe("a", &Log);
    CompHandle<Probe> handleA(a);
    // Slot 0 stays empty for the rest of the scene. The next component gets index 1 with
    // generation 1, unlike the pooled systems, which reuse a slot and raise its generation.
    Custom.RemoveAt(a->Index);
    Probe* b = MakeProbe("b", &Log);
    EXPECT_EQ(b->Index, 1);
    EXPECT_EQ(b->Generation, 1);
    EXPECT_EQ(handleA.Get(), nullptr);
    EXPECT_EQ(CompHandle<Probe>(b).Get(), b);
    EXPECT_EQ(Custom.GetAt(0), nullptr);
    EXPECT_EQ(Custom.GetAt(-1), nullptr);
    EXPECT_EQ(Custom.GetAt(99), nullptr);
}

TEST_F(CustomSystemFixture, RemovingItselfDuringUpdateIsSafeAndFinal)
{
    int destroyed = 0;
    Probe* self = MakeProbe("self", &Log);
    self->Destructions = &destroyed;
    MakeProbe("other", &Log);
    // OnDestroy runs inside RemoveAt, while the delete waits until the action has returned. That
    // is why the trace has AfterRemove behind OnDestroy and the destructor has still run once by
    // the end of the frame.
    self->OnUpdate = [this](Probe& me) {
        Custom.RemoveAt(me.Index);
        // Still usable until the pass ends: this member access must not touch freed memory.
        me.Log("AfterRemove");
    };
    Frame();
    EXPECT_EQ(destroyed, 1);
    Frame();
    EXPECT_EQ(Without(".Early"), (Trace{"other.Init", "self.Init", "other.Update", "self.Update", "self.OnDestroy",
                                        "self.AfterRemove", "other.Update"}));
}

TEST_F(CustomSystemFixture, RemovingAnotherDuringUpdateStillUpdatesTheOneMovedIntoItsPlace)
{
    Probe* killer = MakeProbe("killer", &Log);
    Probe* victim = MakeProbe("victim", &Log);
    MakeProbe("moved", &Log);
    // Start order: moved, killer, victim. Make the victim stand before the last entry.
    Frame();
    ASSERT_EQ(Custom.RunningList, (std::vector<int32_t>{2, 0, 1}));
    MakeProbe("tail", &Log);
    Frame();
    ASSERT_EQ(Custom.RunningList, (std::vector<int32_t>{2, 0, 1, 3}));
    Log.clear();
    // Copied beforehand because the victim is deleted by the time the second removal needs its
    // index.
    const int32_t victimIndex = victim->Index;
    killer->OnUpdate = [this, victimIndex](Probe&) { Custom.RemoveAt(victimIndex); };
    // Only the second pass runs, so Log needs no filtering. The killer at position 1 removes
    // position 2, and the tail moves into the gap. The pass must visit position 2 after that, or
    // the tail would lose this update.
    Custom.Update(0.016f);
    EXPECT_EQ(Log, (Trace{"moved.Update", "killer.Update", "victim.OnDestroy", "tail.Update"}));
    EXPECT_EQ(Custom.RunningList, (std::vector<int32_t>{2, 0, 3}));
    killer->OnUpdate = nullptr;
    Log.clear();
    // Removing a second time does nothing.
    Custom.RemoveAt(victimIndex);
    EXPECT_TRUE(Log.empty());
}

TEST_F(CustomSystemFixture, PausedSystemsStillStartComponentsButDoNotUpdateThem)
{
    MakeProbe("p", &Log);
    // The pause holds back both update passes but not Init, so no second Init follows when it
    // ends.
    Custom.Paused = true;
    Frame();
    EXPECT_EQ(Log, (Trace{"p.Init"}));
    Custom.Paused = false;
    Frame();
    EXPECT_EQ(Log, (Trace{"p.Init", "p.Early", "p.Update"}));
}

TEST_F(CustomSystemFixture, ComponentsAddedDuringAPassStartNextFrame)
{
    Probe* spawner = MakeProbe("spawner", &Log);
    // The child is added in the middle of a pass and has to wait for the next frame, where its
    // Init precedes all updates. The action clears itself, so just one child is made.
    spawner->OnUpdate = [this](Probe& me) {
        MakeProbe("child", &Log);
        me.OnUpdate = nullptr;
    };
    Frame();
    EXPECT_EQ(Without(".Early"), (Trace{"spawner.Init", "spawner.Update"}));
    Log.clear();
    Frame();
    EXPECT_EQ(Without(".Early"), (Trace{"child.Init", "spawner.Update", "child.Update"}));
}

TEST_F(CustomSystemFixture, ClearDeletesWithoutOnDestroyAndRestartsIndices)
{
    int destroyed = 0;
    Probe* p = MakeProbe("p", &Log);
    p->Destructions = &destroyed;
    CompHandle<Probe> handle(p);
    Frame();
    Log.clear();
    // The destructor runs but OnDestroy doesn't, so Log stays empty while destroyed rises to 1.
    Custom.Clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(handle.Get(), nullptr);
    Probe* next = MakeProbe("next", &Log);
    EXPECT_EQ(next->Index, 0);
    // Same index and generation as the old handle, but the old scene's handle stays dead.
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(CompHandle<Probe>(next).Get(), next);
}

TEST_F(CustomSystemFixture, ItsOwnHandleFindsAComponentDuringItsOnDestroyButRemovingItAgainDoesNothing)
{
    EventSystem events;
    const EventKey key = TestGlobalEvent::Key(1);
    int destroyed = 0;
    Probe* self = MakeProbe("self", &Log);
    self->Destructions = &destroyed;
    // Kept apart from the component, which no longer exists when the last checks use the index.
    const int32_t index = self->Index;
    const CompHandle<Probe> handle(self);
    // One callback object serves to subscribe and to unsubscribe, as the bus finds a subscription
    // by equality.
    const EventMemberCallback<Probe> listener(handle, &Probe::OnEvent);
    ASSERT_TRUE(events.Subscribe(key, listener));
    bool resolvedToSelf = false;
    // During OnDestroy the component is still reachable by handle and by index, so the event sent
    // here arrives at the component being removed and logs Event1 after OnDestroy. The nested
    // RemoveAt must neither call OnDestroy again nor delete twice; destroyed ends at 1.
    self->OnDestroyAction = [&](Probe& me) {
        resolvedToSelf = handle.Get() == &me && Custom.GetAt(index) == &me;
        // A handler reached through the handle (a last event to a manager, say) finds it too.
        TestGlobalEvent last(1);
        events.Dispatch(last);
        EXPECT_TRUE(events.Unsubscribe(key, listener));
        Custom.RemoveAt(me.Index);
    };
    Frame();
    Log.clear();
    Custom.RemoveAt(index);
    EXPECT_TRUE(resolvedToSelf);
    EXPECT_EQ(Log, (Trace{"self.OnDestroy", "self.Event1"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(Custom.GetAt(index), nullptr);
    TestGlobalEvent after(1);
    // The handler was unsubscribed and its component is gone, so Log keeps its two lines.
    events.Dispatch(after);
    EXPECT_EQ(Log.size(), 2u);
}
