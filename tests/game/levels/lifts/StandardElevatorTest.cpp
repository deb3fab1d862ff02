/*
 * Runs lifts in a small loaded world, frame by frame, and checks their travel, their events and
 * what they carry. Each fixture loads a scene from text, steps it and then starts listening; the
 * tests send Move or Stop, advance frames and read positions and state back. In CountHeard, 2
 * stands for Arrived and 4 for Stopped. Heard keeps its entries until it is cleared, so a test
 * that waits for a second arrival must clear it first. Passengers are covered in two forms: a
 * child of the lift, and a tank outside the lift's hierarchy.
 */
#include "game/levels/lifts/StandardElevator.h"
#include "game/levels/lifts/StandardElevatorEvent.h"
#include "engine/core/objects/Transform.h"
#include "game/player/tank/TankCommon.h"
#include "tests/game/levels/WorldHarness.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

class StandardElevatorTest : public qwtest::WorldHarness
{
protected:
    // A lift with a passenger standing on it as its child.
    void Load(const std::string& fields)
    {
        // The fields land inside the StandardElevator component, so each line in them needs the
        // four-space indent and a closing newline; without the last newline the Rider object would
        // run into the final field.
        LoadReadable("object Lift\n"
                     "  component Event\n"
                     "  component StandardElevator\n" +
                     fields +
                     "  object Rider\n"
                     "    position 0 1 0\n");
        Step();
        ListenOn("Lift", StandardElevatorEventType::KeyOf(StandardElevatorEventCode::Arrived));
        ListenOn("Lift", StandardElevatorEventType::KeyOf(StandardElevatorEventCode::Stopped));
    }
    StandardElevator* Lift() const { return Find<StandardElevator>("Lift"); }
    Vec3 Position() const { return TransformOf("Lift")->Position; }
    // Without data the lift goes on with the travel it already has; data carries a new travel for
    // it to take or refuse.
    void Move(EventData* data = nullptr)
    {
        SendElevatorEvent(FindGameObject("Lift"), StandardElevatorEventCode::Move, data);
    }
    void Stop() { SendElevatorEvent(FindGameObject("Lift"), StandardElevatorEventCode::Stop); }
    // Frames until Arrived is heard, at most limit; the count of frames taken.
    int FramesToArrive(int limit = 500)
    {
        // Counting starts at 1 so that the result is the number of frames stepped. An Arrived
        // already in Heard ends the wait after one frame, and a lift that never arrives gives -1,
        // which fails the callers' checks.
        for (int i = 1; i <= limit; ++i)
        {
            StepFrames(1);
            if (CountHeard(2) > 0)
                return i;
        }
        return -1;
    }
};

TEST_F(StandardElevatorTest, SpeedBasedTravelTakesDistanceOverSpeedAndSnapsToTheEnd)
{
    Load("    IsTimeBased = 0\n    StartPosition = 0 0 0\n    EndPosition = 0 6 0\n    Speed = 3\n"
         "    LiftState = MOVING\n");
    EXPECT_EQ(Lift()->GetLiftState(), "MOVING");
    EXPECT_EQ(FramesToArrive(), 100); // 2 s at 0.02 s
    EXPECT_EQ(Position().y, 6.0f);
    EXPECT_EQ(CountHeard(2), 1);
    EXPECT_EQ(Lift()->GetLiftState(), "STOPPED");
    // The passenger rode along.
    StepFrames(1);
    // The rider's local height of 1 plus the lift's 6 gives 7.
    EXPECT_NEAR(TransformOf("Rider")->GetWorldPosition().y, 7.0f, 1e-4f);
}

TEST_F(StandardElevatorTest, TimeBasedTravelArrivesAfterItsTime)
{
    // IsTimeBased is left out, and Time still rules. The distance is 50 (a 30-40-50 triangle), but
    // only the 2.25 s count: at 0.02 s a frame that is 112.5 frames, so either neighbour is
    // accepted.
    Load("    StartPosition = 0 0 0\n    EndPosition = 30 0 -40\n    Time = 2.25\n    LiftState = MOVING\n");
    const int frames = FramesToArrive();
    EXPECT_GE(frames, 112);
    EXPECT_LE(frames, 113);
    EXPECT_EQ(Position().x, 30.0f);
    EXPECT_EQ(Position().z, -40.0f);
}

