/*
 * Runs LevelMapGenerator inside a small engine scene and checks the maps it leaves behind. Each
 * test writes marker prefabs, loads a generator whose child objects are the tile templates, queues
 * the trigger event and steps frames until the announcement is heard or a set number has passed.
 * Random draws are queued up front, mostly as zeros, so the chain of tiles is repeatable and its
 * cells can be worked out by hand. The results are then read from the root object named Map, whose
 * children are the placed tiles in chain order.
 */
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/levels/mapgen/LevelMapGenerator.h"
#include "game/rules/LevelEvent.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{

// Builds the generator scenes and remembers the prefab path of each template. A template object
// carries its prefab's path as its name, while a copy has the short name of the prefab's root, so
// the two can be counted apart.
class LevelMapGeneratorTest : public qwtest::EnemyFixture
{
protected:
    // A start, a straight and an end along +Y, each a marker prefab of the test's own, unless
    // left out with missing.
    std::string Templates(const std::string& missing = "")
    {
        std::string s;
        const struct
        {
            const char* Name;
            const char* Lines;
        } tiles[] = {
            {"Start", "      EntryPointOne = +Y\n      EntryPointTwo = -Y\n      TileType = START_POINT\n"},
            {"Str", "      EntryPointOne = -Y\n      EntryPointTwo = +Y\n"},
            {"End", "      TileType = END_POINT\n      EntryPointOne = +Y\n      EntryPointTwo = -Y\n"},
        };
        for (const auto& t : tiles)
        {
            // A tile left out still gets its template, but its path leads to a prefab that is
            // never written, so the generator can plan with the tile and fails only when it places
            // it.
            const std::string prefab = t.Name == missing ? PrefabFolderName + "\\Gone" : WriteMarkerPrefab(t.Name);
            Names[t.Name] = prefab;
            // The two-space indent makes each template a child of Gen, so this text must follow
            // directly after the generator's own fields.
            s += "  object " + prefab + "\n    component ArenaTile\n" + t.Lines;
        }
        return s;
    }

    void LoadGenerator(const std::string& fields, const std::string& missing = "")
    {
        // The caller's fields go before the templates, because a field line after an object line
        // would belong to that object.
        LoadReadable("object Gen\n  component LevelMapGenerator\n    LevelMapName = Map\n    GridTileSize = 10\n"
                     "    DefaultHeight = 0.5\n    GeneratedMapEventName = MapDone\n" +
                     fields + Templates(missing));
    }

    // The local positions of the map's tiles under the root, in child order.
    std::vector<Vec3> TilePositions(const GameObject* root) const
    {
        std::vector<Vec3> out;
        for (int32_t child : root->GetTransform()->Children)
            out.push_back(engine->Transforms.GetAt(child)->Position);
        return out;
    }

    // Short tile name to prefab path, filled by Templates; look up a template's live count through
    // it only after loading.
    std::map<std::string, std::string> Names;
};

TEST_F(LevelMapGeneratorTest, LevelBeginBuildsTheChainUnderItsOwnRootAndAnnouncesIt)
{
    // Zero for each random choice makes the outcome fixed. The queue is longer than the test
    // needs.
    QueueDrawSequence(64, [](int) { return 0; });
    LoadGenerator("    IterationLimit = 3\n");
    QueueLevelBegin();
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "MapDone"));
    const std::vector<GameObject*> maps = Named("Map");
    ASSERT_EQ(maps.size(), 1u);
    const std::vector<Vec3> positions = TilePositions(maps[0]);
    ASSERT_EQ(positions.size(), 5u) << "start, three straights, end";
    for (size_t i = 0; i < positions.size(); ++i)
    {
        EXPECT_FLOAT_EQ(positions[i].x, 0.0f);
        EXPECT_FLOAT_EQ(positions[i].y, 0.5f);
        // Grid y becomes world z: the fifth tile, i = 4, lies at z = 40, and the height stays at
        // DefaultHeight.
        EXPECT_FLOAT_EQ(positions[i].z, 10.0f * static_cast<float>(i));
    }
    EXPECT_EQ(CountLive("Str"), 3) << "the copies, named by their prefab's root";
    EXPECT_EQ(CountLive(Names["Str"]), 1) << "the template stays";
    // Further frames must not repeat the announcement or start a second map from the same event.
    Step(5);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "MapDone"), 1);
}

