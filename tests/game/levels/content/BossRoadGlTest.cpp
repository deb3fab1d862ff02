// The shore's red gate stand on the OpenGL back end: the tank driven up beside it, the gate with
// the boss's colours and its sign in view. Needs a display (the test run uses Xvfb) and skips
// without one. The read-back goes to TestOutput/level1_boss_stand.png.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/gui/GUIImage.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class BossRoadGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Boss road test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\level1.scn";
    }

    void TearDown() override { Window.Stop(); }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

TEST_F(BossRoadGl, TheRedGateStandIsInViewBesideTheTank)
{
    testing::internal::CaptureStdout();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Window.Frame(0.02));
    GameObject* tank = FindGameObject("TankPlayer");
    ASSERT_NE(tank, nullptr);
    tank->GetTransform()->SetWorldPosition({14.0f, 0.0f, -13.0f});
    tank->GetTransform()->Dirty = 1;
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(Window.Frame(0.02));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("Cannot load"), std::string::npos) << printed;
    if (GUIImage* cursor = engine->GUI.GetCursor())
        cursor->Visible = false;
    ASSERT_TRUE(Window.Frame(0.02));
    const platform::Image frame = qwtest::ReadBackAndSave("level1_boss_stand");
    ASSERT_GT(frame.Width, 0);

    // The red lintel above the gate: red well above green and blue.
    GameObject* lintel = FindGameObject("BossRoad_Lintel");
    ASSERT_NE(lintel, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(qwtest::WorldToPixel(lintel->GetTransform()->GetWorldPosition(), frame, x, y));
    ASSERT_TRUE(x > 0 && y > 0 && x < frame.Width && y < frame.Height) << x << " " << y;
    const uint8_t* p = &frame.Rgba[size_t(y * frame.Width + x) * 4];
    EXPECT_GT(int(p[0]), int(p[1]) + 20) << "lintel at " << x << "," << y;
    EXPECT_GT(int(p[0]), int(p[2]) + 20) << "lintel at " << x << "," << y;
}

} // namespace
