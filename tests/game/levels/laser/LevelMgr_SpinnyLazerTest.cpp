#include "game/levels/laser/LevelMgr_SpinnyLazer.h"

#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObject.h"
#include "tests/game/levels/WorldHarness.h"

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

TEST_F(LaserLevelManagerTest, StartMakesExactlyTheLevelsLayerPairsMeet)
{
    uint32_t expected[16] = {};
    for (const auto& pair : LevelMgr_SpinnyLazer::LayerPairs)
    {
        expected[pair[0]] |= 1u << pair[1];
        expected[pair[1]] |= 1u << pair[0];
    }
    for (int32_t layer = 0; layer < 16; ++layer)
        EXPECT_EQ(engine->Collisions.LayerMasks[layer], expected[layer]) << "layer " << layer;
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
