/*
 * Drives a gate and its door through small text scenes and checks where the door stands, when its
 * colliders are solid and which reports go out. Most tests load a scene, send Open or Close to the
 * gate object, step frames and then read the gate's state, the door's height and the events heard.
 * The door starts at height 2, and opening subtracts the displacement, so 4 takes it down to -2.
 * Two further tests use scenes of their own, for a tag without a gate and a gate without a door.
 */
#include "game/levels/gates/StandardGate.h"
#include "game/rules/StandardGateEvent.h"
#include "game/levels/gates/StandardGateTarget.h"
#include "engine/core/objects/Transform.h"
#include "tests/game/levels/WorldHarness.h"

#include <cmath>
#include <string>

namespace
{

// A gate listed before its door, as scene files have it: the door's tag links it and replays the
// state. The gate object has a collider of its own, which the state must never switch off.
std::string GateScene(const std::string& state, float displacement, float duration)
{
    // Indentation nests the objects, so the door is a child of the gate and the bar a child of the
    // door. An empty state leaves the GateState line out altogether, which keeps the component's
    // own default.
    return "object Gate_A\n"
           "  position 0 0 10\n"
           "  component Collision3D\n"
           "    Type = 2\n"
           "    Dimensions = 1 1 1\n"
           "    MaskLayer = 0\n"
           "  component StandardGate\n"
           "    GateName = Gate_A_Door\n" +
           (state.empty() ? std::string() : "    GateState = " + state + "\n") +
           "    Displacement = " + std::to_string(displacement) + "\n" +
           "    Duration = " + std::to_string(duration) + "\n" +
           "  object Gate_A_Door\n"
           "    position 0 2 0\n"
           "    component Collision3D\n"
           "      Type = 2\n"
           "      Dimensions = 4 2 0.5\n"
           "      MaskLayer = 0\n"
           "    component StandardGateTarget\n"
           "      OriginName = Gate_A\n"
           "    object Gate_A_Bar\n"
           "      component Collision3D\n"
           "        Type = 2\n"
           "        Dimensions = 1 1 1\n"
           "        MaskLayer = 0\n";
}

class StandardGateTest : public qwtest::WorldHarness
{
protected:
    void Load(const std::string& state, float displacement = 4.0f, float duration = 1.0f)
    {
        // The step has to come before the listeners, because the gate's event object is created at
        // Init. Reports sent during that first step are therefore not counted.
        LoadReadable(GateScene(state, displacement, duration));
        Step(); // Init
        ListenOn("Gate_A", StandardGateEventType::KeyOf(StandardGateEventCode::Closed));
        ListenOn("Gate_A", StandardGateEventType::KeyOf(StandardGateEventCode::Opened));
    }
    // The gate goes, with its door, at the end of a frame.
    void Remove()
    {
        // The null check lets a test call this before its first Load. Clearing Heard makes the
        // next gate's reports count from zero.
        if (GameObject* gate = FindGameObject("Gate_A"))
            gate->Destroy();
        Step();
        Heard.clear();
    }
    StandardGate* Gate() const { return Find<StandardGate>("Gate_A"); }
    float DoorY() const { return TransformOf("Gate_A_Door")->Position.y; }
    // A failed ASSERT leaves only this helper, so the calling test carries on after it.
    void Send(StandardGateEventCode code) { ASSERT_TRUE(SendGateEvent(FindGameObject("Gate_A"), code)); }
    bool DoorSolid() const { return ColliderOf("Gate_A_Door")->IsActive(); }
    bool BarSolid() const { return ColliderOf("Gate_A_Bar")->IsActive(); }
};

TEST_F(StandardGateTest, TagLinksTheDoorReadAfterItsGateAndReplaysTheState)
{
    // The scene's door height is taken as the end that the saved state names. With OPENED, 2 is
    // the open end and the closed end is 2 + 4 = 6.
    Load("OPENED");
    StandardGate* gate = Gate();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Target.Get(), FindGameObject("Gate_A_Door"));
    EXPECT_EQ(gate->GetGateName(), "Gate_A_Door");
    EXPECT_EQ(gate->GetGateState(), "OPENED");
    // Replayed once the Displacement was known: the door stands open, closing leads 4 up.
    EXPECT_FLOAT_EQ(gate->TravelEnd, 2.0f);
    EXPECT_FLOAT_EQ(gate->TravelStart, 6.0f);
    EXPECT_FALSE(DoorSolid());
    EXPECT_FALSE(BarSolid());
    EXPECT_TRUE(ColliderOf("Gate_A")->IsActive()) << "the gate's own collider was switched off";
    // Created at Init: the scene gave the gate object none.
    EXPECT_NE(FindGameObject("Gate_A")->GetEvent(), nullptr);
}

