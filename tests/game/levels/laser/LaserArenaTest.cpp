#include "game/levels/laser/LaserArenaTrigger.h"
#include "game/levels/laser/LaserEvent.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/enemies/hazards/LaserTowerMain.h"
#include "tests/game/levels/WorldHarness.h"

#include <string>

namespace
{

// The arena: its event object holding the tower and both gates, the entrance volume, the tank
// and two things that must not open it.
std::string LaserArena(bool withEvent = true)
{
    std::string text;
    if (withEvent)
        text += "object LaserEvent_MkII\n"
                "  component LaserEvent\n"
                "  object EH_LaserTower_MkX\n"
                "    component LaserTowerMain\n"
                "    object lasertower\n"
                "  object gate1\n"
                "    position -10 0 0\n"
                "    object gatetop\n"
                "      position 0 4 0\n"
                "  object gate2\n"
                "    position 10 0 0\n"
                "    object gatetop\n"
                "      position 0 4 0\n";
    return text + "object ArenaEntrance\n"
                  "  component Collision3D\n"
                  "    MaskLayer = 6\n"
                  "  component LaserArenaTrigger\n"
                  "object TankPlayer\n  component Collision3D\n    MaskLayer = 3\n"
                  "object FishBody\n  component Collision3D\n    MaskLayer = 1\n"
                  "object Shell\n  component Collision3D\n    MaskLayer = 5\n";
}

class LaserArenaTest : public qwtest::WorldHarness
{
protected:
    void Load(bool withEvent = true)
    {
        LoadReadable(LaserArena(withEvent));
        Step(2);
    }
    LaserEvent* Arena() const { return Find<LaserEvent>("LaserEvent_MkII"); }
    LaserTowerMain* Tower() const { return Find<LaserTowerMain>("EH_LaserTower_MkX"); }
    float TopHeight(const char* gate) const { return TransformOf(gate)->GetChild(0)->Position.y; }
};

// Other layers in the entrance do nothing; the tank's entry raises both gate tops 10 units over
// about 5 s, the entrance is gone the next frame, and the tower starts once, in the update after
// the last step, and spins.
TEST_F(LaserArenaTest, TankEntryRaisesTheGateTopsThenStartsTheTower)
{
    Load();
    ASSERT_NE(Arena(), nullptr);
    for (const char* other : {"FishBody", "Shell"})
    {
        Enter("ArenaEntrance", other);
        StepFrames(1);
        EXPECT_EQ(Arena()->Phase, LaserEventPhase::Idle) << other;
        EXPECT_NE(FindGameObject("ArenaEntrance"), nullptr) << other;
    }

    Enter("ArenaEntrance", "TankPlayer");
    EXPECT_EQ(Arena()->Phase, LaserEventPhase::Raising);
    StepFrames(1);
    EXPECT_EQ(FindGameObject("ArenaEntrance"), nullptr);

    int raiseFrames = 1;
    while (Arena()->Phase == LaserEventPhase::Raising && raiseFrames < 1000)
    {
        EXPECT_EQ(Tower()->State, LaserTowerState::Waiting);
        StepFrames(1);
        ++raiseFrames;
    }
    EXPECT_NEAR(raiseFrames * 0.02f, 5.0f, 0.05f);
    for (const char* gate : {"gate1", "gate2"})
    {
        EXPECT_GE(TopHeight(gate), 14.0f - 1e-3f) << gate;
        EXPECT_LT(TopHeight(gate), 14.05f) << gate;
    }
    EXPECT_EQ(Arena()->Phase, LaserEventPhase::Raised);
    EXPECT_EQ(Tower()->State, LaserTowerState::Waiting);
    StepFrames(1);
    EXPECT_EQ(Arena()->Phase, LaserEventPhase::Done);
    EXPECT_NE(Tower()->State, LaserTowerState::Waiting);

    const Quaternion before = TransformOf("lasertower")->Rotation;
    StepFrames(10);
    EXPECT_EQ(Tower()->State, LaserTowerState::Spinning);
    const Quaternion after = TransformOf("lasertower")->Rotation;
    EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y) + std::abs(after.z - before.z), 1e-3f);
}

TEST_F(LaserArenaTest, EntranceWithoutTheEventStillRemovesItself)
{
    Load(false);
    Enter("ArenaEntrance", "TankPlayer");
    StepFrames(1);
    EXPECT_EQ(FindGameObject("ArenaEntrance"), nullptr);
}

} // namespace

namespace
{

// The laser level as the game loads it: the tank drives up to the first gate, both gate tops
// lift, the tower in the middle spins its beam, and holding out in the room wins the level.
class LaserLevelSceneTest : public qwtest::WorldHarness
{
protected:
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\laserlevel.scn";
        WorldHarness::SetUp();
        Step();
    }
};

TEST_F(LaserLevelSceneTest, EntryLiftsTheGatesTheTowerSpinsAndHoldingOutWins)
{
    EXPECT_EQ(LoadPrinted.find("Cannot"), std::string::npos) << LoadPrinted;
    const LaserTowerMain* tower = Find<LaserTowerMain>("EH_LaserTower_MkX");
    ASSERT_NE(tower, nullptr);
    const float topBefore = TransformOf("gate1")->FindChild("gatetop")->GetWorldPosition().y;
    TransformOf("Player")->SetPosition(TransformOf("LaserArenaEntrance")->GetWorldPosition());
    StepSecondsOf(6.0f);
    EXPECT_EQ(FindGameObject("LaserArenaEntrance"), nullptr);
    for (const char* gate : {"gate1", "gate2"})
        EXPECT_GE(TransformOf(gate)->FindChild("gatetop")->GetWorldPosition().y, topBefore + 10.0f - 1e-3f) << gate;
    EXPECT_EQ(tower->State, LaserTowerState::Spinning);
    EXPECT_TRUE(FindGameObject("TowerBeam")->GetRenderer()->Active);

    // The hold-out counts from the room, not from the gate.
    EXPECT_FALSE(StepUntil(LEVEL_EVENT_END, "LaserLevelWon", 2200));
    TransformOf("Player")->SetPosition(TransformOf("LaserRoomEntry")->GetWorldPosition());
    EXPECT_TRUE(StepUntil(LEVEL_EVENT_END, "LaserLevelWon", 2200));
    bool loading = false;
    for (int i = 0; i < 200 && !loading; ++i)
    {
        Step();
        loading = GetSceneName() == "Assets\\Scenes\\loadlevel.scn";
    }
    EXPECT_TRUE(loading) << "the win goes on through the loading scene";
}

} // namespace
