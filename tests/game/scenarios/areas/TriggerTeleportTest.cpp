/*
 * Drives trigger volumes and teleports through hand-made contacts instead of real overlaps. A
 * volume turns a contact into a named update event, and a teleport listening for that name moves
 * the reported object, so the tests queue or send something, step a few frames for delivery, and
 * then read the event log and the transforms. They cover moves to a fixed point and by an offset,
 * a collider destroyed before delivery, and volumes that have not started or have already ended.
 */
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/scenarios/areas/TeleportScenario.h"
#include "game/scenarios/areas/TriggerScenario.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class TriggerTeleportTest : public qwtest::ScenarioHarness
{
protected:
    // State 0 is answered with the enter name and state 1 with the exit name. Only the receiving
    // object is checked for null, so the other one must exist in the scene.
    void Contact(const char* at, const char* other, int32_t state)
    {
        GameObject* object = FindGameObject(at);
        ASSERT_NE(object, nullptr) << at;
        object->SendCollision(state, FindGameObject(other)->GetCollision3D());
    }
};

// A pad: the volume reports the tank by name, the teleport hears the name and moves it.
TEST_F(TriggerTeleportTest, AReportedColliderIsMovedToThePadsTarget)
{
    LoadReadable(R"(object Pad
  component Collision3D
    MaskLayer = 6
  component TriggerScenario
    IsTriggered = 1
    EnterEventName = OnPad
    ExitEventName = OffPad
object Beam
  component TeleportScenario
    IsTriggered = 1
    TeleportPosition = 1 2 3
    TeleportEventName = OnPad
object Tank
  position 9 0 9
  component Collision3D
    MaskLayer = 3
)");
    Step();
    Contact("Pad", "Tank", 0);
    Step();
    Contact("Pad", "Tank", 1);
    // Leaves time for the queued reports to be delivered and acted on before the log is read.
    Step(3);
    ASSERT_TRUE(Heard(LEVEL_EVENT_UPDATE, "OnPad"));
    // The two contacts were sent one step apart, and their reports keep that distance.
    EXPECT_EQ(FrameOf(LEVEL_EVENT_UPDATE, "OffPad"), FrameOf(LEVEL_EVENT_UPDATE, "OnPad") + 1);
    // The tank has no parent, so its local position is also its world position.
    const Vec3 p = TransformOf("Tank")->Position;
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.z, 3.0f);
}

// Turned is rotated a quarter turn about x and scaled by 2, so adding 5 to the child's local y
// would shift it 10 along the world's z. The offset has to go through the inverse of the parent to
// give 5 along the world's y. Flat has a y scale of 0, so no such inverse exists for Squashed.
TEST_F(TriggerTeleportTest, AnOffsetMovesAlongTheWorldAxesWhateverTheParent)
{
    LoadReadable(R"(object Up
  component TeleportScenario
    IsTriggered = 1
    TeleportPosition = 0 5 0
    IsTeleportOffset = 1
    TeleportEventName = Lift
object Pad
  component Collision3D
    MaskLayer = 6
  component TriggerScenario
    IsTriggered = 1
    EnterEventName = Lift
object Root
  position 10 0 3
  component Collision3D
    MaskLayer = 3
object Turned
  position 4 1 0
  rotation 0.7071068 0.7071068 0 0
  scale 2 2 2
  object Child
    position 1 1 1
    component Collision3D
      MaskLayer = 3
object Flat
  scale 1 0 1
  object Squashed
    position 1 0 1
    component Collision3D
      MaskLayer = 3
)");
    Step(2);
    // Taken before the contacts, as the expected place is this one plus 5 in y.
    const Vec3 childBefore = TransformOf("Child")->GetWorldPosition();
    // All three enter in the same frame under one name, so the failure for Squashed must not keep
    // the others from moving.
    for (const char* other : {"Root", "Child", "Squashed"})
        Contact("Pad", other, 0);
    BeginCapture();
    Step(4);
    const std::string printed = EndCapture();
    const Vec3 root = TransformOf("Root")->Position;
    EXPECT_FLOAT_EQ(root.x, 10.0f);
    EXPECT_FLOAT_EQ(root.y, 5.0f);
    EXPECT_FLOAT_EQ(root.z, 3.0f);
    const Vec3 child = TransformOf("Child")->GetWorldPosition();
    EXPECT_NEAR(child.x, childBefore.x, 1e-4f);
    EXPECT_NEAR(child.y, childBefore.y + 5.0f, 1e-4f);
    EXPECT_NEAR(child.z, childBefore.z, 1e-4f);
    // A parent flattened to nothing has no inverse: the object stays and the pad says so.
    EXPECT_FLOAT_EQ(TransformOf("Squashed")->Position.y, 0.0f);
    EXPECT_EQ(printed, "TeleportScenario on Up: the parent of Squashed cannot be inverted; it stays\n");
}

