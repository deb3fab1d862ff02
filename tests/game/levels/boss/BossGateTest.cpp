#include "game/levels/boss/BossGate.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/boss/Enemy_Roenin_Main.h"
#include "game/presentation/CameraShake.h"
#include "game/rules/CineMgr.h"
#include "game/rules/LevelEvent.h"
#include "tests/game/levels/WorldHarness.h"

#include <string>

namespace
{

struct BossGateSetup
{
    std::string GateFields;     // extra BossGate field lines
    std::string IntroFlyTime = "4";
    bool WithParts = true;      // the children and the boss
};

// The arena entrance in front of the player's rig, its five cameras, light and emitter, a boss
// under the floor and the free-aim tank's objects that the entrance hides and gives back.
std::string BossArena(const BossGateSetup& s)
{
    std::string text = "object TankPlayer\n"
                       "  component Collision3D\n"
                       "    Type = 2\n"
                       "    Dimensions = 1 1 1\n"
                       "    MaskLayer = 3\n"
                       "  object GunEmplacSys\n"
                       "    component Collision3D\n"
                       "      Type = 2\n"
                       "      Dimensions = 0.5 0.5 0.5\n"
                       "      MaskLayer = 3\n"
                       "object Drop\n"
                       "  component Collision3D\n"
                       "    MaskLayer = 8\n"
                       "object TankRig\n"
                       "  position 0 6 -70\n"
                       "  object TankCamY\n"
                       "    object PlayerTankCam\n"
                       "      component Camera\n"
                       "        Active = 1\n"
                       "object Enemy_Roenin_BossScriptedData\n"
                       "  component Collision3D\n"
                       "    Active = 0\n"
                       "    MaskLayer = 6\n";
    if (s.WithParts)
        text += "object Enemy_Roenin\n"
                "  position 0 -50 0\n"
                "  component Enemy_Roenin_Main\n"
                "    Active = 0\n"
                "    IntroFlyTime = " +
                s.IntroFlyTime +
                "\n"
                "  component GenericHealth\n"
                "    Active = 0\n"
                "    Health = 3000\n";
    text += "object Entrance\n"
            "  position 0 0 -20\n"
            "  component Collision3D\n"
            "    Type = 2\n"
            "    Dimensions = 5 5 5\n"
            "    MaskLayer = 6\n"
            "  component BossGate\n"
            "    Cam4StartEvent = Cam4Go\n"
            "    Cam4CompleteEvent = Cam4Done\n"
            "    TurretEventName = TurretUp\n"
            "    ReadyEventName = FightOn\n" +
            s.GateFields;
    if (!s.WithParts)
        return text;
    text += "  object Gate\n"
            "    component Collision3D\n"
            "      Active = 0\n"
            "      MaskLayer = 0\n"
            "  object Camera\n"
            "    position 0 20 20\n"
            "    component Camera\n"
            "      Active = 0\n"
            "    component CameraShake\n"
            "  object Camera1\n"
            "    position 10 5 0\n"
            "    component Camera\n"
            "      Active = 0\n"
            "    component CameraShake\n";
    for (const char* name : {"Camera2", "Camera3", "Camera4"})
        text += std::string("  object ") + name + "\n    component Camera\n      Active = 0\n";
    text += "  object LightEffect\n"
            "    component Renderer\n"
            "      Active = 1\n"
            "      Color = 1 1 1 1\n"
            "  object LightPE\n"
            "    component ParticleSystem\n"
            "      Active = 1\n"
            "      EmitRate = 0.1\n";
    return text;
}

class BossGateTest : public qwtest::WorldHarness
{
protected:
    void TearDown() override
    {
        CineMgr::Instance().Reset();
        WorldHarness::TearDown();
    }
    void Load(const BossGateSetup& setup)
    {
        // The boss's own moves draw random numbers; their values do not matter here.
        for (int i = 0; i < 50000; ++i)
            QueueDraws({16383});
        LoadReadable(BossArena(setup));
        Step();
        CineMgr::Instance().Reset();
        CineMgr::Instance().CreateBorders();
        TransformOf("TankCamY")->SetEulerRadians(0.25f, 0.0f, 0.0f);
        Step();
    }
    BossGate* Gate() const { return Find<BossGate>("Entrance"); }
    Enemy_Roenin_Main* Boss() const { return Find<Enemy_Roenin_Main>("Enemy_Roenin"); }
    // The name of the object whose camera the camera system shows.
    std::string ActiveCameraName() const
    {
        const CameraSystem* cameras = GetCameraSystem();
        for (const char* name : {"PlayerTankCam", "Camera", "Camera1", "Camera2", "Camera3", "Camera4"})
        {
            const GameObject* object = FindGameObject(name);
            const Camera* camera = object ? object->GetCamera() : nullptr;
            if (camera && cameras && cameras->ActiveCamera == camera->Index)
                return name;
        }
        return "-";
    }
    bool ColliderOn(const char* name) const
    {
        const Collision3D* collider = ColliderOf(name);
        return collider && collider->Active;
    }
    // Frames until the gate's state is `state`, at most limit; the seconds taken, or -1.
    float SecondsUntil(BossGateState state, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (Gate()->State == state)
                return i * 0.02f;
            StepFrames(1);
        }
        return -1.0f;
    }
};