TEST_F(StandardElevatorTest, StopThenMoveResumesAndPayloadMovesNeedInterrupt)
{
    Load("    StartPosition = 0 0 0\n    EndPosition = 0 10 0\n    Time = 1\n    LiftState = MOVING\n");
    // 25 frames are 0.5 s of a 1 s travel, so the stop comes in mid-way with distance left.
    StepFrames(25);
    Stop();
    EXPECT_EQ(CountHeard(4), 1);
    const float stoppedAt = Position().y;
    StepFrames(5);
    EXPECT_EQ(Position().y, stoppedAt);
    // Refused: a stopped move still has distance left.
    Move(new StandardElevatorEventData({0, 0, 0}, {5, 0, 0}, true, 1.0f, false, false));
    EXPECT_EQ(Lift()->GetLiftState(), "STOPPED");
    Move();
    EXPECT_EQ(Lift()->GetLiftState(), "MOVING");
    // Any Move while moving is ignored, Interrupt or not.
    Move(new StandardElevatorEventData({0, 0, 0}, {5, 0, 0}, true, 1.0f, false, true));
    // The end is still 10 and not the payload's 0, which shows that the payload was dropped whole.
    EXPECT_EQ(Lift()->GetEndPosition().y, 10.0f);
    EXPECT_GT(FramesToArrive(), 0);
    EXPECT_EQ(Position().y, 10.0f);
    // At rest at the end, an interrupting payload sets a new travel and jumps to its start.
    Stop();
    Move(new StandardElevatorEventData({1, 0, 0}, {5, 0, 0}, false, -2.0f, false, true));
    EXPECT_EQ(Position().x, 1.0f);
    // The payload's speed of -2 counts by its size. From x 1 to x 5 are 4 units, so the time
    // follows as 4 / 2 = 2 s.
    EXPECT_FLOAT_EQ(Lift()->GetSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(Lift()->GetTime(), 2.0f);
}

TEST_F(StandardElevatorTest, LoopingLiftSwapsEndsAndReportsInTheSameCall)
{
    Load("    StartPosition = 0 0 0\n    EndPosition = 0 4 0\n    Time = 0.5\n    Loops = 1\n"
         "    LiftState = MOVING\n");
    ASSERT_GT(FramesToArrive(), 0);
    // Cleared so that the Arrived counted below can come only from the Move call itself, with no
    // frame stepped in between.
    Heard.clear();
    Move();
    EXPECT_EQ(CountHeard(2), 1);
    EXPECT_EQ(Lift()->GetLiftState(), "MOVING");
    EXPECT_EQ(Lift()->GetEndPosition().y, 0.0f);
    StepFrames(1);
    EXPECT_LT(Position().y, 4.0f);
    // Move has already put an Arrived into Heard; left there, it would end the next wait long
    // before the lift is down.
    Heard.clear();
    ASSERT_GT(FramesToArrive(), 0);
    EXPECT_EQ(Position().y, 0.0f);
}

TEST_F(StandardElevatorTest, LiftsWithNoTravelNeverGoNotANumber)
{
    const char* cases[] = {
        // coinciding ends, speed-based, then looping back
        "    IsTimeBased = 0\n    StartPosition = 2 2 2\n    EndPosition = 2 2 2\n    Speed = 3\n"
        "    Loops = 1\n    LiftState = MOVING\n",
        // no speed at all
        "    IsTimeBased = 0\n    StartPosition = 0 0 0\n    EndPosition = 0 3 0\n",
        // speed changed while standing at the end
        "    IsTimeBased = 0\n    StartPosition = 0 3 0\n    EndPosition = 0 3 0\n    Speed = 4\n",
    };
    for (const char* fields : cases)
    {
        SCOPED_TRACE(fields);
        // The previous case's lift has to be gone before the next Load, as the lookups go by the
        // name "Lift".
        if (GameObject* old = FindGameObject("Lift"))
            old->Destroy();
        Step();
        Heard.clear();
        Load(fields);
        // Two rounds of Move and frames, so that a lift already at its end is also asked to set
        // off again. Zero distance or zero speed is where a plain division would give 0/0 or 3/0.
        Move();
        StepFrames(3);
        Move();
        StepFrames(3);
        const Vec3 p = Position();
        const Vec3 d = Lift()->GetDeltaPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z));
        EXPECT_TRUE(std::isfinite(Lift()->GetTime()));
    }
}

TEST_F(StandardElevatorTest, TimeBelowTheSmallestIsMovingButStill)
{
    Load("    StartPosition = 0 0 0\n    EndPosition = 0 5 0\n    Time = 0.00000001\n    LiftState = MOVING\n");
    StepFrames(10);
    EXPECT_EQ(Lift()->GetLiftState(), "MOVING");
    EXPECT_EQ(Position().y, 0.0f);
    // Dividing 5 units by this time would give a speed of 500 million; the lift reports 0 instead
    // and holds its place.
    EXPECT_EQ(Lift()->GetSpeed(), 0.0f);
}

TEST_F(StandardElevatorTest, ModeDecidesWhichOfSpeedAndTimeIsRead)
{
    Load("    IsTimeBased = 1\n    StartPosition = 0 0 0\n    EndPosition = 0 4 0\n    Time = 2\n    Speed = 9\n");
    // 4 units in 2 s give 2; the 9 in the text has no effect.
    EXPECT_FLOAT_EQ(Lift()->GetSpeed(), 2.0f) << "Speed text read by a time-based lift";
    Lift()->SetIsTimeBased(false);
    Lift()->SetTime(7.0f);
    EXPECT_FLOAT_EQ(Lift()->GetTime(), 2.0f) << "Time set on a speed-based lift";
}

