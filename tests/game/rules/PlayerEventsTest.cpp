/*
 * Checks the player events: their keys, the text form of their codes and the two ways they are
 * delivered. Dispatched codes reach listeners inside the call, while a queued one waits for a
 * later frame and carries a payload. The recorder notes the frame and whether PayloadKind found
 * player data. The last test removes a listener during its own delivery.
 */
#include "game/rules/PlayerEvents.h"

#include "tests/support/EventRecorder.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

int64_t PayloadKind(const EventType& event)
{
    // Gives 0 both for a missing payload and for one of another class, since the cast yields null
    // in either case.
    return dynamic_cast<const PlayerEventData*>(event.GetData()) ? 1 : 0;
}

class PlayerEventsTest : public qwtest::ScenarioHarness
{
protected:
    qwtest::EventRecorder Recorder{&Frame, &PayloadKind};
};

TEST_F(PlayerEventsTest, ClassIdKeysAndCodeTexts)
{
    EXPECT_EQ(PlayerEventType::ClassId, HashName("PlayerEventType"));
    for (int32_t code = 1; code <= 3; ++code)
        EXPECT_EQ(PlayerEventType::KeyOf(code), (EventKey{HashName("PlayerEventType"), code}));
    const char* texts[] = {"NONE", "PLAYER_BUY", "PLAYER_MOVE", "PLAYER_DEAD"};
    for (int32_t code = 0; code <= 3; ++code)
    {
        EXPECT_STREQ(PlayerEventCodeText(code), texts[code]);
        // Starts at a value that is not a code, so a conversion that wrote nothing would be
        // noticed.
        int32_t back = -1;
        EXPECT_TRUE(PlayerEventCodeFromText(texts[code], back));
        EXPECT_EQ(back, code);
    }
    EXPECT_EQ(PlayerEventCodeText(4), nullptr);
    EXPECT_EQ(PlayerEventCodeText(-1), nullptr);
    // A failed conversion must leave the caller's value alone, so 7 has to survive both calls
    // below.
    int32_t untouched = 7;
    EXPECT_FALSE(PlayerEventCodeFromText("player_dead", untouched)) << "scene texts are case-sensitive";
    EXPECT_FALSE(PlayerEventCodeFromText("", untouched));
    EXPECT_EQ(untouched, 7);
}

// Move and death reach their listeners inside the raising call without payload; a purchase is
// queued with its payload and arrives two frames after a frame's update queued it.
TEST_F(PlayerEventsTest, DispatchedCodesArriveAtOnceAndThePurchaseLater)
{
    for (int32_t code = 1; code <= 3; ++code)
        Recorder.Listen(PlayerEventType::KeyOf(code));
    DispatchPlayerEvent(PLAYER_MOVE);
    DispatchPlayerEvent(PLAYER_DEAD);
    ASSERT_EQ(Recorder.Records.size(), 2u);
    EXPECT_EQ(Recorder.Records[0].Code, PLAYER_MOVE);
    EXPECT_EQ(Recorder.Records[1].Code, PLAYER_DEAD);
    EXPECT_FALSE(Recorder.Records[0].HadData);
    // Still 0 because no frame has been stepped when the dispatched events are heard.
    EXPECT_EQ(Recorder.Records[0].Frame, 0);

    QueuePlayerEvent(PLAYER_BUY);
    EXPECT_EQ(Recorder.Records.size(), 2u);
    Step();
    EXPECT_EQ(Recorder.Records.size(), 2u) << "not in the next event step";
    Step();
    ASSERT_EQ(Recorder.Records.size(), 3u);
    EXPECT_EQ(Recorder.Records[2].Code, PLAYER_BUY);
    EXPECT_EQ(Recorder.Records[2].Frame, 2);
    EXPECT_EQ(Recorder.Records[2].Note, 1) << "carries a PlayerEventData";
    // Further frames would reveal an event that stayed in the queue after its delivery.
    Step(3);
    EXPECT_EQ(Recorder.Records.size(), 3u) << "delivered once";
}

// A listener that withdraws itself while a move is delivered is not called again, and the one
// subscribed after it still hears that same event.
TEST_F(PlayerEventsTest, ListenerLeavingDuringAMoveDispatch)
{
    // Counts through a pointer because it is subscribed from a temporary, so the object invoked is
    // a copy, and Invoke is const.
    struct Leaver final : EventCallback
    {
        explicit Leaver(int* calls) : Calls(calls) {}
        void Invoke(const EventType&) const override
        {
            ++*Calls;
            // Comes last in Invoke, because the removal may drop the very object that is running.
            Engine::Instance()->Events.Unsubscribe(PlayerEventType::KeyOf(PLAYER_MOVE), *this);
        }
        EventCallback* Clone() const override { return new Leaver(*this); }
        bool Equals(const EventCallback& o) const override
        {
            const auto* l = dynamic_cast<const Leaver*>(&o);
            // Two copies are equal when they share a counter, which lets Unsubscribe find the
            // stored listener from the running one.
            return l && l->Calls == Calls;
        }
        int* Calls;
    };
    int leaverCalls = 0;
    engine->Events.Subscribe(PlayerEventType::KeyOf(PLAYER_MOVE), Leaver(&leaverCalls));
    // Subscribed second, so it sits behind the listener that leaves and would be skipped if the
    // removal upset the delivery in progress.
    Recorder.Listen(PlayerEventType::KeyOf(PLAYER_MOVE));
    DispatchPlayerEvent(PLAYER_MOVE);
    // Only the recorder is left for this dispatch, hence one call for the leaver and two records.
    DispatchPlayerEvent(PLAYER_MOVE);
    EXPECT_EQ(leaverCalls, 1);
    EXPECT_EQ(Recorder.Count(PlayerEventType::ClassId, PLAYER_MOVE), 2);
}

} // namespace
