/*
 * Checks how subscribers are stored per event key and what happens when a callback changes the map
 * in the middle of a delivery. NamedCallback subscribers append "name:code" lines to the shared
 * log, so one vector comparison shows who ran, in what order and how often. Lambdas given to them
 * reach back into the same map while it walks the key's list. A removal made there counts at once
 * for later Subscribe and Unsubscribe calls, but walks already under way still call the entry.
 */
#include <gtest/gtest.h>

#include "engine/core/events/SubscriberMap.h"
#include "tests/engine/core/EventWatcher.h"

using qwtest::EventLog;
using qwtest::NamedCallback;
using qwtest::TestGlobalEvent;

namespace
{
const EventKey KeyOne = TestGlobalEvent::Key(1);
const EventKey KeyTwo = TestGlobalEvent::Key(2);

struct SubscriberMapFixture : testing::Test
{
    SubscriberMap Map;
    EventLog Log;

    void Deliver(int32_t code)
    {
        TestGlobalEvent event(code);
        Map.Deliver(event);
    }
};
} // namespace

TEST(EventKey, ClassIdIsTheHashOfTheClassName)
{
    // Checked while compiling, so the id has to be a constant expression.
    static_assert(TestGlobalEvent::ClassId == HashName("TestGlobalEvent"));
    EXPECT_EQ(TestGlobalEvent(3).GetClassId(), HashName("TestGlobalEvent"));
    EXPECT_TRUE(MakeEventKey("TestGlobalEvent", 3) == TestGlobalEvent::Key(3));
    EXPECT_FALSE(TestGlobalEvent::Key(3) == TestGlobalEvent::Key(4));
    EXPECT_FALSE(TestGlobalEvent(1).IsEntityEvent());
    EXPECT_TRUE(qwtest::TestEntityEvent(1).IsEntityEvent());
    // The key hash: FNV-1a of each half's bytes, exclusive-or.
    EXPECT_EQ(EventKeyHash::HashWord(0), HashName(std::string_view("\0\0\0\0", 4)));
}

TEST(EventType, CodeTestsAndOwnedPayload)
{
    int deleted = 0;
    {
        // The event owns its payload: SetData deletes the first one (deleted is 1) and the end of
        // the scope deletes the second (deleted is 2).
        TestGlobalEvent event(7, new qwtest::CountedData(&deleted));
        EXPECT_TRUE(event.HasCode(7));
        EXPECT_TRUE(event.IsCode(7));
        EXPECT_TRUE(event.DiffersFrom(8));
        event.SetCode(8);
        EXPECT_EQ(event.GetCode(), 8);
        event.SetData(new qwtest::CountedData(&deleted));
        EXPECT_EQ(deleted, 1);
    }
    EXPECT_EQ(deleted, 2);
}

TEST_F(SubscriberMapFixture, SubscribingTheSameTargetTwiceStoresItOnce)
{
    // Each call passes a new temporary, so the refusal of the second one rests on comparing
    // targets by value, not by address.
    EXPECT_TRUE(Map.Subscribe(KeyOne, NamedCallback("A", &Log)));
    EXPECT_FALSE(Map.Subscribe(KeyOne, NamedCallback("A", &Log)));
    EXPECT_TRUE(Map.Subscribe(KeyTwo, NamedCallback("A", &Log)));
    Deliver(1);
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"A:1"}));
    // Two ways to find nothing: a key that has no list, and a list that lacks the target.
    EXPECT_FALSE(Map.Unsubscribe(TestGlobalEvent::Key(9), NamedCallback("A", &Log)));
    EXPECT_FALSE(Map.Unsubscribe(KeyOne, NamedCallback("B", &Log)));
    EXPECT_TRUE(Map.Unsubscribe(KeyOne, NamedCallback("A", &Log)));
    // The key's list stays, empty.
    ASSERT_NE(Map.Find(KeyOne), nullptr);
    EXPECT_EQ(Map.Find(KeyOne)->Size(), 0);
}

