/*
 * Tests the global event bus, which delivers at once through Dispatch or later through Queue. A
 * queued event first waits; each ProcessQueue delivers the ready events and then makes the waiting
 * ones ready, so delivery takes two steps. The bus owns what it accepts and deletes it after
 * delivery or in Clear. Subscriptions are matched by key and callback equality, and member
 * callbacks reach their component through a handle, so a deleted component is simply skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/components/CustomSystem.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "tests/engine/core/EventWatcher.h"
#include "tests/engine/core/GameComponentTestTypes.h"

using qwtest::CountedData;
using qwtest::EventLog;
using qwtest::MakeProbe;
using qwtest::NamedCallback;
using qwtest::Probe;
using qwtest::TestEntityEvent;
using qwtest::TestGlobalEvent;
using Trace = std::vector<std::string>;

namespace
{
const EventKey KeyOne = TestGlobalEvent::Key(1);

// The engine's order within one update frame: event step, first pass, second pass.
struct BusFixture : testing::Test
{
    CustomSystem Custom;
    EventSystem Events;
    Trace Log;
    int FrameNumber = 0;

    void Frame()
    {
        // Raised before the event step, so a handler records the number of the frame it runs in.
        ++FrameNumber;
        Events.ProcessQueue();
        Custom.EarlyUpdate(0.016f);
        Custom.Update(0.016f);
    }
};
} // namespace

TEST_F(BusFixture, QueuedInUpdateArrivesTwoFramesLaterAndFromAHandlerTheNextFrame)
{
    std::vector<int> deliveredAt;
    Probe* sender = MakeProbe("sender", &Log);
    Probe* listener = MakeProbe("listener", &Log);
    Frame(); // frame 1: both start
    ASSERT_TRUE(Events.Subscribe(KeyOne, EventMemberCallback<Probe>(CompHandle<Probe>(listener), &Probe::OnEvent)));
    listener->OnEventAction = [&](Probe&, const EventType& e) {
        deliveredAt.push_back(FrameNumber);
        // The reply is queued during the event step.
        if (e.GetCode() == 1)
            Events.Queue(new TestGlobalEvent(2));
    };
    ASSERT_TRUE(Events.Subscribe(TestGlobalEvent::Key(2),
                                 EventMemberCallback<Probe>(CompHandle<Probe>(listener), &Probe::OnEvent)));
    // Queued in frame 2 after that frame's event step, the event becomes ready in frame 3 and is
    // delivered in frame 4. The reply is queued while frame 4 delivers, becomes ready at the end
    // of the same step and arrives in frame 5. Were waiting events made ready before delivery,
    // both would come at other times.
    sender->OnUpdate = [&](Probe& me) {
        Events.Queue(new TestGlobalEvent(1));
        me.OnUpdate = nullptr;
    };
    Frame(); // frame 2: queued in Update
    EXPECT_TRUE(deliveredAt.empty());
    Frame(); // frame 3: not yet
    EXPECT_TRUE(deliveredAt.empty());
    Frame(); // frame 4: code 1 arrives, its reply is queued
    Frame(); // frame 5: the reply arrives
    EXPECT_EQ(deliveredAt, (std::vector<int>{4, 5}));
}

TEST_F(BusFixture, QueuedEventsArriveInOrderAndEachIsDeletedRightAfterItsDelivery)
{
    int deleted = 0;
    std::vector<int> deletedWhenCalled;
    // Records how many events were already deleted at each call. The values 0, 1, 2 show that each
    // event lives through its own delivery and is gone before the next.
    Events.Subscribe(KeyOne, NamedCallback("watch", nullptr, [&](const EventType&) { deletedWhenCalled.push_back(deleted); }));
    for (int i = 0; i < 3; ++i)
        Events.Queue(new TestGlobalEvent(1, new CountedData(&deleted)));
    // Nobody listens to code 9: deleted at its step without a call.
    Events.Queue(new TestGlobalEvent(9, new CountedData(&deleted)));
    Events.ProcessQueue();
    EXPECT_EQ(deleted, 0);
    // Three delivered events and the one without a listener make four deletions.
    Events.ProcessQueue();
    EXPECT_EQ(deletedWhenCalled, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(deleted, 4);
}

TEST_F(BusFixture, NoEventStepWhilePausedKeepsEventsWaiting)
{
    EventLog log;
    Events.Subscribe(KeyOne, NamedCallback("w", &log));
    Events.Queue(new TestGlobalEvent(1));
    Events.ProcessQueue();
    // The engine skips the step while paused: nothing moves.
    EXPECT_EQ(Events.ReadyCount(), 1u);
    EXPECT_TRUE(log.Lines.empty());
    // Dispatch works regardless.
    TestGlobalEvent now(1);
    // Dispatch bypasses the queue and leaves the ready event in place, so the later ProcessQueue
    // adds a second line.
    Events.Dispatch(now);
    EXPECT_EQ(log.Lines.size(), 1u);
    Events.ProcessQueue();
    EXPECT_EQ(log.Lines.size(), 2u);
}

TEST_F(BusFixture, EntityEventsAndNullAreIgnoredByTheGlobalBus)
{
    EventLog log;
    Events.Subscribe(TestEntityEvent::Key(1), NamedCallback("w", &log));
    TestEntityEvent entity(1);
    Events.Dispatch(entity);
    TestEntityEvent* kept = new TestEntityEvent(1);
    // A refused event isn't taken over, so the caller still has to delete it. Nothing is left
    // waiting after this or after the null.
    Events.Queue(kept);
    Events.Queue(nullptr);
    EXPECT_EQ(Events.WaitingCount(), 0u);
    delete kept; // still the caller's
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(BusFixture, ClearDropsQueuedEventsUnseenAndEverySubscription)
{
    int deleted = 0;
    EventLog log;
    Events.Subscribe(KeyOne, NamedCallback("w", &log));
    Events.Queue(new TestGlobalEvent(1, new CountedData(&deleted)));
    // Moves the first event to the ready list, so that Clear finds one event in each list and must
    // free both without calling the handler.
    Events.ProcessQueue();
    Events.Queue(new TestGlobalEvent(1, new CountedData(&deleted)));
    ASSERT_EQ(Events.ReadyCount(), 1u);
    ASSERT_EQ(Events.WaitingCount(), 1u);
    Events.Clear();
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(log.Lines.empty());
    EXPECT_EQ(Events.GlobalSubscribers().KeyCount(), 0u);
    TestGlobalEvent now(1);
    Events.Dispatch(now);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(BusFixture, MemberCallbacksCompareByClassMemberAndHandle)
{
    Probe* a = MakeProbe("a", &Log);
    Probe* b = MakeProbe("b", &Log);
    using CB = EventMemberCallback<Probe>;
    EXPECT_TRUE(Events.Subscribe(KeyOne, CB(CompHandle<Probe>(a), &Probe::OnEvent)));
    // Class, member and handle all match, so this is a duplicate. Changing the member or the
    // component makes a new subscription.
    EXPECT_FALSE(Events.Subscribe(KeyOne, CB(CompHandle<Probe>(a), &Probe::OnEvent)));
    EXPECT_TRUE(Events.Subscribe(KeyOne, CB(CompHandle<Probe>(a), &Probe::OnOtherEvent)));
    EXPECT_TRUE(Events.Subscribe(KeyOne, CB(CompHandle<Probe>(b), &Probe::OnEvent)));
    // Comparing with a callback of another class must give false, not read it as its own kind.
    EXPECT_FALSE(CB(CompHandle<Probe>(a), &Probe::OnEvent).Equals(NamedCallback("a", nullptr)));
    TestGlobalEvent e(1);
    Events.Dispatch(e);
    EXPECT_EQ(Log, (Trace{"a.Event1", "a.Other1", "b.Event1"}));
    EXPECT_TRUE(Events.Unsubscribe(KeyOne, CB(CompHandle<Probe>(a), &Probe::OnOtherEvent)));
    // The first call took the entry out, so there is nothing left to remove.
    EXPECT_FALSE(Events.Unsubscribe(KeyOne, CB(CompHandle<Probe>(a), &Probe::OnOtherEvent)));
}

TEST_F(BusFixture, ACallbackOfADeletedComponentDoesNothingAndTheOthersStillRun)
{
    Probe* gone = MakeProbe("gone", &Log);
    Probe* stays = MakeProbe("stays", &Log);
    Events.Subscribe(KeyOne, EventMemberCallback<Probe>(CompHandle<Probe>(gone), &Probe::OnEvent));
    Events.Subscribe(KeyOne, EventMemberCallback<Probe>(CompHandle<Probe>(stays), &Probe::OnEvent));
    // Removing the component leaves its subscription on the bus. The callback finds no component
    // behind its handle and returns, and the walk goes on to the next.
    Custom.RemoveAt(gone->Index);
    // Takes out the OnDestroy line that the removal wrote.
    Log.clear();
    TestGlobalEvent e(1);
    Events.Dispatch(e);
    EXPECT_EQ(Log, (Trace{"stays.Event1"}));
}

TEST_F(BusFixture, AHandlerThatRemovesItsOwnComponentAndUnsubscribesOthers)
{
    int destroyed = 0;
    Probe* a = MakeProbe("a", &Log);
    Probe* b = MakeProbe("b", &Log);
    a->Destructions = &destroyed;
    using CB = EventMemberCallback<Probe>;
    Events.Subscribe(KeyOne, CB(CompHandle<Probe>(a), &Probe::OnEvent));
    Events.Subscribe(KeyOne, CB(CompHandle<Probe>(b), &Probe::OnEvent));
    CompHandle<Probe> bHandle(b);
    // The handler changes the list being delivered and removes its own component. A dispatch keeps
    // to the subscribers it started with, so b is still called. The component itself must survive
    // until the handler returns, because me is used after RemoveAt.
    a->OnEventAction = [&](Probe& me, const EventType&) {
        EXPECT_TRUE(Events.Unsubscribe(KeyOne, CB(bHandle, &Probe::OnEvent)));
        Custom.RemoveAt(me.Index);
        me.Log("StillHere");
    };
    Events.Queue(new TestGlobalEvent(1));
    Events.ProcessQueue();
    Events.ProcessQueue();
    EXPECT_EQ(destroyed, 1);
    // b was unsubscribed during this delivery, so it still hears this one.
    EXPECT_EQ(Log, (Trace{"a.Event1", "a.OnDestroy", "a.StillHere", "b.Event1"}));
    Log.clear();
    TestGlobalEvent again(1);
    Events.Dispatch(again);
    EXPECT_TRUE(Log.empty());
    // What remains is a's subscription, now without a component behind it, so the second dispatch
    // logs nothing.
    EXPECT_EQ(Events.GlobalSubscribers().Find(KeyOne)->Size(), 1);
}

TEST_F(BusFixture, CallbackCellsSubscribeUnsubscribeAndFree)
{
    Probe* p = MakeProbe("p", &Log);
    // A cell wraps the component and member behind one pointer. Whoever makes it must free it, and
    // here that happens after it is unsubscribed.
    CallbackCell* cell = MakeCallbackCell(p, &Probe::OnEvent);
    EXPECT_TRUE(Events.Subscribe(KeyOne, cell));
    EXPECT_FALSE(Events.Subscribe(KeyOne, cell));
    TestGlobalEvent e(1);
    Events.Dispatch(e);
    EXPECT_TRUE(Events.Unsubscribe(KeyOne, cell));
    Events.Dispatch(e);
    EXPECT_EQ(Log, (Trace{"p.Event1"}));
    DestroyCallbackCell(cell);
    EXPECT_EQ(cell, nullptr);
    // The first call set the pointer to null, so repeating it does nothing.
    DestroyCallbackCell(cell);
    // The cast picks the overload for cells; a null cell is refused.
    EXPECT_FALSE(Events.Subscribe(KeyOne, static_cast<const CallbackCell*>(nullptr)));
}
