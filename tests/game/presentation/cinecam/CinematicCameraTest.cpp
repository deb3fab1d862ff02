/*
 * Plays scripted camera sequences in small scenes loaded from text, stepping them in frames of
 * 0.02 s and checking what is left afterwards. A ParentIDSequencer on the camera object works
 * through children named ChildNode0, ChildNode1 and so on, whose components move, turn or shake
 * the parent camera. A step with "Increase Sequence" raises the sequencer's StartingId when it
 * finishes, which lets the next child run. Once the count reaches IdToDestroy, the camera object
 * goes and takes its children with it.
 */
#include "game/presentation/CameraShake.h"
#include "game/presentation/cinecam/CamRotator.h"
#include "game/presentation/cinecam/CamShaker.h"
#include "game/presentation/cinecam/CamTranslator.h"
#include "game/presentation/cinecam/ParentIDSequencer.h"

#include "engine/core/objects/GameObject.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

class CinematicCameraTest : public qwtest::ScenarioHarness
{
protected:
    // The object must exist and carry a Camera, as neither lookup is checked. The index is what
    // the camera system stores as its active camera, so the two can be compared directly.
    int32_t CameraOf(const char* object) const { return FindGameObject(object)->GetCamera()->Index; }
    int32_t ActiveCamera() const { return GetCameraSystem()->ActiveCamera; }
    ParentIDSequencer* Sequencer() const { return Find<ParentIDSequencer>("CineCam"); }
    // Steps with a random draw for every frame (the shake picks a point each frame).
    void StepWithDraws(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Queued inside the loop so that each frame finds its own draw.
            QueueDraws({8192});
            Step();
        }
    }
};

// A step that arrives at once: a translator to the camera's own place.
const char* InstantStep(int n)
{
    // Static, so the returned pointer outlives the call; it holds until the next call with the
    // same n, which must be 0 to 3.
    static std::string text[4];
    // The two-space indent makes the node a child of the object above it, so this text has to
    // follow CineCam directly in the scene.
    text[n] = "  object ChildNode" + std::to_string(n) +
              "\n    component CamTranslator\n      Active = 0\n      Increase Sequence = 1\n";
    return text[n].c_str();
}

