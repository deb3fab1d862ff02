/*
 * Checks KeyboardScenario in two parts: how its key field turns text into a key code and back, and
 * how it counts presses once triggered. The press test plays a fixed pattern of key states, one
 * per frame, and compares the frames in which the resulting level events are heard.
 */
#include "game/scenarios/KeyboardScenario.h"

#include "engine/core/scene/FieldText.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class KeyboardTest : public qwtest::ScenarioHarness
{
};

TEST_F(KeyboardTest, KeyFieldReadsNamesInAnyCaseAndWritesTheTableSpelling)
{
    LoadReadable(R"(object K
  component KeyboardScenario
)");
    KeyboardScenario* k = Find<KeyboardScenario>("K");
    EXPECT_EQ(k->Key, 222);
    EXPECT_STREQ(k->GetKeyText(), "INVALID_KEYCODE");
    // The cases run in order on one component, since a name that is not accepted leaves the code
    // as it was: "nope" keeps the 200 set before it, and INVALID_KEYCODE keeps 30.
    const struct
    {
        const char* Text;
        int Code;
        const char* Written;
    } cases[] = {{"space", 57, "SPACE"},
                 {"Up_Arrow", 200, "UP_ARROW"},
                 {"nope", 200, "UP_ARROW"},
                 {";", 39, ";"},
                 {"\\", 43, "\\"},
                 {"numpad_7", 71, "NUMPAD_7"},
                 {"sysSq", 183, "SYSSQ"},
                 {"a", 30, "A"},
                 {"INVALID_KEYCODE", 30, "A"}};
    for (const auto& c : cases)
    {
        k->SetKeyText(c.Text);
        EXPECT_EQ(k->Key, c.Code) << c.Text;
        EXPECT_STREQ(k->GetKeyText(), c.Written) << c.Text;
    }
    k->Key = 300;
    EXPECT_STREQ(k->GetKeyText(), "INVALID_KEYCODE");
    // Without the trigger the step might not look at the key at all, and the check would prove
    // nothing.
    k->IsTriggered = true;
    Step(); // a key code outside the key bytes is never read
}

TEST_F(KeyboardTest, PressesCountFromTheTriggerFrameAndAHeldKeyOnlyOnce)
{
    LoadReadable(R"(object LevelManager
  component TestLevelBegin
object One
  component KeyboardScenario
    Key = SPACE
    ScenarioStringId = One
object Three
  component KeyboardScenario
    Key = A
    Press Count = 3
    ScenarioStringId = Three
object Every
  component KeyboardScenario
    Key = B
    Press Count = 0
    ScenarioStringId = Every
)");
    // Key bytes per frame 1 to 12 ('#' down). The trigger arrives in frame 3.
    const struct
    {
        int Key;
        const char* Frames;
    } keys[] = {
        {57, "-##--#------"}, // held over the trigger: only the press in frame 6 counts
        {30, "--#-#-#-#---"}, // frame 3 (the trigger's own) counts; the third press is frame 7
        {48, "--##-#------"}, // held frames 3 and 4 report once
    };
    for (int frame = 1; frame <= 12; ++frame)
    {
        for (const auto& k : keys)
            SetKey(k.Key, k.Frames[frame - 1] == '#');
        Step();
    }
    // Events are heard two frames after the press that caused them: the press in frame 6 gives 8,
    // and the third press of A, in frame 7, gives 9.
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "One"), 8);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "Three"), 9);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Three"), 1);
    // A is pressed once more in frame 9, after the target was met, and that press is not counted.
    EXPECT_EQ(Find<KeyboardScenario>("Three")->Presses, 3u);
    std::vector<int> updates;
    for (const auto& r : Log)
        if (r.Code == LEVEL_EVENT_UPDATE && r.Name == "Every")
            updates.push_back(r.Frame);
    // With a press count of 0 there is no target: each new press, in frames 3 and 6, sends an
    // update, and the scenario stays active without ending.
    EXPECT_EQ(updates, (std::vector<int>{5, 8}));
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Every"));
    EXPECT_TRUE(Find<KeyboardScenario>("Every")->Active);
}

} // namespace
