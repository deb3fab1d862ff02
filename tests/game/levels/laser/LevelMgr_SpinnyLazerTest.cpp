#include "game/levels/laser/LevelMgr_SpinnyLazer.h"

#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObject.h"
#include "tests/game/levels/WorldHarness.h"

#include <iterator>
#include <utility>

namespace
{

class LaserLevelManagerTest : public qwtest::WorldHarness
{
protected:
    void SetUp() override
    {
        WorldHarness::SetUp();
        Input::SetCursorShown(false);
        Input::CursorLock = true;
        LoadReadable("object LevelManager\n  component LevelMgr_SpinnyLazer\n");
        Step(2);
    }
};

// The laser level's pairs, written out here rather than read from the class, so a pair lost
// or changed there shows.
constexpr std::pair<int32_t, int32_t> kLaserLevelPairs[] = {
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {3, 2},  {3, 6}, {1, 3}, {3, 5},   {4, 7},
    {2, 7}, {3, 8}, {6, 8}, {3, 9}, {3, 13}, {0, 10}, {10, 4}, {2, 14}, {1, 1}, {11, 4},
};

TEST_F(LaserLevelManagerTest, StartMakesExactlyTheLevelsLayerPairsMeet)
{
    uint32_t expected[16] = {};
    for (const auto& [a, b] : kLaserLevelPairs)
    {
        expected[a] |= 1u << b;
        expected[b] |= 1u << a;
    }
    for (int32_t layer = 0; layer < 16; ++layer)
        EXPECT_EQ(engine->Collisions.LayerMasks[layer], expected[layer]) << "layer " << layer;
    ASSERT_EQ(std::size(LevelMgr_SpinnyLazer::LayerPairs), std::size(kLaserLevelPairs));
    for (size_t i = 0; i < std::size(kLaserLevelPairs); ++i)
    {
        EXPECT_EQ(LevelMgr_SpinnyLazer::LayerPairs[i][0], kLaserLevelPairs[i].first) << "pair " << i + 1;
        EXPECT_EQ(LevelMgr_SpinnyLazer::LayerPairs[i][1], kLaserLevelPairs[i].second) << "pair " << i + 1;
    }
    for (const auto& [a, b] : {std::pair{4, 7}, std::pair{0, 10}, std::pair{1, 1}, std::pair{11, 4}})
        EXPECT_TRUE(engine->Collisions.LayerMasks[a] & (1u << b)) << a << "-" << b;
    EXPECT_FALSE(engine->Collisions.LayerMasks[12] & (1u << 4)) << "not one of this level's pairs";
}

// The cursor comes back shown and free when the manager goes; a scene unload, which runs no
// OnDestroy, frees it too (the next scene's interface then hides the system cursor under its own).
TEST_F(LaserLevelManagerTest, CursorComesBackOnRemovalAndOnUnload)
{
    FindGameObject("LevelManager")->Destroy();
    Step(2);
    EXPECT_TRUE(Input::CursorShown);
    EXPECT_FALSE(Input::CursorLock);

    LoadReadable("object LevelManager2\n  component LevelMgr_SpinnyLazer\n");
    Step(2);
    Input::SetCursorShown(false);
    Input::CursorLock = true;
    engine->Objects.LoadRequest = true;
    Step(3);
    EXPECT_FALSE(Input::CursorLock);
}

} // namespace
