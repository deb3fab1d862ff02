#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/time/FrameTimer.h"
#include "game/presentation/LockOntoTarget.h"
#include "game/rules/TimedDestroy.h"
#include "game/presentation/motion/Bobble.h"
#include "game/presentation/motion/FlyIn.h"
#include "game/presentation/motion/LookAtObj.h"
#include "game/presentation/motion/MoveFrontAndBack.h"
#include "game/presentation/motion/RandomRotateOnAwake.h"
#include "game/presentation/motion/WakeMove.h"
#include "game/presentation/motion/WaypointFollower.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

using MotionTest = qwtest::ScenarioHarness;

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Positions after a fixed number of frames of 0.02 s, one behaviour per object.
TEST_F(MotionTest, PositionsAfterFixedFrames)
{
    LoadReadable("object Bob\n  component Bobble\n    Magnitude = 1 1 0\n    Speed = 2 0 0\n"
                 "object Patrol\n  component MoveFrontAndBack\n    Distance = 1\n    Speed = 2\n"
                 "object Jitter\n  position 0 0 0.5\n  component MoveFrontAndBack\n    Distance = 0\n    Speed = 1\n"
                 "object Fly\n  position 1 2 3\n  component FlyIn\n    FlySpeed = 2\n    Displacement = 0 0 3.9\n"
                 "object BackwardFly\n  component FlyIn\n    FlySpeed = -2\n    Displacement = 1 0 0\n"
                 "object Wake\n  position 1 0 0\n  component WakeMove\n    MoveSpeed = -2\n    Displacement = 0 3 0\n"
                 "object Spin\n  component RotateByAxis\n    RotateAmt = 0 90 0\n");
    Step(); // the components start, with one update each
    float t = FrameTimer::DeltaTime;
    EXPECT_FLOAT_EQ(FrameTimer::DeltaTime, 0.02f);
    Vec3 bobStart = TransformOf("Bob")->Position;
    for (int frame = 2; frame <= 100; ++frame)
        Step();
    t = 100 * 0.02f;
    // Bobble: a velocity step, so the offset follows 0.5 sin(2t) along x and t along y.
    const Vec3 bob = TransformOf("Bob")->Position;
    EXPECT_NEAR(bob.x - bobStart.x, 0.5f * (std::sin(2.0f * t) - std::sin(2.0f * 0.02f)), 0.02f);
    EXPECT_NEAR(bob.y, t, 1e-3f) << "an axis of speed 0 drifts at its magnitude";
    // The patrol swings inside one step of +-1.
    EXPECT_LE(std::fabs(TransformOf("Patrol")->Position.z), 1.0f + 2 * 0.02f + 1e-5f);
    EXPECT_NEAR(std::fabs(TransformOf("Jitter")->Position.z - 0.5f), 0.0f, 0.02f + 1e-5f) << "distance 0 jitters";
    // FlyIn started 3.9 units out along z and flies back at 2: home within 2 s, then it is gone.
    ExpectNear(TransformOf("Fly")->Position, {1, 2, 3});
    EXPECT_EQ(Find<FlyIn>("Fly"), nullptr);
    ExpectNear(TransformOf("BackwardFly")->Position, {0, 0, 0});
    EXPECT_EQ(Find<FlyIn>("BackwardFly"), nullptr) << "a negative speed still arrives";
    // WakeMove at |-2|: 3 units take 1.5 s.
    ExpectNear(TransformOf("Wake")->Position, {1, 3, 0});
    EXPECT_EQ(Find<WakeMove>("Wake"), nullptr);
    EXPECT_NEAR(TransformOf("Spin")->GetEulerDegrees().y, 180.0f, 0.05f);
}

// On arrival (at once for no displacement) every component of the object is switched on, the
// sleeping ones too, and the move removes itself; a zero speed is stored as the floor.
TEST_F(MotionTest, ArrivalWakesTheObjectAndRemovesTheMove)
{
    LoadReadable("object Fly\n  component FlyIn\n  component TimedDestroy\n    Active = 0\n    KillTime = 10\n"
                 "object Wake\n  component WakeMove\n    MoveSpeed = 0\n  component TimedDestroy\n    Active = 0\n"
                 "    KillTime = 10\n");
    EXPECT_FLOAT_EQ(Find<WakeMove>("Wake")->MoveSpeed, WakeMove::MinSpeed);
    Step();
    for (const char* name : {"Fly", "Wake"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Find<FlyIn>(name), nullptr);
        EXPECT_EQ(Find<WakeMove>(name), nullptr);
        ASSERT_NE(Find<TimedDestroy>(name), nullptr);
        EXPECT_TRUE(Find<TimedDestroy>(name)->IsActive());
    }
    Step(2);
    EXPECT_LT(Find<TimedDestroy>("Fly")->KillTime, 10.0f);
}

// The "Displacement" setter keeps the rest of the move consistent.
TEST_F(MotionTest, WakeMoveDisplacementSetterRetargets)
{
    LoadReadable("object Wake\n  position 2 0 0\n  component WakeMove\n    MoveSpeed = 1\n    Displacement = 0 0 10\n");
    Step(10);
    WakeMove* move = Find<WakeMove>("Wake");
    const Vec3 at = TransformOf("Wake")->Position;
    move->SetDisplacement({0, 0, -4});
    EXPECT_FLOAT_EQ(move->Remaining, 4.0f);
    ExpectNear(move->Direction, {0, 0, -1});
    ExpectNear(move->Target, at + Vec3(0, 0, -4));
}

