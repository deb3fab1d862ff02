/*
 * Covers two scenarios: one passes quest messages on to a log panel found through the object
 * hierarchy, the other runs the countdown before a boss. The countdown fades its display in,
 * raises three tile events in a drawn order while it counts, and ends at zero, unless a switch
 * event turns it into a turret show between two fades to and from black. Scenes are loaded from
 * text and random draws are queued beforehand, so the order of tiles is known. The frames in which
 * events were raised then give the times between them.
 */
#include "game/scenarios/narrative/UI_Questlog.h"
#include "game/scenarios/story/PreBossScenario.h"
#include "game/scenarios/story/QuestLogScenario.h"

#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class QuestLogScenarioTest : public qwtest::ScenarioHarness
{
};

// Where the panel is found from "Feeder" (a child of "Top", with children "Kid" > "GrandA" and
// "Kid" > "GrandB"), by hierarchy position and which object holds a panel.
TEST_F(QuestLogScenarioTest, FindsThePanelUpOrDownTheHierarchy)
{
    // Negative positions climb and positive ones go down. From Feeder, -1 is Top and -2 leaves the
    // tree, so it finds nothing. With 2 the search reaches both grandchildren, and if both hold a
    // panel the later one wins. With 1 it looks at Kid only and must not find the panel a level
    // deeper.
    const struct
    {
        const char* Position;
        const char* PanelOn; // objects with a panel, blank-separated
        const char* Want;    // "" for none
    } cases[] = {
        {"-1", "Top", "Top"},       {"-2", "Top", ""},          {"0", "Feeder", "Feeder"},
        {"2", "GrandA", "GrandA"},  {"2", "GrandA GrandB", "GrandB"}, {"1", "GrandA", ""},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.Position) + " " + c.PanelOn);
        const std::string p = "Q" + std::to_string(index++) + "_";
        // Blanks at both ends let the search below match whole names, also for the first and last
        // in the list.
        const std::string panels = std::string(" ") + c.PanelOn + " ";
        auto obj = [&](const std::string& name, int depth)
        {
            // Depth is shown by indentation, two blanks for each level, with an object's
            // components one level further in than the object.
            std::string s = std::string(size_t(depth) * 2, ' ') + "object " + p + name + "\n";
            if (panels.find(" " + name + " ") != std::string::npos)
                s += std::string(size_t(depth) * 2 + 2, ' ') + "component UI_Questlog\n";
            return s;
        };
        std::string scene = obj("Top", 0);
        scene += obj("Feeder", 1);
        // The component has to follow Feeder directly, before Kid is added, so that it belongs to
        // Feeder and not to a child.
        scene += "    component QuestLogScenario\n      IsTriggered = 1\n      UIHierarchyPosition = " +
                 std::string(c.Position) + "\n";
        scene += obj("Kid", 2) + obj("GrandA", 3) + obj("GrandB", 3);
        LoadReadable(scene);
        Step();
        GameObject* found = Find<QuestLogScenario>((p + "Feeder").c_str())->FindPanelObject();
        // An object without a panel is as good an answer as none, so either result passes when
        // nothing should be found.
        if (*c.Want == 0)
        {
            EXPECT_TRUE(found == nullptr || !found->Get<UI_Questlog>());
        }
        else
        {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->Name, p + c.Want);
        }
    }
}

