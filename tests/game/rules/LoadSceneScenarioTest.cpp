/*
 * Puts scene-changing components into small text scenes and checks which scene is requested, when
 * it replaces the current one and which names are refused. A queued LEVEL_EVENT_END named "Go"
 * sets the components off, and a component preset as triggered acts in its Init. The request first
 * appears as a flag and a scene name, and the objects change only in later steps.
 */
#include "game/rules/LoadSceneScenario.h"

#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class LoadSceneTest : public qwtest::ScenarioHarness
{
};

TEST_F(LoadSceneTest, TheTriggerRequestsTheSceneAndItsStartIsNeverDelivered)
{
    LoadReadable(R"(object Script_Load
  component LoadSceneScenario
    SceneName = EngineDemo2.scn
    ScenarioTriggerId = Go
    ScenarioStringId = Leaving
)");
    // Runs the component's Init before the trigger is queued.
    Step();
    Queue(LEVEL_EVENT_END, "Go");
    Step(2);
    EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\EngineDemo2.scn");
    EXPECT_TRUE(engine->Objects.LoadRequest);
    // So far the load is only requested. SecondGate is not in the text above, so finding it proves
    // that the other scene was read.
    Step(3);
    EXPECT_NE(FindGameObject("SecondGate"), nullptr);
    EXPECT_EQ(FindGameObject("Script_Load"), nullptr);
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "Leaving")) << "dropped with the old scene's queue";
}

TEST_F(LoadSceneTest, AnEmptyNameReloadsTheCurrentScene)
{
    LoadReadable(R"(object Script_Reload
  component LoadSceneScenario
    ScenarioTriggerId = Go
)");
    Step();
    const std::string before = GetSceneName();
    Queue(LEVEL_EVENT_END, "Go");
    Step(2);
    EXPECT_TRUE(engine->Objects.LoadRequest);
    EXPECT_EQ(GetSceneName(), before);
    Step(2);
    // The scene name stays the same, so the reload shows only in the loss of this object, which
    // came from the text above.
    EXPECT_EQ(FindGameObject("Script_Reload"), nullptr) << "the scene was unloaded and read again";
}

// A name that would leave the scenes folder, or a scene that is not there, is reported with the
// loader's line and the level goes on.
TEST_F(LoadSceneTest, AnUnsafeOrMissingNameIsReportedAndTheSceneStays)
{
    // The first name is simply missing, while the others use "..", a leading separator or a drive.
    // The last one starts inside the folder and climbs out: down into Sub, back up, then one level
    // too far.
    const char* names[] = {"NotThere.scn",     "..\\..\\Init.stn",   "../EngineDemo.scn",
                           "\\EngineDemo.scn", "C:\\EngineDemo.scn", "Sub\\..\\..\\x.scn"};
    std::string scene;
    for (size_t i = 0; i < std::size(names); ++i)
        scene += "object L" + std::to_string(i) + "\n  component LoadSceneScenario\n    SceneName = " + names[i] +
                 "\n    ScenarioTriggerId = Go\n";
    LoadReadable(scene);
    Step();
    Queue(LEVEL_EVENT_END, "Go");
    Step();
    // The event arrives in the second step after it was queued, so only that frame's output is
    // captured.
    BeginCapture();
    Step();
    const std::string printed = EndCapture();
    for (const char* name : names)
        EXPECT_NE(printed.find(std::string("Cannot load Assets\\Scenes\\") + name + "\n"), std::string::npos)
            << printed;
    EXPECT_FALSE(engine->Objects.LoadRequest);
    Step(3);
    EXPECT_NE(FindGameObject("L0"), nullptr);
    // A refused load still leaves the component marked as triggered.
    EXPECT_TRUE(Find<LoadSceneScenario>("L0")->IsTriggered);
}

TEST_F(LoadSceneTest, PresetChangesTheSceneInInitButNeverReloadsForever)
{
    // No event is needed because both components are preset. With no name, Forever would reload
    // its own scene, whose preset would ask for the next reload, so it is reported and does
    // nothing.
    LoadReadable(R"(object Forever
  component LoadSceneScenario
    IsTriggered = 1
object Onward
  component LoadSceneScenario
    IsTriggered = 1
    SceneName = EngineDemo2.scn
)");
    BeginCapture();
    Step();
    const std::string printed = EndCapture();
    EXPECT_NE(printed.find("LoadSceneScenario on Forever: IsTriggered with no SceneName"), std::string::npos)
        << printed;
    EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\EngineDemo2.scn");
    Step(2);
    EXPECT_NE(FindGameObject("SecondGate"), nullptr);
    EXPECT_TRUE(Log.empty()) << LogText();
}

} // namespace
