#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/scenarios/areas/AreaClearScenario.h"
#include "game/scenarios/areas/AreaScenario.h"
#include "game/rules/AreaTrackerScenario.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Objects with a collider on a layer, handed to the areas as stay contacts between frames (no
// layer pair is set, so the collision step itself adds none).
const char* const kLayerObjects = R"(object L12
  component Collision3D
    MaskLayer = 12
object L1
  component Collision3D
    MaskLayer = 1
object L5
  component Collision3D
    MaskLayer = 5
)";

class AreaTest : public qwtest::ScenarioHarness
{
protected:
    void Stay(const char* area, const char* other)
    {
        GameObject* object = FindGameObject(area);
        ASSERT_NE(object, nullptr) << area;
        GameObject* o = other ? FindGameObject(other) : nullptr;
        object->SendCollision(2, o ? o->GetCollision3D() : nullptr);
    }
};

TEST_F(AreaTest, TheAreaEndsOnceTheCountHasHeldItsTargetLongEnough)
{
    const struct
    {
        const char* Fields;
        std::vector<std::vector<const char*>> Stays; // before updates 2, 3 ...
        int EndUpdate;
    } cases[] = {
        // An empty area with target 0 ends at its first update.
        {"", {}, 1},
        // Frames with bodies inside pause the sum without clearing it: 0.02 s before, 0.02 after.
        {"    MaskId = 12\n    CompletionDelay = 0.03\n", {{"L12", "L12"}, {"L12", "L12"}, {}, {}}, 5},
        // Both layers count; a collider counts from the second frame of contact.
        {"    MaskId = 12\n    MaskTwoId = 1\n    CompleteCount = 2\n", {{"L12", "L1"}, {"L12", "L1"}}, 3},
        // A contact without a collider and one of another layer count nothing.
        {"    MaskId = 12\n    CompleteCount = 1\n", {{nullptr, "L12", "L5"}, {nullptr, "L12", "L5"}}, 3},
    };
    std::string scene = kLayerObjects;
    for (size_t i = 0; i < std::size(cases); ++i)
        scene += "object A" + std::to_string(i) + "\n  component Collision3D\n    MaskLayer = 4\n" +
                 "  component AreaScenario\n    IsTriggered = 1\n    ScenarioStringId = A" + std::to_string(i) + "\n" +
                 cases[i].Fields;
    LoadReadable(scene);
    Step();
    for (size_t k = 0; k < 4; ++k)
    {
        for (size_t i = 0; i < std::size(cases); ++i)
            if (k < cases[i].Stays.size())
                for (const char* other : cases[i].Stays[k])
                    Stay(("A" + std::to_string(i)).c_str(), other);
        Step();
    }
    Step(3);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::string name = "A" + std::to_string(i);
        EXPECT_EQ(FrameOf(LEVEL_EVENT_END, name), cases[i].EndUpdate + 2);
        EXPECT_EQ(CountOf(LEVEL_EVENT_END, name), 1);
        EXPECT_FALSE(Heard(LEVEL_EVENT_START, name)); // triggered in the scene
        EXPECT_FALSE(Find<AreaScenario>(name.c_str())->Active);
    }
}

TEST_F(AreaTest, AnAreaWithoutAColliderSaysSoOnceAndATriggerStartsIt)
{
    BeginCapture();
    LoadReadable("object Bare\n  component AreaScenario\n    ScenarioTriggerId = Go\n    ScenarioStringId = Bare\n");
    Step(3);
    const std::string printed = EndCapture();
    EXPECT_EQ(printed, "AreaScenario on Bare: no Collision3D on its object; nothing is counted\n");
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Bare"));
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_START, "Bare"), FrameOf(LEVEL_EVENT_END, "Go") + 1);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "Bare"), FrameOf(LEVEL_EVENT_END, "Go") + 2);
}

class TrackerTest : public AreaTest
{
protected:
    // Holds each count for some frames, with distinct objects O0.. inside.
    void Hold(const char* tracker, int count, int frames)
    {
        for (int f = 0; f < frames; ++f)
        {
            for (int i = 0; i < count; ++i)
                Stay(tracker, ("O" + std::to_string(i)).c_str());
            Step();
        }
    }
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> out;
        for (const qwtest::LevelEventRecord& r : Log)
            if (r.Code == LEVEL_EVENT_UPDATE)
                out.push_back(r.Name);
        return out;
    }
    static std::string Objects(int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += "object O" + std::to_string(i) + "\n  component Collision3D\n    MaskLayer = 12\n";
        return out;
    }
};

TEST_F(TrackerTest, ACountIsReportedWhenItSettlesInANewBand)
{
    LoadReadable(Objects(4) + R"(object T
  component Collision3D
    MaskLayer = 4
  component AreaTrackerScenario
    IsTriggered = 1
    ScenarioStringId = Track
    ScenarioEndId = Stop
    MaskId = 12
    TrackCount = 2
    EventDelay = 0.03
    LessThanEventName = Less
    EqualToEventName = Equal
    GreaterThanEventName = More
)");
    Step();
    // 1 stays in the first band (Less), 4 in the band of 3; 2 is reported again after 3.
    for (int count : {1, 2, 3, 4, 2})
        Hold("T", count, 6);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Equal", "More", "Equal"}));
    auto* tracker = Find<AreaTrackerScenario>("T");
    EXPECT_EQ(tracker->GetTrackedCount(), 2u);

    // A count changing every frame never holds, so nothing more is reported.
    for (int f = 0; f < 12; ++f)
        Hold("T", f % 2 ? 4 : 0, 1);
    EXPECT_EQ(Reports().size(), 3u);

    // Ended, the list keeps the last completed frame; past its end the handle is empty.
    Hold("T", 3, 2);
    Queue(LEVEL_EVENT_END, "Stop");
    Hold("T", 3, 4);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Track"));
    EXPECT_FALSE(tracker->Active);
    ASSERT_EQ(tracker->GetTrackedCount(), 3u);
    EXPECT_EQ(tracker->GetTrackedObject(0).Get(), FindGameObject("O0"));
    EXPECT_TRUE(tracker->GetTrackedObject(3).IsEmpty());
    EXPECT_EQ(tracker->GetTrackedObject(3).Generation, 0xFFFF);
}