// The whole entrance with the defaults: the arena closes behind the tank, which is hidden, the
// four shots follow on their cameras at 2 s each (an early Cam4Done is ignored), the camera
// flies back, and a second after landing the tank is back, its camera shows, the boss fights
// and the ready event is heard once.
TEST_F(BossGateTest, EntranceRunsTheShotsThenHandsTheFightToThePlayer)
{
    Load({});
    ASSERT_NE(Gate(), nullptr);
    EXPECT_FALSE(FindGameObject("LightEffect")->GetRenderer()->Active);
    EXPECT_EQ(FindGameObject("LightPE")->GetParticleSystem()->EmitRate, 9999.0f);
    EXPECT_EQ(ActiveCameraName(), "PlayerTankCam");

    Enter("Entrance", "TankPlayer");
    EXPECT_EQ(Gate()->State, BossGateState::IntroShot);
    EXPECT_FALSE(ColliderOn("Entrance"));
    EXPECT_TRUE(ColliderOn("Gate"));
    EXPECT_FALSE(ColliderOn("TankPlayer"));
    EXPECT_FALSE(ColliderOn("GunEmplacSys"));
    EXPECT_TRUE(Boss()->Active);
    EXPECT_TRUE(FindGameObject("LightEffect")->GetRenderer()->Active);
    EXPECT_FLOAT_EQ(FindGameObject("LightPE")->GetParticleSystem()->EmitRate, 0.1f);
    EXPECT_EQ(CineMgr::Instance().State, CineMgrState::Entering);
    EXPECT_TRUE(Find<CameraShake>("Camera")->IsShaking());
    EXPECT_TRUE(Find<CameraShake>("Camera1")->IsShaking());
    EXPECT_EQ(ActiveCameraName(), "Camera");

    QueueLevelEvent(LEVEL_EVENT_END, "Cam4Done"); // too early: nobody listens for it yet
    QueueLevelEvent(LEVEL_EVENT_END, "TurretUp");
    struct Shot
    {
        BossGateState State;
        float Length; // seconds since the shot before
        const char* Camera;
    };
    const Shot shots[] = {{BossGateState::Shot1, 2.0f, "Camera1"},
                          {BossGateState::Shot2, 2.0f, "Camera2"},
                          {BossGateState::Shot3, 2.0f, "Camera3"},
                          {BossGateState::Shot4, 2.0f, "Camera4"}};
    for (const Shot& shot : shots)
    {
        const float took = SecondsUntil(shot.State);
        ASSERT_GE(took, 0.0f) << static_cast<int>(shot.State);
        // The shot's own frame counts from the next one on.
        EXPECT_NEAR(took, shot.Length, 0.045f) << shot.Camera;
        EXPECT_EQ(ActiveCameraName(), shot.Camera);
    }
    EXPECT_TRUE(Gate()->TurretReady);
    EXPECT_FALSE(FindGameObject("LightEffect")->GetRenderer()->Active) << "faded out during the second shot";
    EXPECT_FALSE(FindGameObject("Camera3")->GetCamera()->Active);

    StepFrames(10);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Cam4Go"), 1);
    EXPECT_EQ(Gate()->State, BossGateState::Shot4);
    QueueLevelEvent(LEVEL_EVENT_END, "Cam4Done");
    ASSERT_GE(SecondsUntil(BossGateState::FlyToPlayerCamera, 5), 0.0f);
    EXPECT_EQ(ActiveCameraName(), "Camera");
    EXPECT_FALSE(FindGameObject("Camera4")->GetCamera()->Active);

    const float flight = SecondsUntil(BossGateState::HandBack);
    ASSERT_GT(flight, 0.0f);
    EXPECT_NEAR(flight, Gate()->FlightDistance / 20.0f, 0.2f);
    EXPECT_EQ(CineMgr::Instance().State, CineMgrState::Leaving);
    StepSecondsOf(1.1f);

    EXPECT_FALSE(Gate()->Active);
    EXPECT_EQ(ActiveCameraName(), "PlayerTankCam");
    EXPECT_TRUE(ColliderOn("TankPlayer"));
    EXPECT_TRUE(ColliderOn("GunEmplacSys"));
    EXPECT_TRUE(ColliderOn("Enemy_Roenin_BossScriptedData"));
    EXPECT_NE(Boss()->State, BossState::Intro);
    EXPECT_NE(Boss()->State, BossState::IntroDone);
    StepFrames(4);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "FightOn"), 1);
    // The player's camera was pushed back along its own axes and stays there.
    EXPECT_NEAR(TransformOf("PlayerTankCam")->Position.z, -35.0f, 1e-4f);
}

