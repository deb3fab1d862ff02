// The shore's red gate stand on the OpenGL back end: the tank driven up beside it, the gate with
// the boss's colours and its sign in view. Needs a display (the test run uses Xvfb) and skips
// without one. The read-backs go to TestOutput/level1_boss_stand.png and, for the briefing's second
// page with the stand's hint, level1_boss_hint.png, and once the road is bought at the stand (the
// radio's hint on the screen, the beacon lit), level1_boss_road_bought.png.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/rules/PlayerEvents.h"
#include "game/scenarios/narrative/UI_Narrative_Overlay.h"
#include "game/scenarios/story/NarrativeScenario.h"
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

    // The briefing's second page, whose last line points at the stand, held on the screen.
    GameObject* intro = FindGameObject("Script_Intro");
    ASSERT_NE(intro, nullptr);
    const auto* briefing = intro->Get<NarrativeScenario>();
    ASSERT_NE(briefing, nullptr);
    EXPECT_EQ(briefing->String6, "The red gate stand sells the boss road.");
    bool held = false;
    for (int i = 0; i < 600 && !held; ++i)
    {
        ASSERT_TRUE(Window.Frame(0.02));
        held = briefing->CurrentLine == 1 && briefing->TextState == TextHold;
    }
    ASSERT_TRUE(held) << "the briefing never showed its second page";
    EXPECT_GT(qwtest::ReadBackAndSave("level1_boss_hint").Width, 0);

    // The purchase, announced as the wallet does at the stand, with the tank in the stand's zone.
    tank->GetTransform()->SetWorldPosition({17.0f, 0.0f, -11.0f});
    tank->GetTransform()->Dirty = 1;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Window.Frame(0.02));
    QueuePlayerEvent(PLAYER_BUY);
    GameObject* radio = FindGameObject("Radio_BossRoad");
    ASSERT_NE(radio, nullptr);
    const auto* overlay = radio->Get<UI_Narrative_Overlay>();
    ASSERT_NE(overlay, nullptr);
    bool typing = false;
    // The hint waits while the briefing and the purchase message show.
    for (int i = 0; i < 1500 && !typing; ++i)
    {
        ASSERT_TRUE(Window.Frame(0.02));
        typing = overlay->State == OverlayPlaying;
    }
    ASSERT_TRUE(typing) << "the radio never gave the stand's hint";
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(Window.Frame(0.02));
    GameObject* beacon = FindGameObject("BossRoad_Beacon");
    ASSERT_NE(beacon, nullptr);
    EXPECT_TRUE(beacon->GetRenderer() && beacon->GetRenderer()->IsActive());
    EXPECT_GT(qwtest::ReadBackAndSave("level1_boss_road_bought").Width, 0);
}

} // namespace
