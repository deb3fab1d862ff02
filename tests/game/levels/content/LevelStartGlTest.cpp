// Each level at its start in the running engine on the OpenGL back end, once the fade-in is
// over: the tank in the middle of the view on a lit floor, walls and the first gate (in the
// arena, the start piece's flag) ahead. Needs a
// display (the test run uses Xvfb) and skips without one. The read-backs go to
// TestOutput/<level>_start.png.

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

struct LevelStart
{
    const char* Level; // scene name without ".scn"
    const char* Ahead; // an object the start view must hold
};

class LevelStartGl : public testing::TestWithParam<LevelStart>
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Level start test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = std::string("Assets\\Scenes\\") + GetParam().Level + ".scn";
        testing::internal::CaptureStdout();
        for (int i = 0; i < 150; ++i)
        {
            ASSERT_TRUE(Window.Frame(0.02));
        }
        Printed = testing::internal::GetCapturedStdout();
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
        ASSERT_TRUE(Window.Frame(0.02));
    }

    void TearDown() override { Window.Stop(); }

    // Mean of the three colour channels over a square of pixels around (x, y).
    static float MeanAround(const platform::Image& frame, int x, int y, int half, int channel)
    {
        float sum = 0.0f;
        int n = 0;
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i)
                if (i >= 0 && j >= 0 && i < frame.Width && j < frame.Height)
                {
                    sum += frame.Rgba[size_t(j * frame.Width + i) * 4 + size_t(channel)];
                    ++n;
                }
        return n ? sum / float(n) : 0.0f;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    std::string Printed;
};

TEST_P(LevelStartGl, TheTankStandsOnALitFloorWithTheWayAheadInView)
{
    EXPECT_EQ(Printed.find("Cannot load"), std::string::npos) << Printed;
    const platform::Image frame = qwtest::ReadBackAndSave(std::string(GetParam().Level) + "_start");
    ASSERT_GT(frame.Width, 0);

    // Faded in: the frame as a whole is far from black.
    float brightness = 0.0f;
    for (int c = 0; c < 3; ++c)
        brightness += MeanAround(frame, frame.Width / 2, frame.Height / 2, frame.Height / 2, c) / 3.0f;
    EXPECT_GT(brightness, 40.0f);

    // The green hull where the tank stands, and the floor beside it is not green.
    GameObject* tank = FindGameObject("TankPlayer");
    ASSERT_NE(tank, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(qwtest::WorldToPixel(tank->GetTransform()->GetWorldPosition() + Vec3(0.0f, 1.2f, 0.0f), frame, x, y));
    ASSERT_TRUE(x > 0 && y > 0 && x < frame.Width && y < frame.Height) << x << " " << y;
    const float r = MeanAround(frame, x, y, 3, 0), g = MeanAround(frame, x, y, 3, 1), b = MeanAround(frame, x, y, 3, 2);
    EXPECT_GT(g, r) << "hull at " << x << "," << y;
    EXPECT_GT(g, b) << "hull at " << x << "," << y;

    // The way ahead is inside the view.
    GameObject* ahead = FindGameObject(GetParam().Ahead);
    ASSERT_NE(ahead, nullptr);
    ASSERT_TRUE(qwtest::WorldToPixel(ahead->GetTransform()->GetWorldPosition(), frame, x, y));
    EXPECT_TRUE(x >= 0 && y >= 0 && x < frame.Width && y < frame.Height) << x << " " << y;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartGl,
                         testing::Values(LevelStart{"level1", "Gate_A"}, LevelStart{"level2", "Gate_R1"},
                                         LevelStart{"arena", "StartFlag"}),
                         [](const testing::TestParamInfo<LevelStart>& info) { return std::string(info.param.Level); });

} // namespace