// The isometric tank on a lift's deck: it is no child of the lift, and keeps no height of its own.
class LiftRideTest : public qwtest::WorldHarness
{
protected:
    void Load(const Vec3& tankAt)
    {
        char tank[96];
        std::snprintf(tank, sizeof tank, "    position %g %g %g\n", tankAt.x, tankAt.y, tankAt.z);
        // With gravity off and the tank under Player, a change in its height has to come from the
        // lift. No LiftState is given, so the lift waits for Move. The Dimensions are half sizes:
        // the deck reaches 3 to each side and 0.3 up.
        LoadReadable("object Lift\n"
                     "  position 0 0 0\n"
                     "  component StandardElevator\n"
                     "    StartPosition = 0 0 0\n    EndPosition = 0 6 0\n    Time = 2\n    Loops = 1\n"
                     "  component Collision3D\n    Type = 2\n    Dimensions = 3 0.3 3\n    MaskLayer = 7\n"
                     "object Player\n"
                     "  object TankPlayer\n" +
                     std::string(tank) +
                     "    component RigidBody\n      GravityEnabled = 0\n      Drag = 0\n"
                     "    component Collision3D\n      Type = 2\n      Dimensions = 1.6 0.9 2.2\n"
                     "      Offset = 0 0.9 0\n      MaskLayer = 3\n"
                     "    component TankControllerIso\n      MaxSpeed = 6\n"
                     "  object PlayerTankCam\n    position 0 30 -25\n");
        Step();
        ListenOn("Lift", StandardElevatorEventType::KeyOf(StandardElevatorEventCode::Arrived));
    }
    Vec3 Tank() const { return TransformOf("TankPlayer")->GetWorldPosition(); }
    float LiftY() const { return TransformOf("Lift")->GetWorldPosition().y; }
    void Move() { SendElevatorEvent(FindGameObject("Lift"), StandardElevatorEventCode::Move); }
    void RideToTheEnd()
    {
        // When the lift loops, the Move before this has already reported Arrived, so that entry
        // must go or the ride would seem over at once.
        Heard.clear();
        // 200 frames are 4 s, twice the travel time, so a stuck lift fails the check below instead
        // of hanging the test.
        for (int i = 0; i < 200 && CountHeard(2) == 0; ++i)
            StepFrames(1);
        ASSERT_EQ(CountHeard(2), 1);
        StepFrames(1);
    }
};

TEST_F(LiftRideTest, TheTankOnTheDeckRidesUpAndDownAndOneBesideItStays)
{
    struct Case
    {
        Vec3 At;
        bool Rides;
    };
    // The tank's position decides, not its box: at x 3.5 the box reaches back to 1.9, over the
    // deck's edge at 3, and the tank must still stay behind.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},    // in the middle, its base inside the deck
        {{2.8f, 0.3f, -2.8f}, true},   // at a corner, standing on the top
        {{3.5f, 0.0f, 0.0f}, false},   // beside the deck
        {{0.0f, -1.0f, 0.0f}, false},  // under it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.At.x << " " << c.At.y << " " << c.At.z);
        for (const char* name : {"Lift", "Player"})
            if (GameObject* old = FindGameObject(name))
                old->Destroy();
        Step();
        Load(c.At);
        Move();
        StepFrames(50); // half way up
        // The lift climbs 3 units a second, 0.06 a frame, so the tolerance allows for one frame
        // more or less.
        EXPECT_NEAR(LiftY(), 3.0f, 0.07f);
        EXPECT_NEAR(Tank().y, c.At.y + (c.Rides ? LiftY() : 0.0f), 1e-4f);
        RideToTheEnd();
        EXPECT_EQ(LiftY(), 6.0f);
        EXPECT_NEAR(Tank().y, c.At.y + (c.Rides ? 6.0f : 0.0f), 1e-4f);
        EXPECT_NEAR(Tank().x, c.At.x, 1e-4f);
        EXPECT_NEAR(Tank().z, c.At.z, 1e-4f);
        // Looping back down, the rider comes down with it.
        Move();
        RideToTheEnd();
        EXPECT_EQ(LiftY(), 0.0f);
        EXPECT_NEAR(Tank().y, c.At.y, 1e-4f);
    }
}

TEST_F(LiftRideTest, TheTankDrivesOnTheRisingDeckAndStaysUpWhereItLeftIt)
{
    Load({0.0f, 0.0f, 0.0f});
    Move();
    SetKey(tank::KeyW, true);
    // 20 frames are 0.4 s, at most 2.4 units at MaxSpeed 6, so the tank cannot pass the deck's
    // edge 3 units away.
    StepFrames(20);
    SetKey(tank::KeyW, false);
    const Vec3 driven = Tank();
    // The length over x and z is taken so that the check holds whichever way the key drives the
    // tank.
    EXPECT_GT(std::hypot(driven.x, driven.z), 0.5f) << "it drove while riding";
    EXPECT_NEAR(driven.y, LiftY(), 1e-4f) << "and kept standing on the deck";
    // A rider that stood on the deck since its start is carried till the end of the travel.
    StepFrames(30);
    const Vec3 stopped = Tank();
    RideToTheEnd();
    EXPECT_NEAR(Tank().y, 6.0f, 1e-4f);
    // Once at rest, the tank is only lifted; the ride must not shift it sideways.
    EXPECT_NEAR(Tank().x, stopped.x, 1e-3f);
}

} // namespace
