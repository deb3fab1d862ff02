// The boss arena in the running engine on the OpenGL back end: the boss rises, its health bar
// shows at the top of the screen, a rocket salvo marks its landing points with rings on the
// ground, and the laser beam fires. Needs a display (the test run uses Xvfb) and skips without
// one. Read-backs go to TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/platform/assets/ImageFile.h"
#include "game/enemies/boss/Enemy_Roenin_Main.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

namespace
{

class BossDemoGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Boss demo test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\s4_boss_demo.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\s4_boss_demo.scn");
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }
    void TearDown() override { Window.Stop(); }

    void RunFrame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(Window.Frame(0.025));
    }
    bool RunUntil(BossState s, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (Boss() && Boss()->State == s)
                return true;
            RunFrame();
        }
        return Boss() && Boss()->State == s;
    }
    Enemy_Roenin_Main* Boss() const
    {
        GameObject* object = FindGameObject("Enemy_Roenin");
        return object ? object->Get<Enemy_Roenin_Main>() : nullptr;
    }
    // Pixels in the rows [y0, y1) of the frame where one channel clearly leads the other two.
    static int CountDominant(const platform::Image& f, int channel, int y0, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < f.Width; ++x)
            {
                const uint8_t* p = &f.Rgba[static_cast<size_t>(y * f.Width + x) * 4];
                const int c = p[channel], o1 = p[(channel + 1) % 3], o2 = p[(channel + 2) % 3];
                n += c > 120 && c > o1 + 60 && c > o2 + 60;
            }
        return n;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

TEST_F(BossDemoGl, HealthBarRocketSalvoAndLaserAreDrawn)
{
    const bool engaged = RunUntil(BossState::Engage, 400);
    ASSERT_NE(Boss(), nullptr);
    ASSERT_TRUE(engaged) << "the starter wakes the boss and starts the fight; state " << int(Boss()->State) << " started " << int(Boss()->Started) << " y " << Boss()->Own.Get()->Position.y;
    RunFrame(10);
    const platform::Image bar = qwtest::ReadBackAndSave("s4_boss_demo_healthbar");
    // The frame is read bottom-up or top-down alike for this check: the bar sits in one band.
    const int top = CountDominant(bar, 1, 0, bar.Height / 8);
    const int bottom = CountDominant(bar, 1, bar.Height - bar.Height / 8, bar.Height);
    EXPECT_GT(top + bottom, 2000) << "the green bar across the top of the screen";

    Boss()->RocketTimer = Boss()->RocketFireCD;
    ASSERT_TRUE(RunUntil(BossState::RocketSalvo, 5));
    RunFrame(100);
    EXPECT_GE(qwtest::CountLive(*engine, "RoeninRocket"), 2);
    qwtest::SaveFrame(qwtest::ReadBackFrame(), "s4_boss_demo_salvo");

    Boss()->SetState(static_cast<int32_t>(BossState::LaserCharge));
    ASSERT_TRUE(RunUntil(BossState::LaserFire, 200));
    RunFrame(20);
    const platform::Image laser = qwtest::ReadBackAndSave("s4_boss_demo_laser");
    EXPECT_GT(CountDominant(laser, 0, 0, laser.Height), 3000) << "the red beam";
}

} // namespace
