/*
 * Loads small scenes from text at a fixed frame length and checks two cinematic scenarios. The
 * move test queues its trigger and samples the target's height after each update, while the tower
 * test runs no frames and calls the text setter and getter directly.
 */
#include "game/scenarios/cinematic/LaserTowerScenario.h"
#include "game/scenarios/cinematic/TransformScenario.h"

#include "engine/core/objects/GameObject.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class SetPieceScenarioTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, and the move test's numbers rest on it: 0.1 s / 0.025 s gives
        // 4 updates.
        StepSeconds = 0.025; // the engine's longest frame
        ScenarioHarness::SetUp();
    }
};

TEST_F(SetPieceScenarioTest, TransformGlidesLinearlyAndLandsExactlyOnTheEnd)
{
    LoadReadable(R"(object Prop
  position 5 0 0
object Script_Move
  component TransformScenario
    ShiftDuration = 0.1
    IsOffset = 1
    EndPosition = 0 4 0
    TargetName = Prop
    ScenarioTriggerId = Go
    ScenarioStringId = Move
)");
    Step();
    Queue(LEVEL_EVENT_END, "Go");
    Step(2); // delivered in the event step of the second frame, whose update moves first
    Transform* prop = TransformOf("Prop");
    std::vector<float> heights{prop->Position.y};
    for (int i = 0; i < 3; ++i)
    {
        Step();
        heights.push_back(prop->Position.y);
    }
    ASSERT_EQ(heights.size(), 4u);
    // A rise of 4 over four updates is 1 an update, so the heights read 1, 2, 3 and then 4.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(heights[i], static_cast<float>(i + 1), 1e-4f) << "update " << i;
    EXPECT_EQ(heights[3], 4.0f) << "the last update lands exactly";
    EXPECT_FLOAT_EQ(prop->Position.x, 5.0f) << "the offset is the target's own place";
    Step(2);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Move"), 1);
    // The saved states keep the channels decided, so a reload adds no second offset.
    TransformScenario* move = Find<TransformScenario>("Script_Move");
    // The resolved end is written back into the field: (5, 0, 0) plus (0, 4, 0) gives (5, 4, 0).
    EXPECT_EQ(move->EndPosition, Vec3(5.0f, 4.0f, 0.0f));
    EXPECT_NE(move->States.Get(1), ChannelState::Undecided);
}

TEST_F(SetPieceScenarioTest, TowerStatusWordsReadUpperCasedAndOnlyWhole)
{
    LoadReadable(R"(object Tower
  component LaserTowerScenario
)");
    LaserTowerScenario* tower = Find<LaserTowerScenario>("Tower");
    struct Case
    {
        const char* Text;
        int32_t Before;
        int32_t After;
    };
    // The trailing space in the second word makes it no match, and a word without a match leaves
    // the status as it was.
    const Case cases[] = {{"spinning", INACTIVE, SPINNING}, {"SPINNING ", INACTIVE, INACTIVE},
                          {"Deactivated", ACTIVE, DEACTIVATED}, {"ACTIVE", SPINNING, ACTIVE}};
    for (const Case& c : cases)
    {
        tower->TowerStatus = c.Before;
        tower->SetTowerStatusText(c.Text);
        EXPECT_EQ(tower->TowerStatus, c.After) << c.Text;
    }
    tower->TowerStatus = 9;
    EXPECT_STREQ(tower->GetTowerStatusText(), "UNKNOWN");
}

} // namespace
