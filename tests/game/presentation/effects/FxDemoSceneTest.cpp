// The effects demo scene headless for a minute of game time: every flame and explosion goes by
// itself, with its parts, and nothing else is made or lost.

#include "engine/core/objects/GameObject.h"
#include "engine/platform/system/Random.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>

namespace
{

class FxDemoScene : public qwtest::ScenarioHarness
{
protected:
    FxDemoScene() { FirstScene = "Assets\\Scenes\\fx_demo.scn"; }
    void SetUp() override
    {
        qwtest::ScenarioHarness::SetUp();
        platform::SetGameRandSource(nullptr);
    }
    int AliveObjects() const
    {
        int n = 0;
        for (const GameObject& object : engine->Objects.Objects)
            n += object.Alive != 0;
        return n;
    }
};

TEST_F(FxDemoScene, EveryFlameAndExplosionRemovesItself)
{
    const char* const effects[] = {"DemoFlameA", "DemoFlameB", "DemoMush", "DemoRound", "DemoSmoke"};
    // Each effect object with its parts: four rings and the embers, the cloud, none, none.
    const int parts = 2 * (1 + 4 + 1) + 2 + 1 + 1;
    for (const char* name : effects)
        ASSERT_NE(FindGameObject(name), nullptr) << name;
    const int start = AliveObjects();
    for (int frame = 0; frame < 3000; ++frame)
        Step();
    for (const char* name : effects)
        EXPECT_EQ(FindGameObject(name), nullptr) << name;
    EXPECT_EQ(AliveObjects(), start - parts) << "the object count is back to the scene without its effects";
    EXPECT_NE(FindGameObject("TankPlayer"), nullptr);
    EXPECT_NE(FindGameObject("HoverSmoke"), nullptr);
}

} // namespace
