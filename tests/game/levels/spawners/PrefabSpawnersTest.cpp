/*
 * Exercises spawners that copy a prefab onto random points of a disc or onto their own child
 * objects. The disc tests load an instantiator, set Triggered or let a volume do so, then step
 * frames while checking copies, timers and the start and end events in the log. Frame length is
 * fixed at 0.025 seconds, which the interval tests rely on to tell in which frame a copy appears.
 * The child spawner tests count or script the random draws, because the number and order of draws
 * is part of what they check.
 */
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/levels/spawners/PrefabInstantiator.h"
#include "game/levels/spawners/RandomSpawnInChild.h"
#include "game/rules/LevelEvent.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

class PrefabSpawnersTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp runs, so the engine is built with this step. The expected
        // timer values and frame counts below follow from it.
        StepSeconds = 0.025;
        EnemyFixture::SetUp();
    }

    PrefabInstantiator* LoadInstantiator(const std::string& fields)
    {
        const std::string prefab = WriteMarkerPrefab("Copy");
        LoadReadable("object Spawner\n  position 10 0 -5\n  component PrefabInstantiator\n    ScenarioStringId = Wave\n"
                     "    TargetPrefab = " +
                     prefab + "\n" + fields);
        // One frame lets the component start; nothing spawns yet, since no trigger has been given.
        Step();
        return Find<PrefabInstantiator>("Spawner");
    }

    std::vector<Vec3> Copies() const
    {
        std::vector<Vec3> out;
        for (GameObject* o : Named("Copy"))
            out.push_back(o->GetTransform()->Position);
        return out;
    }
};

// A draw pattern that spreads points over the disc.
int Spread(int i)
{
    // The multiplier is odd and so shares no factor with 32768: no value repeats within 32768
    // draws, and all stay in 0 to 32767. Draw 0 gives 1237, draw 1 gives 9156.
    return (i * 7919 + 1237) % 32768;
}

TEST_F(PrefabSpawnersTest, IntervalModePlacesOneCopyAFrameAndKeepsTheTimersExcess)
{
    QueueDrawSequence(400, Spread);
    // The interval is shorter than a frame, so time alone would allow two copies in the first
    // frame. The test demands one per frame.
    PrefabInstantiator* spawner = LoadInstantiator("    IntervalDelay = 0.01\n    SpawnQtyMin = 3\n    SpawnQtyMax = 3\n");
    ASSERT_NE(spawner, nullptr);
    Step(3);
    EXPECT_TRUE(Copies().empty()) << "nothing without a trigger";
    spawner->Triggered = true;
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i)
    {
        Step();
        counts.push_back(Copies().size());
        if (i == 0)
        {
            // The first frame adds 0.025 and the copy costs 0.01, which leaves 0.015. Resetting
            // the timer to zero would lose that excess.
            EXPECT_NEAR(spawner->IntervalTimer, 0.015f, 1e-5f);
        }
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 3}));
    Step(3);
    // The start must be logged, and the end in a later frame, because the copies are spread over
    // several frames.
    const int start = FrameOf(LEVEL_EVENT_START, "Wave"), end = FrameOf(LEVEL_EVENT_END, "Wave");
    ASSERT_GE(start, 0);
    EXPECT_GT(end, start) << LogText();
    for (const Vec3& p : Copies())
    {
        // The spawner stands at y = 0, so the height does not come from its position.
        EXPECT_FLOAT_EQ(p.y, 2.0f) << "the spawn height, a world value";
        EXPECT_LE(std::hypot(p.x - 10.0f, p.z + 5.0f), 20.0f + 1e-3f);
    }
}

