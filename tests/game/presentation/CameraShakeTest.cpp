#include "game/presentation/CameraShake.h"

#include "engine/app/Engine.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/base/math/MathUtil.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

// A camera at (1, 2, 3) whose shake lasts 0.2 s, with a new target every 0.03 s, at 0.025 s a
// frame (the engine's longest frame).
class CameraShakeTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        StepSeconds = 0.025;
        ScenarioHarness::SetUp();
    }

    void LoadCamera(const std::string& extraFields = "", const char* active = "1")
    {
        LoadReadable(std::string("object Cam\n  position 1 2 3\n  component CameraShake\n    Active = ") + active +
                     "\n    Duration = 0.2\n    Interval = 0.03\n    Radius = 1\n" + extraFields);
        Step(); // Init
        Shake = Find<CameraShake>("Cam");
        Place = FindGameObject("Cam")->GetTransform();
        ASSERT_NE(Shake, nullptr);
        ASSERT_NE(Place, nullptr);
    }

    // Frames until the shake has stopped (at most limit); the number of frames taken.
    int StepUntilStill(int limit = 400)
    {
        int frames = 0;
        while (Shake->IsShaking() && frames < limit)
        {
            QueueDraws({0});
            Step();
            ++frames;
        }
        return frames;
    }

    // Distance of the current target from the rest position in the x-y plane.
    float TargetRadius() const
    {
        return std::hypot(Shake->Target.x - Shake->RestPosition.x, Shake->Target.y - Shake->RestPosition.y);
    }

    CameraShake* Shake = nullptr;
    Transform* Place = nullptr;
};

const Vec3 Rest{1.0f, 2.0f, 3.0f};

// With 0.025 s frames and 0.03 s between targets, a new target is drawn every second frame; each
// lies on the shrinking circle, the object heads for it at the speed that reaches it in one
// interval, z never changes, and the update that finds no time left puts the object back exactly.
TEST_F(CameraShakeTest, StartedByCodeFollowsTheDrawsAndReturnsExactlyToRest)
{
    LoadCamera();
    Shake->Start(-1.0f);
    EXPECT_FLOAT_EQ(Shake->Duration, 0.2f) << "-1 keeps the field";
    EXPECT_FLOAT_EQ(Shake->Decay, 1.0f / 0.2f);

    // Angles 0, pi, pi / 2 and 3 pi / 2 of the circle, one per new target.
    QueueDraws({0});
    Step();
    const float dt = FrameTimer::DeltaTime;
    ASSERT_FLOAT_EQ(dt, 0.025f);
    EXPECT_EQ(TakenDraws(), 1);
    EXPECT_FLOAT_EQ(Shake->Target.x, 2.0f);
    EXPECT_FLOAT_EQ(Shake->Target.y, 2.0f);
    EXPECT_FLOAT_EQ(Shake->Velocity.x, 1.0f / 0.03f);
    EXPECT_FLOAT_EQ(Place->Position.x, 1.0f + 1.0f / 0.03f * dt);
    EXPECT_EQ(Place->Position.y, 2.0f);
    EXPECT_EQ(Place->Position.z, 3.0f);
    EXPECT_EQ(Place->GetWorldPosition().x, Place->Position.x) << "marked dirty, so the frame's transform pass took it";

    const int picks[] = {16384, 8192, 24575};
    int frame = 1;
    float lastRadius = 1.0f;
    for (int pick : picks)
    {
        Step(); // heads on for the target drawn before
        ++frame;
        EXPECT_EQ(TakenDraws(), frame / 2) << "no new target in frame " << frame;
        const Vec3 before = Place->Position;
        const float radius = Shake->CurrentRadius;
        QueueDraws({pick});
        Step();
        ++frame;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(TargetRadius(), radius, 1e-5f) << "the target lies on the circle of the moment";
        EXPECT_LT(radius, lastRadius);
        lastRadius = radius;
        const float a = TwoPi * static_cast<float>(pick) / 32767.0f;
        EXPECT_NEAR(Shake->Target.x, 1.0f + radius * std::cos(a), 1e-5f);
        EXPECT_NEAR(Shake->Target.y, 2.0f + radius * std::sin(a), 1e-5f);
        EXPECT_NEAR(Place->Position.x, before.x + (Shake->Target.x - before.x) / 0.03f * dt, 1e-5f);
        EXPECT_NEAR(Place->Position.y, before.y + (Shake->Target.y - before.y) / 0.03f * dt, 1e-5f);
        EXPECT_EQ(Place->Position.z, 3.0f);
    }
    // 0.2 s of moves make 8 frames (9 when the float sum of the frame times falls just short);
    // the next one stops.
    const int frames = frame + StepUntilStill();
    EXPECT_TRUE(frames == 9 || frames == 10) << frames;
    EXPECT_EQ(TakenDraws(), frames == 9 ? 4 : 5);
    EXPECT_EQ(Place->Position, Rest);
    Step(3);
    EXPECT_EQ(Place->Position, Rest) << "idle, it leaves the object alone";
}

