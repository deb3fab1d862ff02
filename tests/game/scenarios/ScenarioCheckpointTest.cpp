/*
 * Saves a scene whose scenarios are partly through their scripts, reloads it from the saved text
 * and compares the fields. The scene is first driven by events so that the fields differ from what
 * the source text set, such as a running timer and a partial count. The reload passes through an
 * empty scene, so that nothing found afterwards can be left over from the first one.
 */
#include "engine/core/scene/SceneWriter.h"
#include "game/scenarios/EventCounterScenario.h"
#include "game/scenarios/KeyboardScenario.h"
#include "game/scenarios/MultiEventScenario.h"
#include "game/scenarios/RandomiseScenario.h"
#include "game/scenarios/TimerScenario.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class ScenarioCheckpoint : public qwtest::ScenarioHarness
{
protected:
    // Writes the running scene, loads an empty one and reads the text back into it.
    std::string SaveAndReload()
    {
        // The text must be taken before the load request, because the steps that follow unload the
        // scene it describes.
        const std::string text = WriteScene();
        // No scene of this name is expected to exist, so the load leaves an empty scene behind.
        RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
        Step(3);
        LoadSceneText(text);
        return text;
    }
};

// Every field of every scenario class comes back from the scene writer's text as it was,
// mid-script, and a second save writes the same text.
TEST_F(ScenarioCheckpoint, ScenarioFieldsSurviveASaveAndReload)
{
    LoadReadable(R"(object Timer
  component TimerScenario
    Duration = 2.5
    ScenarioTriggerId = Go
    ScenarioStringId = Wait
object Counter
  component EventCounterScenario
    EventNameId = Hit
    EventType = LEVEL_EVENT_UPDATE
    EventNumberTarget = 5
    ScenarioTriggerId = Go
object Join
  component MultiEventScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Join
    AddEventName = Tower A|Tower B|Gate
object Fork
  component RandomiseScenario
    ActivationPercentage = 42.5
    EventCompleteId = Done
    RandomisedTrueId = Heads
    RandomisedFalseId = Tails
object Keys
  component KeyboardScenario
    Key = space
    Press Count = 0
object Load
  component LoadSceneScenario
    SceneName = EngineDemo2.scn
    ScenarioTriggerId = Never
object Cut
  component MainCameraScenario
    ScenarioTriggerId = Never
)");
    Step();
    // Go starts the timer, the counter and the join. It is delivered before Hit and Gate are
    // queued, since the counter must be triggered before a Hit can count.
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    Queue(LEVEL_EVENT_UPDATE, "Hit");
    Queue(LEVEL_EVENT_END, "Gate");
    Step(3);
    // No frame is stepped after this call, so the checks below see the values as read from the
    // text, before another update can move them.
    const std::string saved = SaveAndReload();
    EXPECT_NE(saved.find(std::to_string(HashName("AddEventName")) + " Tower A|Tower B|Gate\r\n"), std::string::npos);
    // The source gave the key as "space". The writer puts out the upper-case name, and reading it
    // back gives key 57.
    EXPECT_NE(saved.find(std::to_string(HashName("Key")) + " SPACE\r\n"), std::string::npos);
    EXPECT_NE(saved.find(std::to_string(HashName("EventType")) + " LEVEL_EVENT_UPDATE\r\n"), std::string::npos);

    TimerScenario* timer = Find<TimerScenario>("Timer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsTriggered);
    EXPECT_EQ(timer->Duration, 2.5f);
    EXPECT_GT(timer->Timer, 0.0f);
    EventCounterScenario* counter = Find<EventCounterScenario>("Counter");
    // One Hit out of a target of 5: the count is kept in the middle of its run.
    EXPECT_EQ(counter->EventNumberCounter, 1u);
    EXPECT_EQ(counter->CountedKind, CountedEventKind::Update);
    MultiEventScenario* join = Find<MultiEventScenario>("Join");
    EXPECT_EQ(join->GetAddEventName(), "Tower A|Tower B|Gate") << "the set is kept";
    EXPECT_EQ(Find<RandomiseScenario>("Fork")->ActivationPercentage, 42.5f);
    EXPECT_EQ(Find<KeyboardScenario>("Keys")->Key, 57);
    EXPECT_EQ(Find<KeyboardScenario>("Keys")->PressCount, 0u);
    EXPECT_EQ(WriteScene(), saved);
}

} // namespace