TEST_F(TriggerTeleportTest, AColliderGoneBeforeTheReportArrivesIsSkipped)
{
    LoadReadable(R"(object Pad
  component Collision3D
    MaskLayer = 6
  component TriggerScenario
    IsTriggered = 1
    EnterEventName = OnPad
object Beam
  component TeleportScenario
    IsTriggered = 1
    TeleportPosition = 1 2 3
    TeleportEventName = OnPad
object Shell
  component Collision3D
    MaskLayer = 4
)");
    Step();
    Contact("Pad", "Shell", 0);
    // The contact has already been sent, so the name still goes out in the next steps, but the
    // teleport finds no collider to move.
    FindGameObject("Shell")->Destroy();
    Step(3);
    EXPECT_TRUE(Heard(LEVEL_EVENT_UPDATE, "OnPad"));
    EXPECT_EQ(CountLive("Shell"), 0);
}

TEST_F(TriggerTeleportTest, StartAndEndFollowTheirNamesAndEndingStopsTheReports)
{
    LoadReadable(R"(object Pad
  component Collision3D
    MaskLayer = 6
  component TriggerScenario
    ScenarioTriggerId = Go
    ScenarioEndId = Stop
    ScenarioStringId = PadRun
    EnterEventName = OnPad
object Same
  component Collision3D
    MaskLayer = 6
  component TriggerScenario
    ScenarioTriggerId = Go
    ScenarioEndId = Go
    ScenarioStringId = SameRun
    EnterEventName = OnSame
object Beam
  component TeleportScenario
    ScenarioTriggerId = Go
    ScenarioEndId = Stop
    ScenarioStringId = BeamRun
    TeleportPosition = 1 2 3
    TeleportEventName = OnPad
object Tank
  position 9 0 9
  component Collision3D
    MaskLayer = 3
)");
    Step();
    // Not yet started: a contact reports nothing.
    Contact("Pad", "Tank", 0);
    // Queued after the contact, so the volume was still waiting when the contact came. Starting
    // later does not make up for the missed enter.
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    EXPECT_FALSE(Heard(LEVEL_EVENT_UPDATE, "OnPad"));
    EXPECT_TRUE(Heard(LEVEL_EVENT_START, "PadRun"));
    // Its end name equal to its trigger, the second volume ends in the delivery that started it.
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "SameRun"), FrameOf(LEVEL_EVENT_START, "SameRun"));
    // This volume ended in the frame it started, so the contact must stay unreported even though
    // its trigger name has been heard.
    Contact("Same", "Tank", 0);
    Queue(LEVEL_EVENT_END, "Stop");
    Step(3);
    EXPECT_FALSE(Heard(LEVEL_EVENT_UPDATE, "OnSame"));
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "PadRun"));
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "BeamRun"));
    // Ending has to drop the teleport's subscription as well, or it would go on answering names
    // after its end.
    EXPECT_EQ(Subscribers(LEVEL_EVENT_UPDATE), 1); // the recorder only
    // A teleport would have set x to 1.
    EXPECT_EQ(TransformOf("Tank")->Position.x, 9.0f);
}

} // namespace
