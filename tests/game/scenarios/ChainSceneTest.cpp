#include "tests/support/ScenarioHarness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{

class ChainScene : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\s6_chain.scn";
        ScenarioHarness::SetUp();
    }
};

std::string Golden(const char* name)
{
    std::ifstream in(std::string(QW_SOURCE_DIR) + "/tests/game/scenarios/golden/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script scene, run at 50 frames a second with Space pressed in frames 34, 37, 40 and 43 and
// a fork draw of 1234 (12.34 %, the true branch), logs its events frame for frame and ends in
// the next scene.
TEST_F(ChainScene, TheScriptSceneLogsItsEventsFrameForFrame)
{
    // The built-in meshes are the only file the load reports.
    ASSERT_EQ(LoadPrinted, "Loaded Primitives.obj into memory.\n");
    QueueDraws({1234});
    for (int frame = 1; frame <= 50; ++frame)
    {
        SetKey(57, frame == 34 || frame == 37 || frame == 40 || frame == 43);
        Step();
    }
    EXPECT_EQ(TakenDraws(), 1);
    const std::string log = LogText() + "scene " + GetSceneName() + "\n";
    EXPECT_EQ(log, Golden("s6_chain.log"));
    EXPECT_NE(FindGameObject("SecondGate"), nullptr);
}

} // namespace