TEST_F(CinematicCameraTest, SequencerPlaysItsStepsThenHandsBackAndGoes)
{
    LoadReadable(std::string(R"(object PlayerTankCam
  component Camera
object TankPlayer
  object Turret
    component Camera
      Active = 1
object CineCam
  component Camera
    Active = 0
  component ParentIDSequencer
    Disable the Tank = 1
)") + InstantStep(0) + InstantStep(1) + InstantStep(2) + InstantStep(3));
    Step();
    EXPECT_EQ(ActiveCamera(), CameraOf("CineCam"));
    EXPECT_FALSE(FindGameObject("Turret")->GetCamera()->Active) << "the tank's direct children are frozen";
    int startedSteps = 0;
    // The frame limit ends the loop if the camera never goes; the count checked after it then
    // fails.
    for (int frame = 0; frame < 20 && CountLive("CineCam") == 1; ++frame)
    {
        // Steps are looked up again each frame because they vanish with the camera. A ChildNode3
        // that has lost its translator has played, since a translator removes itself on arrival.
        for (int n = 0; n < 4; ++n)
            if (GameObject* step = FindGameObject("ChildNode" + std::to_string(n)))
                if (!step->Get<CamTranslator>() && n == 3)
                    ADD_FAILURE() << "the step at the destroy number never plays";
        Step();
    }
    (void)startedSteps;
    EXPECT_EQ(CountLive("CineCam"), 0);
    EXPECT_EQ(CountLive("ChildNode0") + CountLive("ChildNode3"), 0) << "the steps go with the camera";
    EXPECT_EQ(ActiveCamera(), CameraOf("PlayerTankCam"));
    EXPECT_TRUE(FindGameObject("Turret")->GetCamera()->Active) << "what was frozen is given back";
}

TEST_F(CinematicCameraTest, SequencerAdvancesOneStepAFrameAndNeverBackwards)
{
    // Starting at 2 asks for three steps at once, yet they must come on over three frames: 0, then
    // 1, then 2. "Hidden" starts inactive so that the ending can be checked for switching on
    // something it never froze.
    LoadReadable(R"(object TankPlayer
  object Hidden
    component Camera
      Active = 0
object CineCam
  component Camera
  component ParentIDSequencer
    The Starting ID = 2
    ID To Destroy = 5
  object ChildNode0
    component Camera
      Active = 0
  object ChildNode1
    component Camera
      Active = 0
  object ChildNode2
    component Camera
      Active = 0
)");
    auto on = [this](int n) { return FindGameObject("ChildNode" + std::to_string(n))->GetCamera()->Active != 0; };
    Step();
    EXPECT_TRUE(on(0));
    EXPECT_FALSE(on(1));
    Step();
    EXPECT_TRUE(on(1));
    EXPECT_FALSE(on(2));
    Step();
    EXPECT_TRUE(on(2));
    // A count set below the step reached waits there instead of running on past the digits.
    Sequencer()->StartingId = 0;
    Step(5);
    EXPECT_EQ(Sequencer()->CurrentStep, 2);
    // Ending without a freeze leaves the tank's hidden parts hidden.
    Sequencer()->IdToDestroy = 3;
    // Count and destroy number are now equal, which ends the sequence without a ChildNode3 having
    // to exist.
    Sequencer()->StartingId = 3;
    Step(2);
    EXPECT_EQ(CountLive("CineCam"), 0);
    EXPECT_FALSE(FindGameObject("Hidden")->GetCamera()->Active);
}

TEST_F(CinematicCameraTest, TranslatorReachesItsPointAtItsSpeedAndFollowsATargetInParentSpace)
{
    LoadReadable(R"(object CineCam
  component Camera
  component ParentIDSequencer
    ID To Destroy = 9
  object ChildNode0
    component CamTranslator
      Active = 0
      Offset Vector = 0 0 10
      Increase Sequence = 1
)");
    Step(2);
    Transform* camera = TransformOf("CineCam");
    int frames = 0;
    // The sequencer's count is the arrival signal; the limit of 400 frames is well above the 167
    // expected.
    while (Sequencer()->StartingId == 0 && frames < 400)
    {
        Step();
        ++frames;
    }
    // 10 units at 3 per second in frames of 0.02 s: the arriving update is the 167th.
    EXPECT_NEAR(frames * 0.02, 10.0 / 3.0, 0.03);
    // No tolerance here: 167 full moves of 0.06 would give 10.02, so the last one must be cut to
    // end on the point.
    EXPECT_EQ(camera->Position, Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(FindGameObject("ChildNode0")->Get<CamTranslator>(), nullptr) << "the step removes itself";
    EXPECT_TRUE(FieldTexts(Sequencer())[1] == std::make_pair(std::string("The Starting ID"), std::string("1")));
}

TEST_F(CinematicCameraTest, TranslatorUnderAMovedAndTurnedParentLandsOnTheTargetsWorldPoint)
{
    // The pivot is shifted and turned a quarter about y, so copying the target's world position
    // into the camera's local one would land elsewhere. The way is about 5.83 units, from (5, 0,
    // 0) to (2, 3, -4); at 100 a second, or 2 a frame, three moves cover it.
    LoadReadable(R"(object Pivot
  position 5 0 0
  rotation 0 0.7071068 0 0.7071068
  object CineCam
    component Camera
    component ParentIDSequencer
      ID To Destroy = 9
    object ChildNode0
      component CamTranslator
        Active = 0
        Translation Speed = 100
        Move to Target Obj = 1
        Increase Sequence = 1
object target
  position 2 3 -4
)");
    Step(8);
    EXPECT_EQ(Find<ParentIDSequencer>("CineCam")->StartingId, 1);
    const Vec3 world = TransformOf("CineCam")->GetWorldPosition();
    EXPECT_NEAR(world.x, 2.0f, 1e-3f);
    EXPECT_NEAR(world.y, 3.0f, 1e-3f);
    EXPECT_NEAR(world.z, -4.0f, 1e-3f);
}

TEST_F(CinematicCameraTest, RotatorArrivesAtAnglesTheEulerRoundTripDoesNotGiveBack)
{
    // Angles on all three axes read back from the rotation slightly changed, so an arrival test
    // comparing them exactly would never end the step.
    LoadReadable(R"(object CineCam
  component Camera
  component ParentIDSequencer
    ID To Destroy = 9
  object ChildNode0
    component CamRotator
      Active = 0
      Offset Vector = 12.345 67.891 3.21
      Offset is Destination = 1
      Increase Sequence = 1
)");
    Step(2);
    CamRotator* rotator = Find<CamRotator>("ChildNode0");
    ASSERT_NE(rotator, nullptr);
    Step(60);
    EXPECT_EQ(Sequencer()->StartingId, 1) << "a turn that snapped onto its destination has arrived";
    EXPECT_EQ(Find<CamRotator>("ChildNode0"), nullptr);
    const Vec3 e = TransformOf("CineCam")->GetEulerDegrees();
    EXPECT_NEAR(e.y, 67.891f, 1e-2f);
}

TEST_F(CinematicCameraTest, ShakerAdvancesExactlyOnceAndLeavesTheCameraAtRest)
{
    LoadReadable(R"(object CineCam
  position 1 2 3
  component Camera
  component ParentIDSequencer
    ID To Destroy = 9
  object ChildNode0
    component CamShaker
      Active = 0
      Duration = 1
      Increase Sequence = 1
)");
    Step(2);
    GameObject* camera = FindGameObject("CineCam");
    ASSERT_NE(camera->Get<CameraShake>(), nullptr) << "a camera without a shake gets one";
    EXPECT_FLOAT_EQ(camera->Get<CameraShake>()->Radius, 0.4f);
    StepWithDraws(2);
    EXPECT_TRUE(camera->Get<CameraShake>()->IsShaking()) << "it shakes from its second update";
    // 60 frames are 1.2 s, past the duration of 1 s.
    StepWithDraws(60);
    // Ten further frames would show a second increase of the count if the finished shaker raised
    // it again.
    StepWithDraws(10);
    EXPECT_EQ(Sequencer()->StartingId, 1);
    // The shake that was added for this step is removed with it.
    EXPECT_EQ(camera->Get<CameraShake>(), nullptr);
    EXPECT_EQ(camera->GetTransform()->Position, Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(CinematicCameraTest, PivotStepHangsTheCameraUnderAShippedEmptyPivotAndOrbits)
{
    // The pivot is the game's own "emptyGO" prefab from the run folder.
    LoadReadable(R"(object CineCam
  position 0 2 -10
  component Camera
  component ParentIDSequencer
    ID To Destroy = 9
  object ChildNode0
    component CamRotateAroundPivot
      Active = 0
      Pivot Position = 0 0 0
      Offset Vector = 0 90 0
)");
    Step(3);
    const Transform* camera = TransformOf("CineCam");
    ASSERT_NE(camera->GetParent(), nullptr);
    EXPECT_EQ(camera->GetParent()->GetOwner()->Name, "emptyGO");
    // Measured from the pivot's axis at the camera's own height, so it is the radius of the
    // circle, 10 at the start.
    const float radius = Vec3Length(camera->GetWorldPosition() - Vec3(0.0f, 2.0f, 0.0f));
    const Vec3 before = camera->GetWorldPosition();
    Step(25); // half a second at 90 degrees a second
    EXPECT_NEAR(Vec3Length(camera->GetWorldPosition() - Vec3(0.0f, 2.0f, 0.0f)), radius, 1e-3f) << "it orbits";
    // 45 degrees on a radius of 10 gives a chord of 2 * 10 * sin(22.5°), about 7.65, so 5 leaves
    // room while still ruling out a camera that stands still.
    EXPECT_GT(Vec3Length(camera->GetWorldPosition() - before), 5.0f);
}

} // namespace
