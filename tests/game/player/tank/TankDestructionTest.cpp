#include "game/player/tank/TankDestruction.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/PlayerEvents.h"
#include "game/presentation/CameraShake.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class TankDestructionTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        Recorder.Listen(PlayerEventType::KeyOf(PLAYER_DEAD));
    }

    // A tank at (4, 1, -2) with a renderer on itself, one on a child and one on a grandchild,
    // and, unless left out, the camera with an inactive shake.
    void LoadTank(const std::string& fields, bool withCamera = true)
    {
        std::string scene = "object TankPlayer\n"
                            "  position 4 1 -2\n"
                            "  component Renderer\n"
                            "  component TankDestruction\n"
                            "    SmallExplosion = Expl_Small\n"
                            "    LargeExplosion = Expl_Large\n" +
                            fields +
                            "  object Part\n"
                            "    component Renderer\n"
                            "    object Deep\n"
                            "      component Renderer\n";
        if (withCamera)
            scene += "object PlayerTankCam\n"
                     "  component CameraShake\n"
                     "    Active = 0\n"
                     "    Interval = 100\n";
        LoadReadable(scene);
        Step();
        Destruction = Find<TankDestruction>("TankPlayer");
        ASSERT_NE(Destruction, nullptr);
    }
    bool RendererActive(const char* name) { return FindGameObject(name)->GetRenderer()->Active; }
    static void PlentyOfDraws()
    {
        for (int i = 0; i < 400; ++i)
            QueueDraws({16383});
    }

    qwtest::EventRecorder Recorder{&Frame};
    TankDestruction* Destruction = nullptr;
};

// With the defaults at 0.02 s a frame: small explosions in the first running frame and every 13th
// after it (ten in all), each shaking the camera; the large one, PLAYER_DEAD (at once) and the
// named end (two frames later) in the frame where 2.5 s have passed; a second Begin does nothing.
// The player's tank and its direct children are switched off, deeper parts keep their state.
TEST_F(TankDestructionTest, PlayerSequenceRunsSmallExplosionsThenTheEnd)
{
    PlentyOfDraws();
    LoadTank("    CompleteEventId = TankGone\n");
    Destruction->Begin();
    EXPECT_EQ(Destruction->DestructionState, TankDestruction::Running);
    EXPECT_FALSE(RendererActive("TankPlayer"));
    EXPECT_FALSE(RendererActive("Part"));
    EXPECT_TRUE(RendererActive("Deep"));
    EXPECT_TRUE(Destruction->Active) << "the sequence itself stays on";
    CameraShake* shake = Find<CameraShake>("PlayerTankCam");
    EXPECT_TRUE(shake->Active);
    const int begun = Frame;
    Step(); // smoke and the first small explosion
    EXPECT_GE(FindGameObject("smoke") ? 1 : 0, 1);
    int smallFrames = 0;
    int endFrame = -1;
    for (int i = 0; i < 140 && endFrame < 0; ++i)
    {
        if (Destruction->ExplosionTimer == 0.0f)
        {
            ++smallFrames;
            EXPECT_TRUE(shake->IsShaking());
            EXPECT_EQ((Frame - begun - 1) % 13, 0) << "frame " << Frame - begun;
        }
        if (Destruction->DestructionState == TankDestruction::Finished)
            endFrame = Frame;
        else
            Step();
    }
    EXPECT_EQ(smallFrames, 10);
    ASSERT_GE(endFrame, 0);
    EXPECT_NEAR(endFrame - begun, 125, 1);
    EXPECT_EQ(Recorder.Count(PlayerEventType::ClassId, PLAYER_DEAD), 1);
    ASSERT_EQ(Recorder.Records.size(), 1u);
    EXPECT_EQ(Recorder.Records[0].Frame, endFrame) << "dispatched at once";
    EXPECT_NE(FindGameObject("Expl_Large"), nullptr);
    Destruction->Begin();
    Step(3);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "TankGone"), endFrame + 2);
    EXPECT_EQ(Recorder.Count(PlayerEventType::ClassId, PLAYER_DEAD), 1);
    EXPECT_EQ(Destruction->DestructionState, TankDestruction::Finished);
}

// A boss (IsPlayer off) keeps its components on and raises no PLAYER_DEAD, only its end event;
// a duration shorter than the first interval ends before any small explosion.
TEST_F(TankDestructionTest, NonPlayerKeepsItsPartsAndOnlyQueuesItsEnd)
{
    PlentyOfDraws();
    LoadTank("    IsPlayer = 0\n    AnimDuration = 0.1\n    ExplInterval = 1\n    CompleteEventId = BossDown\n");
    Destruction->Begin();
    EXPECT_TRUE(RendererActive("TankPlayer"));
    EXPECT_TRUE(RendererActive("Part"));
    Step(8);
    EXPECT_EQ(Destruction->DestructionState, TankDestruction::Finished);
    EXPECT_EQ(FindGameObject("Expl_Small"), nullptr);
    EXPECT_EQ(Recorder.Count(PlayerEventType::ClassId, PLAYER_DEAD), 0);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "BossDown"), 1);
}

// The scatter uses the 15-bit game draw: the lowest and highest draws put the explosion at the
// tank -+ ObjRadius x 0.333 on each axis, lifted 5 in y. Without "PlayerTankCam" nothing shakes.
TEST_F(TankDestructionTest, ScatterStaysWithinTheRadiusOfTheTank)
{
    LoadTank("    ObjRadius = 10\n", false);
    // The smoke's particles draw from the generator too; only the scatter's draws are given here.
    engine->Particles.Paused = true;
    for (int draw : {0, 32767})
    {
        SCOPED_TRACE(draw);
        Destruction->DestructionState = TankDestruction::NotStarted;
        Destruction->ExplosionTimer = 0.25f;
        Destruction->Elapsed = 0.0f;
        Destruction->IsPlayer = false;
        Destruction->Begin();
        QueueDraws({draw, draw, draw});
        Step();
        EXPECT_EQ(TakenDraws() % 3, 0);
        GameObject* explosion = FindGameObject("Expl_Small");
        ASSERT_NE(explosion, nullptr);
        const float r = (draw == 0 ? -1.0f : 1.0f) * 10.0f * 0.333f;
        const Vec3 p = explosion->GetTransform()->Position;
        EXPECT_NEAR(p.x, 4.0f + r, 1e-4f);
        EXPECT_NEAR(p.y, 1.0f + 5.0f + r, 1e-4f);
        EXPECT_NEAR(p.z, -2.0f + r, 1e-4f);
        explosion->Destroy();
        Step();
    }
}

} // namespace
