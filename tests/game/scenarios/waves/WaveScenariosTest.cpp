/*
 * Plays enemy waves and hotspot spawns in small scenes written as readable text, then checks what
 * was placed, where, and on which frame the level events came. The fixture compiles two marker
 * prefabs into a folder of the running test, and the tests name them in the scenario fields.
 * Random draws are queued before the scene is loaded, because the scenarios take them in a fixed
 * order as the frames are stepped. Tests that loop over cases unload the scene and clear the event
 * log first, so that one case cannot answer for the next.
 */
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/scenarios/areas/AreaScenario.h"
#include "game/scenarios/waves/EnemyWaveScenario.h"
#include "game/scenarios/waves/HotspotSpawnScenario.h"
#include "tests/support/ScenarioHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace
{

class WaveTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        // Two marker prefabs of the test's own: one at its origin, one standing 1 up.
        Folder = std::string("wavetest_") + testing::UnitTest::GetInstance()->current_test_info()->name();
        // The folder carries the test's name, so one test cannot pick up or overwrite the prefabs
        // of another.
        std::filesystem::create_directories("Assets/Prefabs/" + Folder);
        Write("Grunt", "object Grunt\n");
        Write("Tall", "object Tall\n  position 0 1 0\n");
    }
    // A compile error is a fatal failure, which returns from this helper only. As it is raised
    // during SetUp, the test body is then not run.
    void Write(const std::string& name, const std::string& readable)
    {
        const scenesource::Result compiled = scenesource::Compile(readable, name);
        ASSERT_TRUE(compiled.Ok) << compiled.Error;
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before a scene asks for it.
        std::ofstream("Assets/Prefabs/" + Folder + "/" + name + ".pf", std::ios::binary) << compiled.Text;
    }
    // Gives the name as the scene fields take it: folder and prefab joined by a backslash, without
    // the Assets/Prefabs root or the .pf ending that Write adds.
    std::string Prefab(const char* name) const { return Folder + "\\" + name; }

    // A wave on LEVEL_BEGIN at (0, 0, 20), children as given, the fields after them.
    void LoadWave(const std::string& fields, const std::string& children = "  object Hotspot\n    position -6 0 0\n")
    {
        // The fields carry on the component's block, so they need an indent of four spaces and a
        // closing newline; the children follow at two spaces as objects under Wave.
        LoadReadable("object Begin\n  component TestLevelBegin\nobject Wave\n  position 0 0 20\n"
                     "  component EnemyWaveScenario\n    ScenarioStringId = W\n" +
                     fields + children);
    }
    // Reads Position without going through a parent, so it suits root objects only. A parented
    // enemy is read with GetWorldPosition instead.
    Vec3 WorldOf(GameObject* object) const { return object->GetTransform()->Position; }

    std::string Folder;
};

TEST_F(WaveTest, TheDrawsGiveTheSizeDelayAndPlaceInTheirOrder)
{
    const struct
    {
        const char* Fields;
        // Taken in this order: the size if its range is open, the delay if its range is open, then
        // a slot and a hotspot for each enemy. So the first case queues 1 + 5 x 2 = 11 draws and
        // the second 4 x 2 = 8.
        std::initializer_list<int> Draws;
        int Size;
        float Delay;
    } cases[] = {
        // 2 + 7 % 4 = 5; then per enemy slot and hotspot.
        {"    MinSpawn = 2\n    MaxSpawn = 5\n", {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 5, 0.0f},
        // A minimum above the maximum: no size draw.
        {"    MinSpawn = 4\n    MaxSpawn = 2\n", {0, 0, 0, 0, 0, 0, 0, 0}, 4, 0.0f},
        // Equal delays: no delay draw; 1 + 2500 / 10000 x 2 = 1.5 with a wider range.
        {"    MinSpawnDelay = 1.5\n    MaxSpawnDelay = 1.5\n", {}, 1, 1.5f},
        {"    MinSpawnDelay = 1\n    MaxSpawnDelay = 3\n", {2500}, 1, 1.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Fields);
        Engine::Instance()->Objects.UnloadScene();
        Log.clear();
        QueueDraws(c.Draws);
        LoadWave("    EnemyTypeOne = " + Prefab("Grunt") + "\n" + c.Fields);
        Step(4);
        auto* wave = Find<EnemyWaveScenario>("Wave");
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->CurrentSpawnCount, c.Size);
        EXPECT_FLOAT_EQ(wave->CurrentSpawnDelay, c.Delay);
        // With a delay of 1.5 s no enemy is due after four frames of 0.02 s, so only the undelayed
        // waves can be counted here.
        if (c.Delay == 0.0f)
        {
            EXPECT_EQ(CountLive("Grunt"), c.Size);
        }
    }
}