TEST_F(StandardGateTest, OpensOverItsDurationAndReportsOnceWithTheDoorPassable)
{
    Load("CLOSED");
    EXPECT_TRUE(DoorSolid());
    Send(StandardGateEventCode::Open);
    EXPECT_EQ(Gate()->State, GateState::OPENING);
    // Half of the one second covers half of the 4 units, so the door is near 2 - 2 = 0. The
    // tolerance allows for about one frame of travel.
    StepSecondsOf(0.5f);
    EXPECT_NEAR(DoorY(), 0.0f, 0.1f);
    EXPECT_TRUE(DoorSolid()) << "passable before it is open";
    EXPECT_EQ(CountHeard(4), 0);
    // 1.06 s in all, just past the duration, so the arrival and its single report (code 4, Opened)
    // are both in.
    StepSecondsOf(0.56f);
    EXPECT_EQ(Gate()->State, GateState::OPENED);
    EXPECT_FLOAT_EQ(DoorY(), -2.0f);
    EXPECT_EQ(CountHeard(4), 1);
    EXPECT_FALSE(DoorSolid());
    EXPECT_FALSE(BarSolid());
    // Open again while open: nothing.
    Send(StandardGateEventCode::Open);
    StepFrames(3);
    EXPECT_EQ(CountHeard(4), 1);
    // Closing makes it solid before it moves.
    Send(StandardGateEventCode::Close);
    // No frame has run since Send, so the colliders must come back on within the command itself.
    EXPECT_TRUE(DoorSolid());
    EXPECT_TRUE(BarSolid());
    StepSecondsOf(1.1f);
    EXPECT_FLOAT_EQ(DoorY(), 2.0f);
    EXPECT_EQ(CountHeard(3), 1);
}

TEST_F(StandardGateTest, CloseWhileOpeningTurnsBackWithOnlyTheClosedReport)
{
    Load("CLOSED");
    Send(StandardGateEventCode::Open);
    StepSecondsOf(0.5f);
    const float turnedAt = DoorY();
    Send(StandardGateEventCode::Close);
    EXPECT_EQ(Gate()->State, GateState::CLOSING);
    StepFrames(1);
    EXPECT_GT(DoorY(), turnedAt) << "it should head back up at once";
    // The door had covered about half its way, so the return takes about 0.5 s. A return lasting
    // the full second would still be CLOSING here.
    StepSecondsOf(0.6f);
    EXPECT_EQ(Gate()->State, GateState::CLOSED);
    EXPECT_FLOAT_EQ(DoorY(), 2.0f);
    EXPECT_EQ(CountHeard(4), 0);
    EXPECT_EQ(CountHeard(3), 1);
}