// Flights that would never meet the arrival test on their own: a step longer than twice the
// arrival radius passes the player's camera, and a camera that moved off the planned line is
// never within reach. Each lands on the player's camera, and the fight starts.
struct FlightCase
{
    const char* Name;
    const char* Speed;
    bool MoveTarget;
};

class BossGateFlightTest : public BossGateTest, public ::testing::WithParamInterface<FlightCase>
{
};

TEST_P(BossGateFlightTest, FlightEndsWhenItPassesOrMissesThePlayerCamera)
{
    const FlightCase& c = GetParam();
    Load({std::string("    CamAnimSpeed = ") + c.Speed +
          "\n    BossAnimDuration = 0.2\n    Cam1Time = 0.2\n    Cam2Time = 0.2\n    Cam3Time = 0.2\n"});
    Enter("Entrance", "TankPlayer");
    ASSERT_GE(SecondsUntil(BossGateState::Shot4), 0.0f);
    if (c.MoveTarget)
        TransformOf("TankRig")->SetPosition({30.0f, 6.0f, -70.0f});
    QueueLevelEvent(LEVEL_EVENT_END, "Cam4Done");
    ASSERT_GE(SecondsUntil(BossGateState::FlyToPlayerCamera, 5), 0.0f);
    ASSERT_GE(SecondsUntil(BossGateState::HandBack, 500), 0.0f) << "the flight never ended";
    StepFrames(2);
    const Vec3 gap = TransformOf("PlayerTankCam")->GetWorldPosition() - TransformOf("Camera")->GetWorldPosition();
    EXPECT_LE(Vec3Dot(gap, gap), 5.0f);
    // The shots were short: the boss may still be rising, and the gate waits for it.
    for (int i = 0; i < 400 && Gate()->Active; ++i)
        StepFrames(1);
    EXPECT_FALSE(Gate()->Active);
    EXPECT_NE(Boss()->State, BossState::Intro);
    EXPECT_NE(Boss()->State, BossState::IntroDone) << "the fight has begun";
    EXPECT_EQ(ActiveCameraName(), "PlayerTankCam");
    EXPECT_TRUE(ColliderOn("TankPlayer"));
}

INSTANTIATE_TEST_SUITE_P(Flights, BossGateFlightTest,
                         ::testing::Values(FlightCase{"Overshoot", "400", false}, FlightCase{"MovedTarget", "20", true},
                                           FlightCase{"FastAndMoved", "250", true}),
                         [](const ::testing::TestParamInfo<FlightCase>& info) { return std::string(info.param.Name); });

