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
#include "game/scenarios/narrative/UI_Questlog.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace
{

struct LevelStart
{
    const char* Level; // scene name without ".scn"
    const char* Ahead; // an object the start view must hold
};

void PrintTo(const LevelStart& level, std::ostream* out)
{
    *out << level.Level;
}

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

// The free-aim levels' HUD: the wallet's coin counter at the top left (from the mount on
// "GunEmplacSys"), the tank's own health bar at the top right and its reticle in the middle.
// The read-backs go to TestOutput/<level>_hud.png.
class FreeAimHudGl : public LevelStartGl
{
};

TEST_P(FreeAimHudGl, TheCoinCounterTheHealthBarAndTheReticleAreDrawn)
{
    EXPECT_EQ(Printed.find("Cannot load"), std::string::npos) << Printed;
    const platform::Image frame = qwtest::ReadBackAndSave(std::string(GetParam().Level) + "_hud");
    ASSERT_EQ(frame.Width, 1280);
    ASSERT_EQ(frame.Height, 720);
    // The gold coin at the left end of the counter, in the counter's 239 x 67 square round
    // (210, 131): some gold pixels in the square's left end.
    int gold = 0;
    for (int y = 101; y <= 162; ++y)
        for (int x = 95; x <= 140; ++x)
        {
            const uint8_t* px = &frame.Rgba[size_t(y * frame.Width + x) * 4];
            gold += px[0] > 180 && px[1] > 120 && px[2] < 100;
        }
    EXPECT_GT(gold, 100);
    // The full health bar: green, 167 wide, inside its frame near the top right corner.
    const float barR = MeanAround(frame, 1195, 30, 4, 0), barG = MeanAround(frame, 1195, 30, 4, 1),
                barB = MeanAround(frame, 1195, 30, 4, 2);
    EXPECT_GT(barG, barR + 20.0f);
    EXPECT_GT(barG, barB + 20.0f);
    // The reticle's white ring, 64 across, round the middle of the view: its whitest pixel
    // where the ring crosses the line above the middle.
    int ring = 0;
    for (int y = 320; y <= 345; ++y)
    {
        const uint8_t* px = &frame.Rgba[size_t(y * frame.Width + 640) * 4];
        ring = std::max(ring, int(std::min({px[0], px[1], px[2]})));
    }
    EXPECT_GT(ring, 200);
}

// The quest log at the start of the levels that script one: three seconds in, its first task
// ("Go to the next gate") is on show at full strength, its white text drawn over the panel at
// the top right. The read-backs go to TestOutput/<level>_questlog.png.
class QuestLogAtStartGl : public LevelStartGl
{
};

TEST_P(QuestLogAtStartGl, TheFirstTaskIsOnShowAndReadable)
{
    GameObject* hud = FindGameObject("HUD");
    ASSERT_NE(hud, nullptr);
    const UI_Questlog* quest = hud->Get<UI_Questlog>();
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->MessageIndex, 7) << "the first task is to go to the gate";
    ASSERT_NE(quest->MessageImage, nullptr);
    EXPECT_TRUE(quest->MessageImage->Active);
    EXPECT_GE(quest->MessageImage->Colour.a, 0.99f) << "the message has not faded in";
    const platform::Image frame = qwtest::ReadBackAndSave(std::string(GetParam().Level) + "_questlog");
    ASSERT_EQ(frame.Width, 1280);
    ASSERT_EQ(frame.Height, 720);
    // The message's 216 x 57 box, centred 9.5 right of and below the panel's centre (1094, 71):
    // its letters are near white on the dark panel.
    int white = 0;
    for (int y = 52; y < 109; ++y)
        for (int x = 996; x < 1211; ++x)
        {
            const uint8_t* px = &frame.Rgba[size_t(y * frame.Width + x) * 4];
            white += std::min({px[0], px[1], px[2]}) > 200;
        }
    EXPECT_GT(white, 300) << "the task's text is faint or missing";
}

INSTANTIATE_TEST_SUITE_P(Levels, QuestLogAtStartGl,
                         testing::Values(LevelStart{"level1", "Gate_A"}, LevelStart{"level2", "Gate_R1"}),
                         [](const testing::TestParamInfo<LevelStart>& info) { return std::string(info.param.Level); });

INSTANTIATE_TEST_SUITE_P(Levels, FreeAimHudGl,
                         testing::Values(LevelStart{"laserlevel", "gate1"}, LevelStart{"level3", "NoEntryGate"},
                                         LevelStart{"bosslevel", "BossGateEntrance"}),
                         [](const testing::TestParamInfo<LevelStart>& info) { return std::string(info.param.Level); });

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartGl,
                         testing::Values(LevelStart{"level1", "Gate_A"}, LevelStart{"level2", "Gate_R1"},
                                         LevelStart{"arena", "StartFlag"}),
                         [](const testing::TestParamInfo<LevelStart>& info) { return std::string(info.param.Level); });

} // namespace