// One draw per chosen axis, in x, y, z order; no axis, no draw, and the rotation is cleared.
TEST_F(MotionTest, RandomRotationDrawsOnlyForChosenAxes)
{
    struct Case
    {
        const char* Fields;
        std::initializer_list<int> Draws;
        Vec3 Degrees;
    } cases[] = {{"    YRotate = 1\n", {16383}, {0, 180.0f * 16383 / 32767 * 2, 0}},
                 {"", {}, {0, 0, 0}},
                 {"    XRotate = 1\n    ZRotate = 1\n", {8192, 4096}, {0, 0, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Fields);
        const int before = TakenDraws();
        QueueDraws(c.Draws);
        LoadReadable(std::string("object Turned\n  rotation 0.7071068 0.7071068 0 0\n  component RandomRotateOnAwake\n") +
                     c.Fields);
        Step();
        EXPECT_EQ(TakenDraws() - before, int(c.Draws.size()));
        GameObject* turned = FindGameObject("Turned");
        if (c.Draws.size() != 2)
        {
            const Vec3 e = turned->GetTransform()->GetEulerDegrees();
            // 180.0 x 16383 / 32767 x 2 is just under 180: the Euler read-back may wrap it.
            EXPECT_NEAR(std::fabs(std::remainder(e.y - c.Degrees.y, 360.0f)), 0.0f, 0.05f);
            EXPECT_NEAR(e.x, 0.0f, 0.05f);
        }
        turned->Destroy();
        Step();
    }
}

// Under a turned and scaled parent the drift is in world units along world axes.
TEST_F(MotionTest, WorldFrameMoverIgnoresItsParentsTurnAndScale)
{
    LoadReadable("object Parent\n  position 5 0 0\n  rotation 0.7071068 0 0.7071068 0\n  scale 2 2 2\n"
                 "  object Mover\n    position 1 0 0\n    component ObjMoverWorldFrame\n      Direction = 0 0 1\n");
    Step();
    TransformSystem::Instance()->UpdateWorldMatrixNow(TransformOf("Mover"));
    const Vec3 start = TransformOf("Mover")->GetWorldPosition();
    Step(50);
    TransformSystem::Instance()->UpdateWorldMatrixNow(TransformOf("Mover"));
    // 49 more updates of 0.02 s after the one that started it.
    ExpectNear(TransformOf("Mover")->GetWorldPosition() - start, {0, 0, 50 * 0.02f}, 1e-3f);
}

// LookAtObj faces its target and stops when the target goes; the follower steps round its
// waypoints on layer-6 contacts only, and a start index past them counts round.
TEST_F(MotionTest, LookingAndFollowingWaypoints)
{
    LoadReadable("object Target\n  position 10 0 0\nobject Looker\n  component LookAtObj\n    TargetName = Target\n"
                 "object Follower\n  component LockOntoTarget\n    Offset = 1 2 3\n  component WaypointFollower\n"
                 "    WPName = Points\n    StartIndex = 5\nobject Points\n  object P0\n  object P1\n  object P2\n"
                 "object Pad\n  component Collision3D\n    MaskLayer = 6\nobject Wall\n  component Collision3D\n"
                 "    MaskLayer = 0\n");
    Step(2);
    const Vec3 forward = TransformOf("Looker")->GetWorldForward();
    ExpectNear(forward, {1, 0, 0}, 1e-3f);

    WaypointFollower* follower = Find<WaypointFollower>("Follower");
    LockOntoTarget* lock = Find<LockOntoTarget>("Follower");
    ExpectNear(lock->Offset, {0, 0, 0});
    EXPECT_EQ(follower->Current, 2) << "5 counts round three waypoints";
    auto active = [&](const char* n) { return TransformOf(n)->IsActive(); };
    EXPECT_TRUE(active("P2"));
    EXPECT_FALSE(active("P0"));
    EXPECT_FALSE(active("P1"));
    Collision3D* pad = FindGameObject("Pad")->GetCollision3D();
    follower->OnCollisionEnter(FindGameObject("Wall")->GetCollision3D());
    EXPECT_EQ(follower->Current, 2) << "another layer changes nothing";
    follower->OnCollisionEnter(pad);
    EXPECT_EQ(follower->Current, 0);
    EXPECT_FALSE(active("P2"));
    EXPECT_TRUE(active("P0"));
    EXPECT_EQ(lock->Target.Get(), TransformOf("P0"));
    follower->OnCollisionEnter(pad);
    follower->OnCollisionEnter(pad);
    EXPECT_EQ(follower->Current, 2) << "two contacts, two steps";
    EXPECT_EQ(lock->Target.Get(), TransformOf("P2"));

    FindGameObject("Target")->Destroy();
    Step();
    const Quaternion before = TransformOf("Looker")->Rotation;
    TransformOf("Looker")->SetEulerDegrees(0, 30, 0);
    Step(2);
    EXPECT_NEAR(TransformOf("Looker")->GetEulerDegrees().y, 30.0f, 1e-3f) << "a gone target stops the turning";
    (void)before;
}

} // namespace