TEST_F(QuestLogScenarioTest, PassesMessagesUntilItsLimitThenEnds)
{
    LoadReadable("object LevelManager\n  component TestLevelBegin\nobject HUD\n  component UI_Questlog\n"
                 "  object Feed\n    component QuestLogScenario\n      UIFeedbackId = Push\n"
                 "      Instruction = BOSS_KILL\n      Succeeded = 1\n      Limit = 3\n      ScenarioStringId = Feed\n"
                 "  object Ignored\n    component QuestLogScenario\n      IsTriggered = 1\n      UIFeedbackId = Push\n"
                 "      Instruction = SOMETHING_ELSE\n");
    Queue(LEVEL_EVENT_END, "Push"); // before the trigger: not heard
    Step(4);
    UI_Questlog* panel = Find<UI_Questlog>("HUD");
    QuestLogScenario* feed = Find<QuestLogScenario>("Feed");
    EXPECT_EQ(panel->MessageIndex, NO_MESSAGE);
    // A name that is no known message is read as QUEST_NONE, and the panel is still without a
    // message although this object was triggered from the start.
    EXPECT_EQ(Find<QuestLogScenario>("Ignored")->Instruction, QUEST_NONE);
    std::string text;
    std::stringstream stream;
    // The message is kept as a number but written out by name, so the scene text stays readable
    // and can be loaded again.
    feed->GetFieldText(6, text, stream);
    EXPECT_EQ(text, "BOSS_KILL");
    // Four events against a limit of 3: the counter must stop at 3 and the end must be raised
    // once, so the fourth event does nothing.
    for (int i = 0; i < 4; ++i)
    {
        Queue(LEVEL_EVENT_END, "Push");
        Step(2);
    }
    Step(2);
    EXPECT_EQ(feed->Counter, 3);
    EXPECT_FALSE(feed->Active);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Feed"), 1);
    EXPECT_EQ(panel->MessageIndex, BOSS_KILL);
}

class PreBossTest : public qwtest::ScenarioHarness
{
protected:
    PreBossScenario* Load(const std::string& extra = "")
    {
        // All event ids get distinct names here, so the record shows which stage raised what.
        // Extra fields come last and join the same component.
        LoadReadable("object LevelManager\n  component TestLevelBegin\nobject PreBoss\n  component PreBossScenario\n"
                     "    ScenarioStringId = Pre\n    TileTopEventName = Top\n    TileMidEventName = Mid\n"
                     "    TileBotEventName = Bot\n    SwitchEventId = Switch\n    BossTurretEventName = Turret\n"
                     "    BTEventOverName = TurretOver\n    BTFadeOverName = FadeOver\n" +
                     extra);
        return Find<PreBossScenario>("PreBoss");
    }
};

TEST(PreBossCountdown, TextHasThreeOrTwoDigitsAndFourCharacters)
{
    // Three significant digits from 1 upwards and two below it, with zeros and the point kept: 9.5
    // gives 9.50 and 0.05 gives 0.050. Zero gives 0.00, 100 keeps its bare point, and 1000 no
    // longer fits three digits and turns to an exponent.
    const struct
    {
        float Seconds;
        const char* Want;
    } cases[] = {{40.0f, "40.0"}, {9.5f, "9.50"}, {1.5f, "1.50"}, {1.0f, "1.00"}, {0.5f, "0.50"},
                 {0.05f, "0.050"}, {0.0f, "0.00"}, {100.0f, "100."}, {1000.0f, "1.00e+03"}};
    for (const auto& c : cases)
        EXPECT_EQ(PreBossScenario::CountdownText(c.Seconds), c.Want) << c.Seconds;
}