TEST_F(SubscriberMapFixture, UnsubscribingAnotherDuringDeliveryTakesEffectAfterTheWalk)
{
    // Limits the removal to the first delivery; in the second, B is gone and the EXPECT_TRUE below
    // would fail.
    bool first = true;
    Map.Subscribe(KeyOne, NamedCallback("A", &Log, [&](const EventType&) {
        if (!first)
            return;
        first = false;
        // This target has no log, yet it matches the stored B, so the log takes no part in the
        // comparison.
        EXPECT_TRUE(Map.Unsubscribe(KeyOne, NamedCallback("B", nullptr)));
        // A second removal of the same subscriber during the walk removes nothing more.
        EXPECT_FALSE(Map.Unsubscribe(KeyOne, NamedCallback("B", nullptr)));
    }));
    Map.Subscribe(KeyOne, NamedCallback("B", &Log));
    Map.Subscribe(KeyOne, NamedCallback("C", &Log));
    Deliver(1);
    Deliver(1);
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"A:1", "B:1", "C:1", "A:1", "C:1"}));
}

TEST_F(SubscriberMapFixture, SelfUnsubscribeAndSubscribeDuringDelivery)
{
    Map.Subscribe(KeyOne, NamedCallback("Once", &Log, [&](const EventType&) {
        Map.Unsubscribe(KeyOne, NamedCallback("Once", nullptr));
        // Joins the list that is being walked, so the walk must notice that the list has grown.
        Map.Subscribe(KeyOne, NamedCallback("Late", &Log));
    }));
    Map.Subscribe(KeyOne, NamedCallback("Next", &Log));
    Deliver(1);
    Deliver(1);
    // The late subscriber is called for the event during which it joined; order is kept.
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"Once:1", "Next:1", "Late:1", "Next:1", "Late:1"}));
}

TEST_F(SubscriberMapFixture, ResubscribingAfterUnsubscribingInTheSameWalkKeepsTheSubscription)
{
    Map.Subscribe(KeyOne, NamedCallback("Toggle", &Log, [&](const EventType& e) {
        if (e.GetCode() == 1)
        {
            Map.Unsubscribe(KeyOne, NamedCallback("Toggle", nullptr));
            Map.Subscribe(KeyOne, NamedCallback("Toggle", &Log));
        }
    }));
    Deliver(1);
    Deliver(1);
    // One entry means that subscribing again cancelled the waiting removal, leaving neither a
    // duplicate nor an empty list.
    EXPECT_EQ(Map.Find(KeyOne)->Size(), 1);
    EXPECT_EQ(Log.Lines.back(), "Toggle:1");
}

TEST_F(SubscriberMapFixture, NestedDeliveryOfTheSameKeyWithRemovalInside)
{
    int depth = 0;
    Map.Subscribe(KeyOne, NamedCallback("Outer", &Log, [&](const EventType&) {
        // Only the first call delivers again; without this test the recursion would not end.
        if (depth++ == 0)
        {
            TestGlobalEvent again(1);
            Map.Deliver(again);
        }
    }));
    Map.Subscribe(KeyOne, NamedCallback("Victim", &Log, [&](const EventType&) {
        Map.Unsubscribe(KeyOne, NamedCallback("Victim", nullptr));
    }));
    Map.Subscribe(KeyOne, NamedCallback("Last", &Log));
    Deliver(1);
    // Inner walk: Outer, Victim (removes itself), Last. The outer walk still stands on the
    // same entries and goes on without skipping or repeating; the removal lands at its end.
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"Outer:1", "Outer:1", "Victim:1", "Last:1", "Victim:1", "Last:1"}));
    EXPECT_EQ(Map.Find(KeyOne)->Size(), 2);
    Log.Lines.clear();
    // A non-zero depth keeps Outer from nesting, so this is one plain walk over the two
    // subscribers left.
    depth = 1;
    Deliver(1);
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"Outer:1", "Last:1"}));
}

TEST_F(SubscriberMapFixture, DeliveryToAKeyWithoutListAndSubscribingANewKeyDuringAWalk)
{
    Deliver(5);
    EXPECT_TRUE(Log.Lines.empty());
    // Adding 300 keys must not move or free the list being walked, or After would be missed.
    Map.Subscribe(KeyOne, NamedCallback("Grow", &Log, [&](const EventType&) {
        // Many new keys: the map grows while the walk of KeyOne goes on.
        for (int32_t code = 100; code < 400; ++code)
            Map.Subscribe(TestGlobalEvent::Key(code), NamedCallback("X", &Log));
    }));
    Map.Subscribe(KeyOne, NamedCallback("After", &Log));
    Deliver(1);
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"Grow:1", "After:1"}));
}