TEST_F(WaveTest, ADelayedWavePlacesOnePerFrameAndCarriesTheOvershoot)
{
    // A slot and a hotspot for each of three enemies. Equal minimum and maximum sizes take no
    // draw.
    QueueDraws({0, 0, 0, 0, 0, 0});
    LoadWave("    EnemyTypeOne = " + Prefab("Grunt") +
             "\n    MinSpawn = 3\n    MaxSpawn = 3\n    MinSpawnDelay = 0.015\n    WaveCompleteId = Clear\n");
    auto* wave = Find<EnemyWaveScenario>("Wave");
    // Stops on the frame that places the first enemy. The bound lets a wave that never starts fail
    // the check below instead of looping forever.
    for (int i = 0; i < 5 && wave->CurrentSpawnCounter == 0; ++i)
        Step();
    // Frames of 0.02 s against a delay of 0.015: the trigger's own frame places the first and
    // leaves 0.005, the next 0.01, the next places the last.
    EXPECT_EQ(wave->CurrentSpawnCounter, 1);
    // The timer proves the carry, not the count: were it reset to 0 at each placement, frames of
    // 0.02 s would still place one enemy each.
    EXPECT_NEAR(wave->CurrentSpawnDelayTimer, 0.005f, 1e-6f);
    Step();
    EXPECT_EQ(wave->CurrentSpawnCounter, 2);
    EXPECT_NEAR(wave->CurrentSpawnDelayTimer, 0.01f, 1e-6f);
    Step();
    EXPECT_EQ(wave->CurrentSpawnCounter, 3);
    // 0.01 + 0.02 - 0.015 leaves a whole delay on the timer, but the wave is full and nothing more
    // is placed.
    EXPECT_FLOAT_EQ(wave->CurrentSpawnDelayTimer, 0.015f);
    // Placed: the wave now hears its completion name and ends on it.
    Queue(LEVEL_EVENT_END, "Clear");
    Step(3);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "W"));
    EXPECT_FALSE(wave->Active);
}

TEST_F(WaveTest, HotspotsAreTheNamedDirectChildrenAndEnemiesStandOnThemWithTheirPrefabOffset)
{
    // Hotspots: the first and third child; the grandchild of that name is not one.
    QueueDraws({1, 0, 0, 1, 1, 3});
    LoadWave("    EnemyTypeOne = " + Prefab("Grunt") + "\n    EnemyTypeTwo = " + Prefab("Tall") +
                 "\n    HotSpotName = Hotspot\n    MinSpawn = 3\n    MaxSpawn = 3\n",
             "  object Hotspot\n    position -6 0 0\n    object Hotspot\n      position 0 0 50\n"
             "  object Other\n    position 0 0 7\n  object Hotspot\n    position 6 0 0\n");
    Step(4);
    // Other fails by its name and the nested Hotspot by its depth, which leaves the two at x -6
    // and 6.
    EXPECT_EQ(Find<EnemyWaveScenario>("Wave")->Hotspots.size(), 2u);
    // Slot draws 1, 0, 1 and hotspot draws 0, 1, 3 (3 % 2 = 1).
    ASSERT_EQ(CountLive("Tall"), 2);
    ASSERT_EQ(CountLive("Grunt"), 1);
    // The wave at (0, 0, 20) plus the hotspot at (6, 0, 0). A z of 27 would mean Other was used,
    // and 70 the grandchild.
    const Vec3 grunt = WorldOf(Named("Grunt")[0]);
    EXPECT_FLOAT_EQ(grunt.x, 6.0f);
    EXPECT_FLOAT_EQ(grunt.z, 20.0f);
    // The two are told apart by their order: the first placed stands at x -6, the last at x 6. The
    // height of 1 is the prefab's own position added to the hotspot's.
    const Vec3 tall0 = WorldOf(Named("Tall")[0]);
    const Vec3 tall1 = WorldOf(Named("Tall")[1]);
    EXPECT_FLOAT_EQ(tall0.x, -6.0f);
    EXPECT_FLOAT_EQ(tall0.y, 1.0f);
    EXPECT_FLOAT_EQ(tall1.x, 6.0f);
    // Placed enemies are roots, not children of the wave or its hotspot.
    EXPECT_EQ(Named("Tall")[0]->GetTransform()->GetParent(), nullptr);
}

