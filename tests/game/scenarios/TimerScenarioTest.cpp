/*
 * Checks when a timer scenario ends by keeping a second count beside the engine's. Run writes one
 * scene holding all the cases, loads it and steps it while adding up the same frame times, then
 * compares the recorded events and final fields with the frame its own sum predicts. A separate
 * test destroys an object in mid count and expects no end from it.
 */
#include "game/scenarios/TimerScenario.h"

#include "engine/core/time/FrameTimer.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

class TimerScenarioTest : public qwtest::ScenarioHarness
{
protected:
    struct Case
    {
        const char* Name;
        const char* Duration; // as the scene writes it
        const char* Timer;
        bool Preset; // "IsTriggered" 1 in the scene
        float WantDuration;
    };

    // Runs the cases together, each on its own object, started by one LEVEL_BEGIN in frame 3
    // (presets count from frame 1), and checks each end against the same float sum of the
    // frame times the engine passed.
    void Run(const std::vector<Case>& cases, double stepSeconds)
    {
        StepSeconds = stepSeconds;
        std::string scene = "object LevelManager\n  component TestLevelBegin\n";
        for (const Case& c : cases)
        {
            scene += std::string("object ") + c.Name + "\n  component TimerScenario\n";
            scene += std::string("    IsTriggered = ") + (c.Preset ? "1" : "0") + "\n";
            scene += std::string("    Duration = ") + c.Duration + "\n    Timer = " + c.Timer + "\n";
            scene += std::string("    ScenarioStringId = ") + c.Name + "\n";
        }
        LoadReadable(scene);
        std::map<std::string, float> sums;
        std::map<std::string, int> queuedIn;
        // The sum starts from the Timer as loaded, not from the case's text, so both counts begin
        // at the same float.
        for (const Case& c : cases)
            sums[c.Name] = Find<TimerScenario>(c.Name)->Timer;
        for (int frame = 1; frame <= 400; ++frame)
        {
            Step();
            for (const Case& c : cases)
            {
                if (queuedIn.count(c.Name) || frame < (c.Preset ? 1 : 3))
                    continue;
                // Summed in float, frame by frame, because rounding can move the end by a frame:
                // 0.3 at 0.02 a step is 15 steps on paper, but the float sum decides.
                sums[c.Name] += FrameTimer::DeltaTime;
                if (sums[c.Name] >= c.WantDuration)
                    queuedIn[c.Name] = frame;
            }
        }
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            TimerScenario* t = Find<TimerScenario>(c.Name);
            // Stops here when the duration was not reached, since the lookup below would otherwise
            // insert a 0 and expect the end in frame 2.
            ASSERT_TRUE(queuedIn.count(c.Name));
            EXPECT_EQ(t->Duration, c.WantDuration);
            // The end is recorded two frames after the update that met the duration: Zero meets it
            // in frame 3 and is heard in frame 5.
            EXPECT_EQ(FrameOf(LEVEL_EVENT_END, c.Name), queuedIn[c.Name] + 2);
            EXPECT_EQ(CountOf(LEVEL_EVENT_END, c.Name), 1);
            EXPECT_EQ(t->Timer, c.WantDuration) << "the timer stops exactly at the duration";
            EXPECT_FALSE(t->Active);
            EXPECT_EQ(Heard(LEVEL_EVENT_START, c.Name), !c.Preset);
        }
    }
};

// PastIt starts at 5 with a duration of 1, so it is due in its first counted frame and its Timer
// must come back down to 1.
TEST_F(TimerScenarioTest, EndsWhenTheSummedFrameTimesReachTheDuration)
{
    Run({{"Zero", "0", "0", false, 0.0f},
         {"Short", "0.5", "0", false, 0.5f},
         {"PartWay", "3", "1", false, 3.0f},
         {"PastIt", "1", "5", false, 1.0f},
         {"NegativeKeepsDefault", "-4", "0", false, 0.0f},
         {"Preset", "0.3", "0", true, 0.3f}},
        0.02);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "Zero"), 5) << "queued in the trigger's own update";
}

TEST_F(TimerScenarioTest, SixtyFramesASecond)
{
    Run({{"TwoAndAHalf", "2.5", "0", false, 2.5f}}, 1.0 / 60.0);
}

TEST_F(TimerScenarioTest, DestroyedWhileCountingRaisesNothing)
{
    LoadReadable(R"(object LevelManager
  component TestLevelBegin
object Doomed
  component TimerScenario
    Duration = 0.2
    ScenarioStringId = Doomed
)");
    Step(5);
    // The start has to be heard first, or the missing end would prove nothing about the
    // destruction.
    ASSERT_TRUE(Heard(LEVEL_EVENT_START, "Doomed"));
    FindGameObject("Doomed")->Destroy();
    Step(20);
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Doomed"));
}

} // namespace
