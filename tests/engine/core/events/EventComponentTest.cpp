/*
 * Tests the Event component, a private bus that belongs to one object. Components come from the
 * EventSystem pool, callbacks are subscribed under an event key, and Dispatch calls the matching
 * ones at once, in the order they were added. Named callbacks write "name:code" to a shared log,
 * which shows who heard what. The remaining tests cover the Active flag, the observer count as a
 * text field, and slots that are freed and used again.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "tests/engine/core/EventWatcher.h"
#include "tests/engine/core/GameComponentTestTypes.h"

using qwtest::EventLog;
using qwtest::MakeProbe;
using qwtest::NamedCallback;
using qwtest::Probe;
using qwtest::TestEntityEvent;
using qwtest::TestGlobalEvent;

namespace
{
struct EventComponentFixture : testing::Test
{
    // Some tests reach fields by position, so the type has to be registered before the tables are
    // built.
    void SetUp() override
    {
        Event::RegisterType();
        ComponentRegistry::BuildFieldTables();
    }
    CustomSystem Custom;
    EventSystem Events;
    EventLog Log;
};
} // namespace

TEST_F(EventComponentFixture, EachObjectHearsOnlyItsOwnEvents)
{
    Event* gate = Events.Add(1);
    Event* lift = Events.Add(2);
    EXPECT_EQ(gate->TypeId, HashName("Event"));
    EXPECT_EQ(lift->OwnerIndex, 2);
    EXPECT_TRUE(gate->Subscribe(TestEntityEvent::Key(1), NamedCallback("gate", &Log)));
    // An equal callback under the same key is refused, while the same key on the other object is a
    // separate list.
    EXPECT_FALSE(gate->Subscribe(TestEntityEvent::Key(1), NamedCallback("gate", &Log)));
    EXPECT_TRUE(lift->Subscribe(TestEntityEvent::Key(1), NamedCallback("lift", &Log)));
    EXPECT_TRUE(lift->Subscribe(TestGlobalEvent::Key(1), NamedCallback("liftGlobal", &Log)));
    TestEntityEvent open(1);
    gate->Dispatch(open);
    // Any kind of event goes through a private bus.
    TestGlobalEvent global(1);
    // Both of lift's subscriptions count as observers, but only the one whose key matches this
    // event is called.
    lift->Dispatch(global);
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"gate:1", "liftGlobal:1"}));
    EXPECT_EQ(gate->GetObserverCount(), 1u);
    EXPECT_EQ(lift->GetObserverCount(), 2u);
}

TEST_F(EventComponentFixture, InactiveNeitherDeliversNorAcceptsAndKeepsItsSubscriptions)
{
    Event* e = Events.Add(0);
    e->Subscribe(TestEntityEvent::Key(1), NamedCallback("a", &Log));
    std::stringstream stream;
    // Field 0 is Active. Switching it off through text refuses "b" and silences "a"; after it is
    // switched on again just "a" answers, without subscribing anew.
    e->SetFieldFromText(0, "0", stream);
    EXPECT_FALSE(e->Subscribe(TestEntityEvent::Key(1), NamedCallback("b", &Log)));
    TestEntityEvent ev(1);
    e->Dispatch(ev);
    EXPECT_TRUE(Log.Lines.empty());
    e->SetActive(true);
    e->Dispatch(ev);
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventComponentFixture, AReusedSlotStartsEmpty)
{
    Event* first = Events.Add(0);
    first->Subscribe(TestEntityEvent::Key(1), NamedCallback("old", &Log));
    const int32_t index = first->Index;
    // The slot returns with generation 2. Subscriptions left from the first owner would make the
    // new object react to events it never asked for.
    Events.Remove(index);
    Event* second = Events.Add(5);
    EXPECT_EQ(second->Index, index);
    EXPECT_EQ(second->Generation, 2);
    EXPECT_EQ(second->GetObserverCount(), 0u);
    TestEntityEvent ev(1);
    second->Dispatch(ev);
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(EventComponentFixture, ObserverCountIsWrittenButNeverRead)
{
    Event* e = Events.Add(0);
    e->Subscribe(TestEntityEvent::Key(1), NamedCallback("a", &Log));
    e->Subscribe(TestEntityEvent::Key(2), NamedCallback("a", &Log));
    std::stringstream stream;
    // The written 40 is ignored, because the count follows from the subscriptions. The same
    // callback under two keys counts twice, so the field reads "2".
    e->SetFieldFromText(1, "40", stream);
    EXPECT_EQ(e->GetObserverCount(), 2u);
    std::string text;
    e->GetFieldText(1, text, stream);
    EXPECT_EQ(text, "2");
}

TEST_F(EventComponentFixture, AHandlerThatFreesAndReusesTheSlotDuringDispatch)
{
    Event* e = Events.Add(0);
    const int32_t index = e->Index;
    // The running handler destroys the list being walked: Remove frees the slot and Add rebuilds
    // it at the same address. The dispatch must hold on to the old subscriptions until it ends, or
    // "second" would be lost.
    e->Subscribe(TestEntityEvent::Key(1), NamedCallback("first", &Log, [&](const EventType&) {
        Events.Remove(index);
        Events.Add(3); // takes the same slot and rebuilds the component in place
    }));
    e->Subscribe(TestEntityEvent::Key(1), NamedCallback("second", &Log));
    TestEntityEvent ev(1);
    e->Dispatch(ev);
    // The walk finishes on the old subscriptions; the new component has none.
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"first:1", "second:1"}));
    EXPECT_EQ(Events.GetAt(index)->GetObserverCount(), 0u);
}

TEST_F(EventComponentFixture, ClearEmptiesThePool)
{
    Events.Add(0);
    Events.Add(1);
    // Unlike Remove, Clear starts over: the next component has index 0 and generation 1 again.
    Events.Clear();
    EXPECT_EQ(Events.Count(), 0);
    Event* e = Events.Add(0);
    EXPECT_EQ(e->Index, 0);
    EXPECT_EQ(e->Generation, 1);
}