TEST_F(WaveTest, AFilledSlotAfterAGapIsStillDrawn)
{
    QueueDraws({0, 0});
    // Slots one and two stay empty and the draw of 0 must still find the third, so the draw counts
    // filled slots and not slot numbers.
    LoadWave("    EnemyTypeThree = " + Prefab("Tall") + "\n");
    Step(4);
    EXPECT_EQ(CountLive("Tall"), 1);
}

TEST_F(WaveTest, ThePlacedWaveArmsItsAreaWhichEndsIt)
{
    QueueDraws({0, 0});
    LoadReadable("object Begin\n  component TestLevelBegin\nobject Wave\n  component EnemyWaveScenario\n"
                 "    EnemyTypeOne = " +
                 Prefab("Grunt") +
                 "\n    AreaScenarioName = Arena\n    WaveCompleteId = Cleared\n    ScenarioStringId = W\n"
                 "  object Hotspot\nobject Arena\n  component Collision3D\n    MaskLayer = 4\n"
                 "  component AreaScenario\n    Active = 0\n    IsTriggered = 1\n    MaskId = 12\n"
                 "    ScenarioStringId = Cleared\n");
    // The area is already triggered but inactive, so only the wave can set it going. Its
    // ScenarioStringId is the wave's WaveCompleteId, which is how its end reaches the wave.
    auto* area = Find<AreaScenario>("Arena");
    Step(2);
    EXPECT_FALSE(area->Started); // kept asleep until the wave is placed
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "W", 10));
    EXPECT_TRUE(area->Started);
    // The area's end goes out on one frame and the wave answers with its own end on the next.
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "W"), FrameOf(LEVEL_EVENT_END, "Cleared") + 1);
}

TEST_F(WaveTest, AWaveCompletedInItsTriggerEndsOnThatSameEvent)
{
    // No slot: nothing is placed and the wave is complete at once; its trigger is its completion.
    LoadReadable("object Wave\n  component EnemyWaveScenario\n    ScenarioTriggerId = Go\n"
                 "    ScenarioStringId = W\n    WaveCompleteId = Go\n");
    Step();
    // Sent once only, so a wave that waited for a second Go after starting would never end.
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_START, "W"), FrameOf(LEVEL_EVENT_END, "W"));
}