TEST_F(TrackerTest, WithTrackCountZeroAnEmptyVolumeIsToldOnlyAfterARiseAndFall)
{
    LoadReadable(Objects(1) + R"(object T
  component Collision3D
    MaskLayer = 4
  component AreaTrackerScenario
    IsTriggered = 1
    MaskId = 12
    EqualToEventName = Empty
    GreaterThanEventName = Taken
)");
    Step();
    Hold("T", 0, 5);
    EXPECT_TRUE(Reports().empty());
    Hold("T", 1, 5);
    Hold("T", 0, 5);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Taken", "Empty"}));
}

// A tracker holding A twice and the children B and C of one root R, as its last frame found them.
class ClearTest : public AreaTest
{
protected:
    void LoadClearScene(const std::string& clearFields)
    {
        LoadReadable(R"(object A
  position 1 0 2
  component Collision3D
    MaskLayer = 12
object R
  position 10 0 0
  object B
    position 0 0 5
    component Collision3D
      MaskLayer = 12
  object C
    position 0 0 -5
    component Collision3D
      MaskLayer = 12
object Zone
  component Collision3D
    MaskLayer = 4
  component AreaTrackerScenario
    IsTriggered = 1
    ScenarioEndId = Freeze
    MaskId = 12
  component AreaClearScenario
    ScenarioTriggerId = Clear
    ScenarioStringId = Cleared
)" + clearFields);
        Step();
        // The tracker is ended while the four entries stand, so its list keeps them.
        auto* tracker = Find<AreaTrackerScenario>("Zone");
        Queue(LEVEL_EVENT_END, "Freeze");
        for (int i = 0; i < 5 && tracker->Active; ++i)
        {
            for (const char* other : {"A", "A", "B", "C"})
                Stay("Zone", other);
            Step();
        }
        ASSERT_FALSE(tracker->Active);
        ASSERT_EQ(tracker->GetTrackedCount(), 4u);
        Queue(LEVEL_EVENT_END, "Clear");
    }
};

TEST_F(ClearTest, ReplacementsStandWhereTheTrackedObjectsStoodAndEachRootGoesOnce)
{
    LoadClearScene("    PrefabReplacement = PivotEmpty\n");
    const int before = CountLive("PivotEmpty");
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_START, "Cleared", 5));
    std::vector<Vec3> placed;
    for (GameObject* object : Named("PivotEmpty"))
        placed.push_back(object->GetTransform()->Position);
    ASSERT_EQ(static_cast<int>(placed.size()), before + 4);
    const Vec3 expected[] = {{1, 0, 2}, {1, 0, 2}, {10, 0, 5}, {10, 0, -5}};
    for (size_t i = 0; i < 4; ++i)
    {
        const Vec3& p = placed[placed.size() - 4 + i];
        EXPECT_FLOAT_EQ(p.x, expected[i].x);
        EXPECT_FLOAT_EQ(p.z, expected[i].z);
    }
    Step(2);
    EXPECT_EQ(CountLive("A"), 0);
    EXPECT_EQ(CountLive("R"), 0);
    EXPECT_EQ(CountLive("B"), 0);
    EXPECT_EQ(Find<AreaTrackerScenario>("Zone")->GetTrackedCount(), 0u);
    // Start and end come together; the clear keeps its Active flag.
    EXPECT_EQ(FrameOf(LEVEL_EVENT_START, "Cleared"), FrameOf(LEVEL_EVENT_END, "Cleared"));
    EXPECT_TRUE(Find<AreaClearScenario>("Zone")->Active);
    EXPECT_TRUE(Find<AreaClearScenario>("Zone")->IsTriggered);
}

TEST_F(ClearTest, AMissingReplacementPlacesNothingButStillDestroys)
{
    LoadClearScene("    PrefabReplacement = NoSuchReplacement\n");
    Step(3);
    EXPECT_EQ(CountLive("A"), 0);
    EXPECT_EQ(CountLive("R"), 0);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Cleared"));
}

TEST_F(AreaTest, AClearWithoutATrackerOnlyRaisesItsStartAndEnd)
{
    LoadReadable(std::string(kLayerObjects) +
                 "object Lone\n  component AreaClearScenario\n    ScenarioStringId = Lone\n  component TestLevelBegin\n");
    Step(4);
    ASSERT_GT(FrameOf(LEVEL_BEGIN, "-"), 0);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_START, "Lone"), FrameOf(LEVEL_BEGIN, "-") + 1);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "Lone"), FrameOf(LEVEL_BEGIN, "-") + 1);
    EXPECT_EQ(CountLive("L12"), 1);
}

} // namespace