TEST_F(PrefabSpawnersTest, ATriggerVolumeSwitchesItsInstantiatorOnAndStartsIt)
{
    QueueDrawSequence(400, Spread);
    const std::string prefab = WriteMarkerPrefab("Copy");
    // The instantiator is an inactive child of the volume. Entering has to both activate it and
    // trigger it; one alone would give no copies.
    LoadReadable("object Volume\n  position 0 1 30\n  component Collision3D\n    Type = 2\n    Dimensions = 3 3 3\n"
                 "    MaskLayer = 6\n  component SpawnTrigger\n  object Spawner\n    component PrefabInstantiator\n"
                 "      Active = 0\n      ScenarioStringId = Wave\n      IntervalDelay = -1\n      SpawnQtyMin = 2\n"
                 "      SpawnQtyMax = 2\n      TargetPrefab = " +
                 prefab + "\n");
    EXPECT_TRUE(Copies().empty()) << "at load";
    Step(1);
    EXPECT_TRUE(Copies().empty()) << "after a frame";
    // The tank first appears 30 units away, which shows that its mere presence in the scene starts
    // nothing.
    LoadTankStandIn("0 0 0");
    Step(2);
    EXPECT_TRUE(Copies().empty());
    TransformOf("TankPlayer")->SetPosition({0, 1, 30});
    Step(3);
    EXPECT_EQ(Copies().size(), 2u);
    Step(3);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Wave")) << LogText();
}

TEST_F(PrefabSpawnersTest, AllAtOnceStartsAndEndsInOneFrame)
{
    QueueDrawSequence(400, Spread);
    PrefabInstantiator* spawner = LoadInstantiator("    IntervalDelay = -1\n    SpawnQtyMin = 3\n    SpawnQtyMax = 3\n"
                                                   "    DestroyWhenDone = 1\n");
    ASSERT_NE(spawner, nullptr);
    spawner->Triggered = true;
    Step();
    EXPECT_EQ(Copies().size(), 3u);
    // The copies are not children of the spawner, so they outlive it.
    EXPECT_EQ(CountLive("Spawner"), 0) << "destroyed when done";
    // The events still have to arrive although their sender is gone by now.
    Step(3);
    ASSERT_EQ(Log.size(), 2u) << LogText();
    EXPECT_EQ(Log[0].Code, LEVEL_EVENT_START);
    EXPECT_EQ(Log[1].Code, LEVEL_EVENT_END);
    EXPECT_EQ(Log[0].Frame, Log[1].Frame);
}

TEST_F(PrefabSpawnersTest, PointsKeepTheirDistanceAndACrowdedDiscStillFinishes)
{
    struct Case
    {
        const char* Fields;
        size_t Copies;
        bool Spaced;
    };
    // In the second case no two points in a disc of radius 1 can be 5 apart, since its diameter is
    // only 2. The search for a free point must therefore give up at some stage and place the copy
    // anyway.
    const Case cases[] = {
        {"    IntervalDelay = -1\n    SpawnQtyMin = 12\n    SpawnQtyMax = 12\n", 12, true},
        {"    IntervalDelay = -1\n    SpawnQtyMin = 6\n    SpawnQtyMax = 6\n    SpawnRadius = 1\n    DistanceOffset = 5\n", 6,
         false},
    };
    for (const Case& c : cases)
    {
        // Rejected points cost draws as well, so the queue is far longer than the number of copies
        // suggests.
        QueueDrawSequence(6000, Spread);
        PrefabInstantiator* spawner = LoadInstantiator(c.Fields);
        ASSERT_NE(spawner, nullptr);
        spawner->Triggered = true;
        Step();
        const std::vector<Vec3> copies = Copies();
        ASSERT_EQ(copies.size(), c.Copies);
        // The pair check is skipped for the crowded disc, where keeping the distance is
        // impossible.
        for (size_t i = 0; c.Spaced && i < copies.size(); ++i)
            for (size_t j = i + 1; j < copies.size(); ++j)
            {
                EXPECT_GT(std::hypot(copies[i].x - copies[j].x, copies[i].z - copies[j].z), 2.5f);
            }
        for (GameObject* o : Named("Copy"))
            o->Destroy();
        for (GameObject* o : Named("Spawner"))
            o->Destroy();
        Step();
    }
}