// A chain that runs west and then turns south lies at negative grid cells; every tile lands at
// ((x - minX) * size, height, (y - minY) * size), so the map starts at the origin. The only
// usable start leads west; with nowhere to end along it the chain turns left (south) onto the
// end tile: start (0, 0), straight (-1, 0), corner (-2, 0), end (-2, -1).
TEST_F(LevelMapGeneratorTest, TilesAreShiftedSoTheMapStartsAtTheOriginWhateverWayItRuns)
{
    QueueDrawSequence(64, [](int) { return 0; });
    std::string templates;
    const struct
    {
        const char* Name;
        const char* Lines;
    } tiles[] = {
        {"Start", "      TileType = START_POINT\n      EntryPointOne = -X\n      EntryPointTwo = +X\n"},
        {"West", "      EntryPointOne = +X\n      EntryPointTwo = -X\n"},
        {"TurnSouth", "      EntryPointOne = +X\n      EntryPointTwo = -Y\n"},
        {"EndSouth", "      TileType = END_POINT\n      EntryPointOne = -Y\n      EntryPointTwo = +Y\n"},
        // Only there so that the westward start counts as usable (an end on either side).
        {"EndNorth", "      TileType = END_POINT\n      EntryPointOne = +Y\n      EntryPointTwo = -Y\n"},
    };
    for (const auto& t : tiles)
        templates += "  object " + WriteMarkerPrefab(t.Name) + "\n    component ArenaTile\n" + t.Lines;
    // With IterationLimit = 1 a single straight comes before the corner. The lowest cell is (-2,
    // -1), so the start at (0, 0) lands at ((0 + 2) * 10, 0.5, (0 + 1) * 10) = (20, 0.5, 10).
    LoadReadable("object Gen\n  component LevelMapGenerator\n    LevelMapName = Map\n    GridTileSize = 10\n"
                 "    DefaultHeight = 0.5\n    GeneratedMapEventName = MapDone\n    IterationLimit = 1\n" +
                 templates);
    QueueLevelBegin();
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "MapDone"));
    const std::vector<GameObject*> maps = Named("Map");
    ASSERT_EQ(maps.size(), 1u);
    const struct
    {
        const char* Name;
        Vec3 Position;
    } expected[] = {{"Start", Vec3(20.0f, 0.5f, 10.0f)},
                    {"West", Vec3(10.0f, 0.5f, 10.0f)},
                    {"TurnSouth", Vec3(0.0f, 0.5f, 10.0f)},
                    {"EndSouth", Vec3(0.0f, 0.5f, 0.0f)}};
    // Children are compared by index, so this also fixes the order in which tiles are attached:
    // start first, end last.
    const std::vector<int32_t>& children = maps[0]->GetTransform()->Children;
    ASSERT_EQ(children.size(), std::size(expected));
    for (size_t i = 0; i < children.size(); ++i)
    {
        const Transform* t = engine->Transforms.GetAt(children[i]);
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(t->GetOwner()->GetName(), expected[i].Name);
        EXPECT_FLOAT_EQ(t->Position.x, expected[i].Position.x);
        EXPECT_FLOAT_EQ(t->Position.y, expected[i].Position.y);
        EXPECT_FLOAT_EQ(t->Position.z, expected[i].Position.z);
    }
}

TEST_F(LevelMapGeneratorTest, ClearOnCompleteTakesTheTemplatesButLeavesTheMap)
{
    QueueDrawSequence(64, [](int) { return 0; });
    LoadGenerator("    ClearOnComplete = 1\n");
    QueueLevelBegin();
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "MapDone"));
    // The templates are children of Gen and go with it. The map survives because it hangs under a
    // root of its own.
    EXPECT_EQ(CountLive("Gen"), 0);
    EXPECT_EQ(CountLive(Names["Start"]), 0);
    EXPECT_EQ(CountLive("Start"), 1);
    ASSERT_EQ(Named("Map").size(), 1u);
    // Start, one straight and end: without an IterationLimit in the scene the chain gets a single
    // straight.
    EXPECT_EQ(TilePositions(Named("Map")[0]).size(), 3u);
}

