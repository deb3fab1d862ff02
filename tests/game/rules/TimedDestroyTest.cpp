/*
 * Checks that TimedDestroy counts its KillTime down by each frame's time and destroys its object
 * once nothing is left. The first test loads a scene built from a table of times and keeps its own
 * copy of every countdown to compare with the component after each frame. The second makes an
 * object pending destruction first and counts its entries in the engine's destroy queue.
 */
#include "game/rules/TimedDestroy.h"

#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

class TimedDestroyTest : public qwtest::ScenarioHarness
{
protected:
    // The null check stands before the index comparison, so a name that finds no object gives 0
    // instead of reading through null.
    int QueuedTimes(const char* name)
    {
        const GameObject* object = FindGameObject(name);
        int n = 0;
        for (int32_t index : engine->Objects.DestroyQueue)
            n += object && index == object->Index;
        return n;
    }
};

// Each object goes at the end of the frame in which the frame times summed from its first
// update reach its "KillTime"; the count goes on in place.
TEST_F(TimedDestroyTest, DestroysItsObjectWhenItsTimeRunsOut)
{
    struct Case
    {
        const char* Name;
        const char* KillTime; // as the scene writes it, "" for none
        float Seconds;
    } cases[] = {{"Zero", "0", 0.0f}, {"Negative", "-1", -1.0f}, {"Short", "0.1", 0.1f}, {"Default", "", 5.0f}};
    std::string scene;
    for (const Case& c : cases)
    {
        scene += std::string("object ") + c.Name + "\n  component TimedDestroy\n";
        // Leaving the field line out, rather than writing an empty value, is what lets the
        // component keep its own default of 5 seconds.
        if (*c.KillTime)
            scene += std::string("    KillTime = ") + c.KillTime + "\n";
        scene += "  object Child\n";
    }
    scene += "object Sleeping\n  component TimedDestroy\n    Active = 0\n    KillTime = 0\n";
    LoadReadable(scene);
    EXPECT_EQ(Find<TimedDestroy>("Default")->KillTime, 5.0f) << "data without a KillTime";
    std::map<std::string, float> left;
    std::map<std::string, bool> gone;
    for (const Case& c : cases)
        left[c.Name] = c.Seconds;
    // The frames must add up to at least the longest time, 5 seconds, or the check after the loop
    // fails; at 0.02 seconds a frame they make 6.
    for (int frame = 1; frame <= 300; ++frame)
    {
        Step();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            if (gone[c.Name])
                continue;
            // Subtracting frame by frame repeats the component's own float rounding, which is why
            // KillTime can be compared exactly below.
            left[c.Name] -= FrameTimer::DeltaTime;
            gone[c.Name] = left[c.Name] <= 0.0f;
            if (gone[c.Name])
            {
                EXPECT_EQ(FindGameObject(c.Name), nullptr) << "frame " << frame;
                continue;
            }
            ASSERT_NE(FindGameObject(c.Name), nullptr) << "frame " << frame;
            EXPECT_EQ(Find<TimedDestroy>(c.Name)->KillTime, left[c.Name]);
        }
    }
    for (const Case& c : cases)
        EXPECT_TRUE(gone[c.Name]) << c.Name;
    EXPECT_EQ(FindGameObject("Child"), nullptr) << "children go with their object";
    EXPECT_NE(FindGameObject("Sleeping"), nullptr) << "an inactive timer does not count";
    EXPECT_EQ(Find<TimedDestroy>("Sleeping")->KillTime, 0.0f);
}

// An object already pending destruction is not queued again, while the count goes on.
TEST_F(TimedDestroyTest, LeavesAnObjectAlreadyPendingDestruction)
{
    LoadReadable("object Doomed\n  component TimedDestroy\n    KillTime = 0\n");
    FindGameObject("Doomed")->Destroy();
    ASSERT_EQ(QueuedTimes("Doomed"), 1);
    Step();
    EXPECT_EQ(FindGameObject("Doomed"), nullptr);

    LoadReadable("object Twice\n  component TimedDestroy\n    KillTime = 1\n");
    Step();
    FindGameObject("Twice")->Destroy();
    TimedDestroy* timer = Find<TimedDestroy>("Twice");
    timer->KillTime = 0.0f;
    // Calling Update directly, with no frame between, keeps the object queued and the timer
    // pointer valid. Two calls of 0.02 take KillTime from 0 to -0.04.
    timer->Update(0.02f);
    timer->Update(0.02f);
    EXPECT_EQ(QueuedTimes("Twice"), 1);
    EXPECT_FLOAT_EQ(timer->KillTime, -0.04f);
}

} // namespace