TEST_F(StandardGateTest, GatesOfNoTimeOrNoTravelArriveInTheFirstUpdate)
{
    const struct
    {
        // OpenY is 2 - Displacement, so -3 gives 5.
        float Displacement, Duration, OpenY;
    } cases[] = {{4.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 2.0f}, {-3.0f, 0.0f, 5.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "Displacement " << c.Displacement << " Duration " << c.Duration);
        Remove();
        Load("CLOSED", c.Displacement, c.Duration);
        Send(StandardGateEventCode::Open);
        Step();
        EXPECT_EQ(Gate()->State, GateState::OPENED);
        // A zero time or distance used as a divisor could give NaN or infinity, and this check
        // tells that apart from a merely wrong height.
        EXPECT_TRUE(std::isfinite(DoorY()));
        EXPECT_FLOAT_EQ(DoorY(), c.OpenY);
        EXPECT_EQ(CountHeard(4), 1);
    }
}

TEST_F(StandardGateTest, NegativeDisplacementOpensUpwards)
{
    Load("CLOSED", -3.0f, 0.5f);
    Send(StandardGateEventCode::Open);
    StepSecondsOf(0.25f);
    EXPECT_GT(DoorY(), 2.0f);
    // 0.55 s in all against a duration of 0.5 s, so the door has reached 2 + 3 = 5.
    StepSecondsOf(0.3f);
    EXPECT_FLOAT_EQ(DoorY(), 5.0f);
}

TEST_F(StandardGateTest, InactiveOrSwitchedOffGatesIgnoreCommands)
{
    // With no GateState in the scene the gate starts INACTIVE, and an Open must leave the door at
    // 2.
    Load("");
    EXPECT_EQ(Gate()->State, GateState::INACTIVE);
    Send(StandardGateEventCode::Open);
    StepFrames(5);
    EXPECT_FLOAT_EQ(DoorY(), 2.0f);

    Remove();
    Load("CLOSED");
    Gate()->SetActive(false);
    Send(StandardGateEventCode::Open);
    // No step is needed, since an accepted Open changes the state within Send.
    EXPECT_EQ(Gate()->State, GateState::CLOSED);
}

TEST_F(StandardGateTest, GateSavedWhileMovingReadsBackAtTheEndItWasHeadingFor)
{
    Load("OPENING");
    EXPECT_EQ(Gate()->GetGateState(), "OPENED");
    // Close is accepted only if the gate really stands as opened, not just reports that name.
    Send(StandardGateEventCode::Close);
    EXPECT_EQ(Gate()->State, GateState::CLOSING);
}

TEST_F(StandardGateTest, TagWithoutItsGateRemovesItself)
{
    // Two ways to lack a gate: no object is called Nobody, while Plain exists but carries no
    // StandardGate.
    LoadReadable("object Holder\n"
                 "  object Loose\n"
                 "    component StandardGateTarget\n"
                 "      OriginName = Nobody\n"
                 "object Plain\n"
                 "  object Loose2\n"
                 "    component StandardGateTarget\n"
                 "      OriginName = Plain\n");
    Step();
    Step();
    EXPECT_EQ(Find<StandardGateTarget>("Loose"), nullptr);
    EXPECT_EQ(Find<StandardGateTarget>("Loose2"), nullptr);
}

TEST_F(StandardGateTest, GateWithoutTargetMovesItselfAndTakesItsOwnName)
{
    // No GateName is given, so the object's own name stands in. The scene asks for axis x, yet the
    // gate keeps y and moves from 1 to 1 - 2 = -1.
    LoadReadable("object Lone\n"
                 "  position 0 1 0\n"
                 "  component StandardGate\n"
                 "    GateState = CLOSED\n"
                 "    Displacement = 2\n"
                 "    Duration = 0.2\n"
                 "    Axis = x\n");
    Step();
    auto* gate = Find<StandardGate>("Lone");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetGateName(), "Lone");
    EXPECT_EQ(gate->GetAxis(), 'y') << "Axis is read-only";
    ASSERT_TRUE(SendGateEvent(FindGameObject("Lone"), StandardGateEventCode::Open));
    StepSecondsOf(0.3f);
    EXPECT_FLOAT_EQ(TransformOf("Lone")->Position.y, -1.0f);
}

} // namespace