// A second start 0.1 s in restarts at the full radius and duration around the first start's
// rest position; a start with a duration stores it, so a later -1 lasts as long.
TEST_F(CameraShakeTest, RestartsKeepTheFirstRestAndAGivenDurationSticks)
{
    LoadCamera();
    Shake->Start(-1.0f);
    QueueDraws({5000, 0, 0, 0});
    Step(4);
    ASSERT_NE(Place->Position, Rest);
    Shake->Start(-1.0f);
    EXPECT_EQ(Shake->CurrentRadius, 1.0f);
    EXPECT_EQ(Shake->Remaining, 0.2f);
    EXPECT_EQ(Shake->RestPosition, Rest);
    EXPECT_EQ(StepUntilStill(), 9);
    EXPECT_EQ(Place->Position, Rest);

    Shake->Start(2.0f);
    EXPECT_EQ(Shake->Duration, 2.0f);
    const int first = StepUntilStill();
    Shake->Start(-1.0f);
    const int second = StepUntilStill();
    EXPECT_EQ(first, second);
    EXPECT_NEAR(first, 81, 1) << "2 s of 0.025 s frames";
    EXPECT_EQ(Place->Position, Rest);
}

// What another behaviour does to the position during a shake carries the rest position along.
TEST_F(CameraShakeTest, AnOutsideMoveDuringAShakeMovesTheRestPosition)
{
    LoadCamera();
    Shake->Start(-1.0f);
    QueueDraws({100, 200});
    Step(3);
    Place->Position.x += 2.0f;
    Place->Position.z += 0.5f;
    StepUntilStill();
    EXPECT_FLOAT_EQ(Place->Position.x, 3.0f);
    EXPECT_FLOAT_EQ(Place->Position.y, 2.0f);
    EXPECT_FLOAT_EQ(Place->Position.z, 3.5f) << "the shake itself never writes a new z";
}

// The level event named "CameraShakeId" starts a shake; other names, other codes, an event
// without data and the same name in other case do not.
TEST_F(CameraShakeTest, TheNamedLevelEndStartsAShake)
{
    LoadCamera("    CameraShakeId = Quake\n");
    EXPECT_EQ(Subscribers(LEVEL_EVENT_END), 2) << "the shake and the recorder";
    Queue(LEVEL_EVENT_END, "quake");
    Queue(LEVEL_EVENT_END, "Other");
    Queue(LEVEL_EVENT_START, "Quake");
    engine->Events.Queue(new LevelEventType(LEVEL_EVENT_END));
    Step(3);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "-"), 1);
    EXPECT_FALSE(Shake->IsShaking());
    EXPECT_EQ(TakenDraws(), 0);

    Queue(LEVEL_EVENT_END, "Quake");
    Step();
    QueueDraws({0});
    Step();
    ASSERT_TRUE(Heard(LEVEL_EVENT_END, "Quake"));
    EXPECT_TRUE(Shake->IsShaking());
    EXPECT_EQ(TakenDraws(), 1) << "started in the event step, stepped in the same frame";
    StepUntilStill();
    EXPECT_EQ(Place->Position, Rest);
}

// An empty name never listens, and a name given after start-up does not subscribe.
TEST_F(CameraShakeTest, TheSubscriptionIsDecidedAtStartUpOnly)
{
    LoadCamera();
    EXPECT_EQ(Subscribers(LEVEL_EVENT_END), 1) << "the recorder only";
    Shake->SetCameraShakeId("Quake");
    Queue(LEVEL_EVENT_END, "Quake");
    Queue(LEVEL_EVENT_END, "");
    Step(4);
    EXPECT_FALSE(Shake->IsShaking());
}

