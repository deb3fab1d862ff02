/*
 * Checks how a random branch is decided and in which order its events go out. The first test
 * generates one scenario per table row and feeds it a scripted draw, so the outcome is exact. The
 * second uses 100 percent, which needs no draw, and looks only at timing: deciding in Init, on the
 * trigger's own delivery, or on a later completion event. Both read the results from the recorded
 * events and from the scenario's Active flag.
 */
#include "game/scenarios/RandomiseScenario.h"

#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class RandomiseTest : public qwtest::ScenarioHarness
{
};

TEST_F(RandomiseTest, TheDrawPicksTheBranchAndOneHundredDrawsNothing)
{
    // The draw is compared with the percentage times 100, and equality counts as true: at 50, 5000
    // is true and 5001 is false. Even at 0 percent a draw of 0 is true. A draw of 15000 at 50 is
    // also true, which a plain comparison with 5000 would not give, so large draws are reduced
    // first.
    const struct
    {
        const char* Percentage;
        int Draw; // -1: none may be drawn
        bool True;
    } cases[] = {
        {"100", -1, true},   {"0", 0, true},       {"0", 1, false},       {"50", 5000, true},
        {"50", 5001, false}, {"50", 15000, true},  {"150", -1, true},     {"-5", 0, true},
        {"-5", 1, false},    {"42.5", 4250, true}, {"42.5", 4251, false},
    };
    std::string scene;
    // The row number goes into each event name, so one scene can hold all rows without one row's
    // trigger reaching another.
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const std::string n = std::to_string(i);
        scene += "object R" + n + "\n  component RandomiseScenario\n    ActivationPercentage = " + cases[i].Percentage +
                 "\n    ScenarioTriggerId = Go" + n + "\n    ScenarioStringId = R" + n + "\n    RandomisedTrueId = T" +
                 n + "\n    RandomisedFalseId = F" + n + "\n";
    }
    LoadReadable(scene);
    Step();
    // One trigger a frame, so the draws are taken in the order of the cases.
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // A row that expects no draw supplies none. A draw taken there by mistake would use up a
        // later row's value and also upset the total checked below.
        if (cases[i].Draw >= 0)
            QueueDraws({cases[i].Draw});
        Queue(LEVEL_EVENT_END, "Go" + std::to_string(i));
        Step();
    }
    // The last trigger is queued after frame 11, delivered in frame 13 and answered in frame 14,
    // so the loop alone would stop too early.
    Step(3);
    int draws = 0;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const std::string n = std::to_string(i);
        SCOPED_TRACE("case " + n);
        draws += cases[i].Draw >= 0;
        EXPECT_EQ(Heard(LEVEL_EVENT_END, "T" + n), cases[i].True);
        EXPECT_EQ(Heard(LEVEL_EVENT_END, "F" + n), !cases[i].True);
        EXPECT_EQ(CountOf(LEVEL_EVENT_END, "R" + n), 1);
        EXPECT_FALSE(Find<RandomiseScenario>(("R" + n).c_str())->Active);
    }
    EXPECT_EQ(TakenDraws(), draws);
    // Rows 6 and 7 were given 150 and -5: the stored field itself is clamped to 0 to 100, not just
    // the comparison.
    EXPECT_EQ(Find<RandomiseScenario>("R6")->ActivationPercentage, 100.0f);
    EXPECT_EQ(Find<RandomiseScenario>("R7")->ActivationPercentage, 0.0f);
    EXPECT_EQ(Find<RandomiseScenario>("R9")->ActivationPercentage, 42.5f);
}

TEST_F(RandomiseTest, TheBranchEndComesBeforeItsOwnEndInOneEventStep)
{
    LoadReadable(R"(object SameDelivery
  component RandomiseScenario
    ActivationPercentage = 100
    ScenarioTriggerId = Go
    ScenarioStringId = Fork
    EventCompleteId = Go
    RandomisedTrueId = Heads
object Waits
  component RandomiseScenario
    ActivationPercentage = 100
    ScenarioTriggerId = Go
    ScenarioStringId = Later
    EventCompleteId = Done
    RandomisedTrueId = LaterHeads
object AtLoad
  component RandomiseScenario
    IsTriggered = 1
    ActivationPercentage = 100
    ScenarioStringId = AtLoad
    RandomisedTrueId = LoadHeads
)");
    Step();
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);
    // AtLoad decided in its Init. The completion handler, subscribed while "Go" is delivered,
    // hears "Go" too, after the other trigger handlers already in the list.
    EXPECT_EQ(LogText(), "3 8 LoadHeads\n3 8 AtLoad\n3 8 Go\n4 6 Fork\n4 6 Later\n4 8 Heads\n4 8 Fork\n");
    // Later has started and now waits for Done. The first Done finds it inactive and must not use
    // up the wait.
    Find<RandomiseScenario>("Waits")->Active = 0;
    Queue(LEVEL_EVENT_END, "Done");
    Step(3);
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "LaterHeads")) << "ignored while inactive; still armed";
    Find<RandomiseScenario>("Waits")->Active = 1;
    Queue(LEVEL_EVENT_END, "Done");
    // Both are delivered in the same frame, so the second arrives before the first one's branch
    // event has been heard.
    Queue(LEVEL_EVENT_END, "Done");
    Step(3);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "LaterHeads"), 1) << "decided once; then silenced by its cleared Active";
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "AtLoad"));
}

} // namespace