TEST_F(PreBossTest, CountsDownRaisesEachTileOnceAndEnds)
{
    StepSeconds = 0.02;
    // The draws are queued before the scene is loaded, so they are in place whenever the scenario
    // takes them.
    QueueDraws({2, 0, 0});
    PreBossScenario* p = Load("    EventDuration = 4\n    SpawnInterval = 1\n");
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_START, "Pre", 10));
    EXPECT_EQ(p->State, PreBossCountdown);
    // Six decimals show that this text was not made by CountdownText, which would give 4.00; it is
    // replaced once counting starts.
    EXPECT_EQ(p->Countdown->Text, "4.000000") << "the start value shows while the display fades in";
    EXPECT_TRUE(p->Countdown->Active);
    // 20 frames are 0.4 seconds, which lands in the middle of the display's fade; the wide bounds
    // only ask that it is neither clear nor complete.
    Step(20);
    EXPECT_GT(p->Overlay->Colour.a, 0.2f);
    EXPECT_LT(p->Overlay->Colour.a, 0.8f);
    EXPECT_FLOAT_EQ(p->EventTimer, 0.0f) << "counting waits for the display";
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "Pre", 600));
    // Draw 2 of {Bot, Mid, Top} is Top, then 0 of {Bot, Mid} is Bot, then Mid.
    const int top = FrameOf(LEVEL_EVENT_END, "Top"), bot = FrameOf(LEVEL_EVENT_END, "Bot"),
              mid = FrameOf(LEVEL_EVENT_END, "Mid");
    // The first tile comes as counting starts and the others follow one SpawnInterval apart, at
    // about 0, 1 and 2 seconds. The end comes at 4, EventDuration after the first tile.
    EXPECT_LT(top, bot);
    EXPECT_NEAR((bot - top) * StepSeconds, 1.0, 0.05);
    EXPECT_NEAR((mid - bot) * StepSeconds, 1.0, 0.05);
    EXPECT_NEAR((FrameOf(LEVEL_EVENT_END, "Pre") - top) * StepSeconds, 4.0, 0.05);
    EXPECT_EQ(p->Countdown->Text, "0.00");
    EXPECT_TRUE(p->TileTopActive && p->TileMidActive && p->TileBotActive);
    // A late switch no longer starts the turret show, so the end comes once.
    Queue(LEVEL_EVENT_END, "Switch");
    // 70 frames, or 1.4 seconds, give the display time to fade out; only then are the scenario and
    // its overlay inactive.
    Step(70);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Pre"), 1);
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Turret"));
    EXPECT_FALSE(p->Active);
    EXPECT_FALSE(p->Overlay->Active);
}

TEST_F(PreBossTest, SwitchRunsTheTurretShowBetweenTwoFades)
{
    StepSeconds = 0.02;
    QueueDraws({0, 0, 0});
    // The fade to black is given no length, so its fraction would be 0 / 0 if it were divided out.
    PreBossScenario* p = Load("    EventFadeDuration = 0\n");
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_START, "Pre", 10));
    Step(40);
    Queue(LEVEL_EVENT_END, "Switch");
    // The stage is caught in the frame in which it begins, since the screen is black only until
    // the turret event is raised.
    for (int i = 0; i < 10 && p->State != PreBossTurretShow; ++i)
        Step();
    ASSERT_EQ(p->State, PreBossTurretShow);
    EXPECT_FLOAT_EQ(p->Black->Colour.a, 1.0f) << "a fade of no length is black at once, not NaN";
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "Turret", 10));
    EXPECT_FLOAT_EQ(p->Black->Colour.a, 0.0f);
    // The show lasts until this event arrives from outside. It brings the second fade, then
    // FadeOver, and the scenario's own end in a later frame.
    Queue(LEVEL_EVENT_END, "TurretOver");
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "Pre", 50));
    EXPECT_LT(FrameOf(LEVEL_EVENT_END, "FadeOver"), FrameOf(LEVEL_EVENT_END, "Pre"));
    EXPECT_LT(p->EventTimer, 5.0f) << "the countdown stopped at the switch";
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Pre"), 1);
}

TEST_F(PreBossTest, AnEmptyTileNameShowsNothingAndSaysSo)
{
    // TileMidEventName is left out, while the other two are set, so a single empty name is enough
    // to stop the scenario.
    LoadReadable("object LevelManager\n  component TestLevelBegin\nobject PreBoss\n  component PreBossScenario\n"
                 "    ScenarioStringId = Pre\n    TileTopEventName = Top\n    TileBotEventName = Bot\n");
    PreBossScenario* p = Find<PreBossScenario>("PreBoss");
    // Capturing starts before the first step because the message is printed while the scenario
    // starts. It must name the object, so that the faulty one can be found in a scene.
    BeginCapture();
    for (int i = 0; i < 10 && !Heard(LEVEL_EVENT_START, "Pre"); ++i)
        Step();
    const std::string printed = EndCapture();
    EXPECT_NE(printed.find("PreBoss"), std::string::npos);
    EXPECT_FALSE(p->Active);
    EXPECT_FALSE(p->Countdown->Active);
    // The start event is still raised, so whatever waits for it is not held up, but no countdown
    // appears and the scenario is switched off.
    EXPECT_TRUE(Heard(LEVEL_EVENT_START, "Pre"));
}

} // namespace