// Inactive, the component ignores both kinds of start; one inactive from the scene file also
// never runs its start-up, so "AwakeShake" waits until it is switched on.
TEST_F(CameraShakeTest, AnInactiveShakeIgnoresEveryStart)
{
    LoadCamera("    CameraShakeId = Quake\n");
    Shake->Active = 0;
    Shake->Start(-1.0f);
    Shake->Start(3.0f);
    EXPECT_EQ(Shake->Duration, 0.2f) << "not even the duration is stored";
    Queue(LEVEL_EVENT_END, "Quake");
    Step(4);
    EXPECT_FALSE(Shake->IsShaking());
    EXPECT_EQ(Place->Position, Rest);

    Shake->Active = 1;
    Queue(LEVEL_EVENT_END, "Quake");
    QueueDraws({0, 0});
    Step(3);
    EXPECT_TRUE(Shake->IsShaking());
}

TEST_F(CameraShakeTest, AwakeShakeStartsWhenTheComponentFirstRuns)
{
    LoadCamera("    AwakeShake = 1\n", "0");
    Step(2);
    EXPECT_FALSE(Shake->IsShaking());
    Shake->Active = 1;
    QueueDraws({0});
    Step();
    EXPECT_TRUE(Shake->IsShaking());
    EXPECT_EQ(TakenDraws(), 1);
    StepUntilStill();
    EXPECT_EQ(Place->Position, Rest);
}

// Paused, the shake holds where it is, time left included, and goes on when the game does.
TEST_F(CameraShakeTest, APauseHoldsTheShake)
{
    LoadCamera();
    Shake->Start(-1.0f);
    QueueDraws({3000, 9000});
    Step(3);
    const Vec3 held = Place->Position;
    const float remaining = Shake->Remaining;
    SetGamePaused(true);
    Step(20);
    EXPECT_EQ(Place->Position, held);
    EXPECT_EQ(Shake->Remaining, remaining);
    EXPECT_EQ(TakenDraws(), 2);
    SetGamePaused(false);
    EXPECT_EQ(StepUntilStill(), 6);
    EXPECT_EQ(Place->Position, Rest);
}

// No interval between targets (0 or below) would divide by zero; the object jumps onto each new
// target instead, one per frame. A shake of no length only returns to the rest position.
TEST_F(CameraShakeTest, DegenerateIntervalAndDurationStayFinite)
{
    LoadCamera();
    for (float interval : {0.0f, -0.5f})
    {
        SCOPED_TRACE(interval);
        Shake->Interval = interval;
        Shake->Start(-1.0f);
        for (int i = 0; i < 4; ++i)
        {
            const int taken = TakenDraws();
            QueueDraws({8192});
            Step();
            EXPECT_EQ(TakenDraws(), taken + 1) << "a new target every frame";
            EXPECT_TRUE(std::isfinite(Place->Position.x) && std::isfinite(Place->Position.y));
            EXPECT_FLOAT_EQ(Place->Position.x, Shake->Target.x);
            EXPECT_FLOAT_EQ(Place->Position.y, Shake->Target.y);
        }
        StepUntilStill();
        EXPECT_EQ(Place->Position, Rest);
    }

    Shake->Interval = 0.03f;
    for (float radius : {1.0f, 0.0f})
    {
        Shake->Radius = radius;
        Shake->Start(0.0f);
        EXPECT_TRUE(std::isfinite(Shake->Decay));
        Step();
        EXPECT_FALSE(Shake->IsShaking());
        EXPECT_EQ(Place->Position, Rest);
    }
}

// Removing the component takes its handler off the bus; the event later reaches nothing.
TEST_F(CameraShakeTest, RemovalUnsubscribes)
{
    LoadCamera("    CameraShakeId = Quake\n");
    EXPECT_EQ(Subscribers(LEVEL_EVENT_END), 2);
    FindGameObject("Cam")->RemoveComponent(CameraShake::ClassTypeId);
    Step();
    EXPECT_EQ(Subscribers(LEVEL_EVENT_END), 1);
    Queue(LEVEL_EVENT_END, "Quake");
    Step(3);
    EXPECT_EQ(Place->Position, Rest);
}

} // namespace