// A boss that is still rising at the hand-back: the tank and its camera come back at once, and
// the fight starts in the frame the boss is up instead of never.
TEST_F(BossGateTest, SlowBossStartsFightingOnceItHasRisen)
{
    Load({"    CamAnimSpeed = 200\n", "30"});
    Enter("Entrance", "TankPlayer");
    ASSERT_GE(SecondsUntil(BossGateState::Shot4), 0.0f);
    QueueLevelEvent(LEVEL_EVENT_END, "Cam4Done");
    ASSERT_GE(SecondsUntil(BossGateState::HandBack), 0.0f);
    StepSecondsOf(1.1f);
    EXPECT_EQ(Boss()->State, BossState::Intro);
    EXPECT_TRUE(Gate()->Active) << "still waiting for the boss";
    EXPECT_TRUE(ColliderOn("TankPlayer"));
    EXPECT_EQ(ActiveCameraName(), "PlayerTankCam");
    StepFrames(4);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "FightOn"), 1);

    int frames = 0;
    while (Gate()->Active && frames < 2000)
    {
        EXPECT_TRUE(Boss()->State == BossState::Intro || Boss()->State == BossState::IntroDone);
        StepFrames(1);
        ++frames;
    }
    ASSERT_LT(frames, 2000);
    EXPECT_GT(frames * 0.02f, 15.0f) << "it waited for the boss";
    EXPECT_NE(Boss()->State, BossState::Intro);
    EXPECT_NE(Boss()->State, BossState::IntroDone) << "the fight has begun";
    StepFrames(4);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "FightOn"), 1) << "control is given back once";
}

// Contacts and events that must not move the sequence: a drop in the volume, a second contact
// after the entry, an empty-named end event in the fourth shot, and a second turret event.
TEST_F(BossGateTest, StrayContactsAndEventsChangeNothing)
{
    Load({});
    Enter("Entrance", "Drop");
    StepFrames(5);
    EXPECT_EQ(Gate()->State, BossGateState::Waiting);
    EXPECT_TRUE(ColliderOn("TankPlayer"));

    Enter("Entrance", "TankPlayer");
    EXPECT_FALSE(ColliderOn("Entrance")) << "the own collider goes, so the collision step cannot restart it";
    ASSERT_GE(SecondsUntil(BossGateState::Shot4), 0.0f);
    QueueLevelEvent(LEVEL_EVENT_END, "");
    QueueLevelEvent(LEVEL_EVENT_END, "Cam4Doneish");
    StepFrames(10);
    EXPECT_EQ(Gate()->State, BossGateState::Shot4);
}

// The light fades only in the second shot: a short second shot leaves it part-lit and shown.
TEST_F(BossGateTest, ShortSecondShotLeavesTheLightPartlyVisible)
{
    Load({"    Cam2Time = 0.5\n"});
    Enter("Entrance", "TankPlayer");
    ASSERT_GE(SecondsUntil(BossGateState::Shot3), 0.0f);
    const Renderer* light = FindGameObject("LightEffect")->GetRenderer();
    EXPECT_TRUE(light->Active);
    EXPECT_NEAR(light->GetColor().a, 0.5f, 0.03f);
    StepSecondsOf(1.0f);
    EXPECT_NEAR(light->GetColor().a, 0.5f, 0.03f);
    EXPECT_EQ(FindGameObject("LightPE")->GetParticleSystem()->EmitRate, 9999.0f);
}

// An entrance without any of its parts and no boss still gives the tank back.
TEST_F(BossGateTest, EntranceWithoutItsPartsStillGivesTheTankBack)
{
    BossGateSetup setup;
    setup.WithParts = false;
    setup.GateFields = "    BossAnimDuration = 0.1\n    Cam1Time = 0.1\n    Cam2Time = 0.1\n    Cam3Time = 0.1\n";
    Load(setup);
    Enter("Entrance", "TankPlayer");
    EXPECT_FALSE(ColliderOn("TankPlayer"));
    ASSERT_GE(SecondsUntil(BossGateState::Shot4), 0.0f);
    QueueLevelEvent(LEVEL_EVENT_END, "Cam4Done");
    StepSecondsOf(1.5f);
    EXPECT_FALSE(Gate()->Active);
    EXPECT_TRUE(ColliderOn("TankPlayer"));
    EXPECT_EQ(ActiveCameraName(), "PlayerTankCam");
}

} // namespace