TEST_F(PrefabSpawnersTest, EmptyAndInvertedQuantitiesEndCleanly)
{
    struct Case
    {
        const char* Fields;
        size_t Copies;
    };
    // An empty range gives 0 copies, an inverted one uses its minimum of 3, and a negative one
    // counts as none. Each must still finish and send its end event once.
    const Case cases[] = {
        {"    IntervalDelay = 0.01\n    SpawnQtyMin = 0\n    SpawnQtyMax = 0\n", 0},
        {"    IntervalDelay = 0.01\n    SpawnQtyMin = 3\n    SpawnQtyMax = 1\n", 3},
        {"    IntervalDelay = -1\n    SpawnQtyMin = -4\n    SpawnQtyMax = -2\n", 0},
    };
    for (const Case& c : cases)
    {
        QueueDrawSequence(400, Spread);
        PrefabInstantiator* spawner = LoadInstantiator(c.Fields);
        ASSERT_NE(spawner, nullptr);
        spawner->Triggered = true;
        // Three copies at one per frame fit well within eight frames, with time over for the end
        // event.
        Step(8);
        EXPECT_EQ(Copies().size(), c.Copies) << c.Fields;
        EXPECT_FALSE(spawner->Spawning) << c.Fields;
        EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Wave"), 1) << c.Fields;
        for (GameObject* o : Named("Copy"))
            o->Destroy();
        for (GameObject* o : Named("Spawner"))
            o->Destroy();
        Step();
        // The log is shared by all cases, and without this the second case would count two end
        // events.
        Log.clear();
    }
}

TEST_F(PrefabSpawnersTest, ChildSpawnerPlacesOneToSpawnPerIntervalAtTheDrawnChildren)
{
    const std::string prefab = WriteMarkerPrefab("Copy");
    // With frames of 0.025 seconds the interval of 0.05 is full at the second one. PadA is child 0
    // and PadB child 1.
    LoadReadable("object Pads\n  component RandomSpawnInChild\n    SpawnObj = " + prefab +
                 "\n    Interval = 0.05\n    SpawnPerInterval = 3\n"
                 "  object PadA\n    position 5 0 0\n  object PadB\n    position 0 0 7\n");
    // Init, then the batch timer runs out at the second frame: r = 2 gives 3 copies, on B, A, B.
    QueueDraws({2, 1, 0, 1});
    BeginCapture();
    Step(2);
    const std::string printed = EndCapture();
    // Each line holds the drawn child and the copies still to place, counting down from 3.
    EXPECT_EQ(printed, "1 3\n0 2\n1 1\n");
    std::vector<Vec3> copies = Copies();
    ASSERT_EQ(copies.size(), 3u);
    int onA = 0, onB = 0;
    for (const Vec3& p : copies)
    {
        // Exact comparison is fine here: the pads' parent is at the origin and a copy takes its
        // pad's position without any arithmetic that rounds.
        onA += p.x == 5.0f && p.z == 0.0f;
        onB += p.x == 0.0f && p.z == 7.0f;
    }
    EXPECT_EQ(onA, 1);
    EXPECT_EQ(onB, 2);
}

TEST_F(PrefabSpawnersTest, ChildSpawnerWithoutChildrenStillDrawsAndAZeroBatchCountsAsOne)
{
    const std::string prefab = WriteMarkerPrefab("Copy");
    // Interval 0 makes a batch due in each frame. Bare has no child to spawn on and Pads has a
    // batch size of 0, which must not end up as a modulo by zero.
    LoadReadable("object Bare\n  component RandomSpawnInChild\n    SpawnObj = " + prefab +
                 "\n    Interval = 0\n"
                 "object Pads\n  component RandomSpawnInChild\n    SpawnObj = " +
                 prefab +
                 "\n    Interval = 0\n    SpawnPerInterval = 0\n  object PadA\n    position 1 0 0\n");
    // A constant 5 is larger than the number of children, so it has to be reduced: 5 mod 1 = 0
    // picks PadA.
    QueueDrawSequence(40, [](int) { return 5; });
    BeginCapture();
    Step(1);
    Step(1);
    EndCapture();
    // Each frame: Bare draws once; Pads draws the count and one child.
    EXPECT_EQ(TakenDraws(), 2 * 3);
    // One copy per frame from Pads and none from Bare, whose draw is taken but leads to nothing.
    EXPECT_EQ(Copies().size(), 2u);
}

} // namespace