TEST_F(LevelMapGeneratorTest, ANamedTriggerIgnoresOtherEventsAndEachMatchBuildsAnotherMap)
{
    QueueDrawSequence(200, [](int) { return 0; });
    LoadGenerator("    GenerationEventName = Go\n");
    // With GenerationEventName set, the level's begin no longer counts as a trigger, and neither
    // does an end event of another name.
    QueueLevelBegin();
    Queue(LEVEL_EVENT_END, "Other");
    Step(6);
    EXPECT_TRUE(Named("Map").empty());
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "MapDone"));
    // Two matches queued together must not be merged: each gets its own map and its own
    // announcement, and both roots are called Map.
    Queue(LEVEL_EVENT_END, "Go");
    Queue(LEVEL_EVENT_END, "Go");
    Step(6);
    EXPECT_EQ(Named("Map").size(), 2u);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "MapDone"), 2);
}

TEST_F(LevelMapGeneratorTest, ItsOwnAnnouncementUnderTheTriggersNameStartsNoFurtherMap)
{
    QueueDrawSequence(400, [](int) { return 0; });
    // Capturing starts before the load, so the warning is caught whether it is printed while
    // loading or in the first frame.
    BeginCapture();
    LoadReadable("object Gen\n  component LevelMapGenerator\n    LevelMapName = Map\n    GenerationEventName = Go\n"
                 "    GeneratedMapEventName = Go\n" +
                 Templates());
    Step();
    const std::string printed = EndCapture();
    EXPECT_NE(printed.find("LevelMapGenerator: \"Go\" both starts and announces a map"), std::string::npos) << printed;
    Queue(LEVEL_EVENT_END, "Go");
    // Thirty frames leave room for a runaway loop to show: if the generator reacted to its own
    // "Go", more maps would pile up here.
    Step(30);
    EXPECT_EQ(Named("Map").size(), 1u);
    // Skipping its own announcement must not make it deaf: a later "Go" from elsewhere still
    // builds a map.
    Queue(LEVEL_EVENT_END, "Go");
    Step(30);
    EXPECT_EQ(Named("Map").size(), 2u);
}

TEST_F(LevelMapGeneratorTest, AMissingPrefabLeavesAGapAndTheOthersKeepTheirCells)
{
    QueueDrawSequence(64, [](int) { return 0; });
    LoadGenerator("    IterationLimit = 2\n", "Str");
    QueueLevelBegin();
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "MapDone"));
    ASSERT_EQ(Named("Map").size(), 1u);
    const std::vector<Vec3> positions = TilePositions(Named("Map")[0]);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_FLOAT_EQ(positions[0].z, 0.0f);
    // Cells are counted for the planned tiles, not the placed ones: start 0, straights 1 and 2,
    // end 3, so z = 3 * 10.
    EXPECT_FLOAT_EQ(positions[1].z, 30.0f) << "the end after two missing straights";
}

// The announcement comes even when nothing was built, so whoever waits for it is not left hanging.
TEST_F(LevelMapGeneratorTest, NoUsableStartMakesNoMapButStillAnnounces)
{
    LoadReadable("object Gen\n  component LevelMapGenerator\n    LevelMapName = Map\n    GeneratedMapEventName = MapDone\n"
                 "  object Loose\n    component ArenaTile\n");
    QueueLevelBegin();
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "MapDone"));
    EXPECT_TRUE(Named("Map").empty());
    // No draws are queued here, and none may be taken: the missing start is noticed before the
    // first random choice.
    EXPECT_EQ(TakenDraws(), 0);
}

TEST_F(LevelMapGeneratorTest, CountsAreDrawnOnlyFromARealRangeAndNegativesReadAsMinusOne)
{
    // The equal arena counts leave nothing to draw. -5 is cut to -1, and 4294967295, which is 2^32
    // - 1, has the same 32 bits as a signed -1.
    LoadReadable("object Gen\n  component LevelMapGenerator\n    ArenaCountMin = 3\n    ArenaCountMax = 3\n"
                 "    GridCountMin = -5\n    GridCountMax = 9\n    IterationLimit = 4294967295\n");
    Step();
    LevelMapGenerator* gen = Find<LevelMapGenerator>("Gen");
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->GridCountMin, -1);
    EXPECT_EQ(gen->IterationLimit, -1) << "read as unsigned, held as a signed count";
    const auto fields = FieldTexts(gen);
    // Fields are looked up by index, so adding or reordering the component's fields shifts these
    // checks. The count held as -1 is written out in its unsigned form again.
    EXPECT_EQ(fields[4].first, "ArenaCountMin");
    EXPECT_EQ(fields[8].second, "4294967295");
}

} // namespace