TEST_F(WaveTest, BadWavesSayWhatIsWrongOnceAndNeverHang)
{
    const struct
    {
        std::string Fields;
        std::string Children;
        // Without a hotspot only the slot is drawn, so the wave of two in the second case queues
        // two draws and not four.
        std::initializer_list<int> Draws;
        const char* Printed;
        // True only where no enemy can be made. The other two waves are put right and carry on,
        // and the 1 s delay of the oversized one keeps it from placing anything in four frames.
        bool EndsAtOnce;
    } cases[] = {
        {"    EnemyTypeOne = NoSuchEnemy\n", "", {},
         "EnemyWaveScenario on Wave: enemy prefab NoSuchEnemy cannot be loaded; the wave ends\n", true},
        {"    EnemyTypeOne = " + Prefab("Grunt") + "\n    MinSpawn = 2\n    MaxSpawn = 2\n", "", {0, 0},
         "EnemyWaveScenario on Wave: no hotspot among its children; enemies are placed at its own position\n",
         false},
        {"    EnemyTypeOne = " + Prefab("Grunt") + "\n    CurrentSpawnCount = 100000\n    MinSpawnDelay = 1\n"
         "    CurrentSpawnDelay = 1\n",
         "  object Hotspot\n", {},
         "EnemyWaveScenario on Wave: a wave of 100000 is cut to 256\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Fields);
        // Unloading at the top of the loop leaves the last case's scene up for the check after it.
        Engine::Instance()->Objects.UnloadScene();
        Log.clear();
        QueueDraws(c.Draws);
        // Capture starts before the load, so a message printed while loading counts too.
        BeginCapture();
        LoadWave(c.Fields, c.Children);
        Step(4);
        const std::string printed = EndCapture();
        EXPECT_NE(printed.find(c.Printed), std::string::npos) << printed;
        // First and last match coincide only when the text occurs once. They also coincide when it
        // is missing, which the check above rules out.
        EXPECT_EQ(printed.find(c.Printed), printed.rfind(c.Printed)) << "said twice";
        EXPECT_EQ(Heard(LEVEL_EVENT_END, "W"), c.EndsAtOnce);
    }
    // The last wave keeps the cut size.
    EXPECT_EQ(Find<EnemyWaveScenario>("Wave")->CurrentSpawnCount, 256);
}

TEST_F(WaveTest, AHotspotSpawnPlacesOneEnemyAtItsPositionAndEnds)
{
    // The draws are all alike, so it does not matter which of the two objects draws first; with
    // one slot filled, any value picks it.
    QueueDraws({2500, 2500, 2500});
    LoadReadable("object Begin\n  component TestLevelBegin\n"
                 "object Root\n  position 3 0 4\n  component HotspotSpawnScenario\n    MinSpawnDelay = 0.1\n"
                 "    MaxSpawnDelay = 0.5\n    EnemyTypeOne = " +
                 Prefab("Tall") +
                 "\n    ScenarioStringId = H1\n"
                 "object Local\n  position 3 0 4\n  component HotspotSpawnScenario\n    SpawnLocally = 1\n"
                 "    EnemyTypeOne = " +
                 Prefab("Grunt") + "\n    ScenarioStringId = H2\n");
    // A delay of 0.2 s is ten frames of 0.02 s, so twenty leave room for the start.
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "H1", 20));
    // 0.1 + 0.25 x 0.4 = 0.2 s after the start.
    EXPECT_FLOAT_EQ(Find<HotspotSpawnScenario>("Root")->CurrentSpawnDelay, 0.2f);
    ASSERT_EQ(CountLive("Tall"), 1);
    const Vec3 tall = WorldOf(Named("Tall")[0]);
    EXPECT_FLOAT_EQ(tall.x, 3.0f);
    EXPECT_FLOAT_EQ(tall.y, 1.0f);
    EXPECT_FLOAT_EQ(tall.z, 4.0f);
    // Spawned locally the enemy is a child at its prefab position, so it stands on the spot.
    ASSERT_EQ(CountLive("Grunt"), 1);
    Transform* grunt = Named("Grunt")[0]->GetTransform();
    EXPECT_EQ(grunt->GetParent(), TransformOf("Local"));
    // Grunt's prefab position is 0, so under Local it stands at (3, 0, 4). Adding the spot once
    // more would give x 6.
    EXPECT_FLOAT_EQ(grunt->GetWorldPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(grunt->GetWorldPosition().z, 4.0f);
    EXPECT_FALSE(Find<HotspotSpawnScenario>("Local")->Active);
}

TEST_F(WaveTest, AHotspotSpawnWithoutAnEnemySaysSoAndEnds)
{
    BeginCapture();
    // Already triggered, so the scene needs no object to send the level's begin event.
    LoadReadable("object Empty\n  component HotspotSpawnScenario\n    IsTriggered = 1\n    ScenarioStringId = H\n");
    Step(3);
    // The whole output is compared, so a repeated or additional message fails as well.
    EXPECT_EQ(EndCapture(), "HotspotSpawnScenario on Empty: no enemy slot is filled; nothing is spawned\n");
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "H"));
}

} // namespace
