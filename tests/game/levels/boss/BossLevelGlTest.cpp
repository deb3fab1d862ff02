// "bosslevel.scn" in the running engine on the OpenGL back end: the tank is put in the arena's
// entrance and the entrance plays through, the frames of its shots saved to TestOutput
// (bosslevel_intro.png, bosslevel_shot1.png ... bosslevel_fight.png). Needs a display (the test
// run uses Xvfb) and skips without one.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/enemies/boss/Enemy_Roenin_Main.h"
#include "game/levels/boss/BossGate.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

class BossLevelGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Boss level test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\bosslevel.scn";
        testing::internal::CaptureStdout();
        RunFrames(30);
        Printed = testing::internal::GetCapturedStdout();
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }
    void TearDown() override { Window.Stop(); }
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(Window.Frame(0.02));
    }
    BossGate* Gate() const
    {
        GameObject* object = FindGameObject("BossGateEntrance");
        return object ? object->Get<BossGate>() : nullptr;
    }
    bool RunUntil(BossGateState state, int limit)
    {
        for (int i = 0; i < limit && Gate()->State != state; ++i)
            RunFrames(1);
        return Gate()->State == state;
    }
    // How many distinct coarse colours the frame shows: a frame of one flat colour shows nothing.
    static size_t Colours(const platform::Image& frame)
    {
        std::set<int> seen;
        for (size_t i = 0; i + 3 < frame.Rgba.size(); i += 4 * 97)
            seen.insert((frame.Rgba[i] >> 5) << 6 | (frame.Rgba[i + 1] >> 5) << 3 | (frame.Rgba[i + 2] >> 5));
        return seen.size();
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    std::string Printed;
};

TEST_F(BossLevelGl, EntrancePlaysTheBossShotsAndHandsTheFightBack)
{
    ASSERT_NE(Gate(), nullptr) << Printed;
    GameObject* player = FindGameObject("Player");
    ASSERT_NE(player, nullptr);
    player->GetTransform()->SetPosition({0.0f, 0.0f, 34.0f});
    RunFrames(3);
    ASSERT_EQ(Gate()->State, BossGateState::IntroShot);

    struct Shot
    {
        BossGateState State;
        const char* Name;
    };
    for (const Shot& shot : {Shot{BossGateState::IntroShot, "bosslevel_intro"}, Shot{BossGateState::Shot1, "bosslevel_shot1"},
                             Shot{BossGateState::Shot2, "bosslevel_shot2"}, Shot{BossGateState::Shot3, "bosslevel_shot3"},
                             Shot{BossGateState::Shot4, "bosslevel_shot4"}})
    {
        ASSERT_TRUE(RunUntil(shot.State, 400)) << shot.Name;
        RunFrames(40);
        const platform::Image frame = qwtest::ReadBackAndSave(shot.Name);
        ASSERT_FALSE(frame.Rgba.empty());
        EXPECT_GT(Colours(frame), 3u) << shot.Name;
    }
    // The close-up ends on the level's timer, the camera flies back and the fight begins.
    for (int i = 0; i < 1500 && Gate()->Active; ++i)
        RunFrames(1);
    EXPECT_FALSE(Gate()->Active);
    const Enemy_Roenin_Main* boss = FindGameObject("Enemy_Roenin")->Get<Enemy_Roenin_Main>();
    EXPECT_NE(boss->State, BossState::Intro);
    EXPECT_NE(boss->State, BossState::IntroDone);
    const Camera* playerCamera = FindGameObject("PlayerTankCam")->GetCamera();
    EXPECT_EQ(GetCameraSystem()->ActiveCamera, playerCamera->Index);
    RunFrames(20);
    qwtest::ReadBackAndSave("bosslevel_fight");
}

} // namespace
