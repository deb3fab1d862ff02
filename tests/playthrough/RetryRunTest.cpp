// The run that loses once: from the logos and the menu into the shore, the tank driven into the
// laser fence and left standing in its beam until it is destroyed, the defeat screen's "Yes"
// clicked as a player would, the shore started again, and then won into the compound.

#include "tests/playthrough/PlaythroughBot.h"

#include "engine/core/audio/Audio.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/rules/LevelGameData.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/player/tank/TankControllerIso.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace
{

using namespace playthrough;

// The shore's route as far as the laser fence, and a spot in its beam.
constexpr size_t kPointsBeforeTheFence = 8; // up to (0, 112)
constexpr float kFenceX = 0.0f;
constexpr float kFenceZ = 120.0f;
// Past the gate, where its wave comes in.
constexpr size_t kPointsToTheGateWave = 3; // up to (0, 46)
constexpr float kGateX = 0.0f;
constexpr float kGateZ = 46.0f;

class RetryRun : public PlaythroughBot
{
protected:
    StandardLvlMgr* Manager() const { return Find<StandardLvlMgr>("LevelManager"); }
    TankControllerIso* Controller() const { return Find<TankControllerIso>("TankPlayer"); }

    bool TankAlive() const
    {
        const TankControllerIso* controller = Controller();
        return controller && controller->Active && controller->GetTankHealth() > 0;
    }

    // Enemy bodies alive in the scene, wherever they are.
    int EnemyBodies() const
    {
        int n = 0;
        for (GameObject& object : engine->Objects.Objects)
        {
            const Collision3D* c = object.Alive && !object.DestroyPending ? object.GetCollision3D() : nullptr;
            n += c && c->IsActive() && c->GetMaskLayer() == kBodyLayer;
        }
        return n;
    }

    static bool Shown(const GUIBase* element) { return element && element->Active && element->Colour.a >= 0.999f; }

    // What a player sees as the shore starts: the tank whole at the start, the music on, the
    // cursor up, no enemy yet, the black fade and the defeat screen gone.
    void ExpectAFreshStart(const char* when)
    {
        SCOPED_TRACE(when);
        ASSERT_TRUE(TankAlive());
        EXPECT_EQ(Controller()->GetTankHealth(), Controller()->GetTankMaxHealth());
        EXPECT_EQ(ActiveHealthPoints(), Controller()->GetTankMaxHealth()) << "the health bar is not full";
        const Vec3 at = Tank()->GetWorldPosition();
        EXPECT_LT(std::fabs(at.x) + std::fabs(at.z), 4.0f) << "the tank starts in the yard";
        const GameObject* bgm = FindGameObject("Level_BGM");
        Audio* music = bgm ? bgm->GetAudio() : nullptr;
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->IsPlaying());
        const GUIImage* cursor = engine->GUI.GetCursor();
        ASSERT_NE(cursor, nullptr);
        EXPECT_TRUE(cursor->Active);
        EXPECT_GT(cursor->Colour.a, 0.0f);
        EXPECT_EQ(EnemyBodies(), 0);
        StandardLvlMgr* manager = Manager();
        ASSERT_NE(manager, nullptr);
        for (EnemyKind kind : {EnemyKind(0), EnemyKind(1), EnemyKind(2)})
            EXPECT_EQ(manager->GetLiveEnemyCount(kind), 0);
        EXPECT_FALSE(Shown(manager->DefeatImage));
        EXPECT_LT(manager->FadeImage->Colour.a, 0.01f);
        EXPECT_FALSE(engine->Custom.Paused);
        EXPECT_FLOAT_EQ(LevelGameData::Instance()->Difficulty, 1.0f);
    }

    // On the spot and no further: the keys held towards it while the tank is off it, nothing
    // fired, until the tank is gone. False when it outlives the seconds.
    bool StandUntilDestroyed(float x, float z, double seconds, const char* what)
    {
        const Vec3 spot{x, 0.0f, z};
        const int limit = int(seconds / StepSeconds);
        int lastHealth = Controller()->GetTankHealth();
        for (int i = 0; i < limit; ++i)
        {
            if (!TankAlive())
            {
                Release();
                return true;
            }
            const Vec3 at = Tank()->GetWorldPosition();
            const float dx = spot.x - at.x;
            const float dz = spot.z - at.z;
            if (dx * dx + dz * dz > 0.5f * 0.5f)
                SteerTowards(Flat(spot - at));
            else
                Release();
            SetButton(0, false);
            if (const int health = Controller()->GetTankHealth(); health != lastHealth)
            {
                std::printf("playthrough: %s hit the tank, health %d of %d\n", what, health,
                            Controller()->GetTankMaxHealth());
                lastHealth = health;
            }
            Step();
        }
        Release();
        return !TankAlive();
    }

    // From the load of the shore to its first moments: the tank there and the fade-in over.
    void EnterTheShore(const char* when)
    {
        ASSERT_TRUE(StepUntilScene(kLevel1.Scene, 900)) << GetSceneName();
        for (int i = 0; i < 300 && !Tank(); ++i)
            Step();
        Step(50);
        ASSERT_NO_FATAL_FAILURE(ExpectAFreshStart(when));
    }

    // The shore's route as far as its first points, fighting as on the winning run.
    void DriveTheRouteUpTo(size_t points)
    {
        ASSERT_LE(points, kLevel1.Path.size());
        for (size_t i = 0; i < points; ++i)
        {
            const Waypoint& point = kLevel1.Path[i];
            ASSERT_TRUE(DriveTo(point)) << "the tank is gone on the way to (" << point.X << ", " << point.Z << ")";
            if (point.Kind == Action::OpenGate)
            {
                ASSERT_TRUE(OpenGate(point)) << point.Gate << " stays shut";
            }
        }
        ASSERT_TRUE(TankAlive()) << "the tank should get this far alive";
    }

    // The explosions, the defeat screen faded in with its buttons over the level, and the
    // click on "Yes" a player makes: black over everything, then the shore again through the
    // loading scene.
    void TakeTheRetry()
    {
        StandardLvlMgr* manager = Manager();
        ASSERT_NE(manager, nullptr);
        int frames = 0;
        for (; frames < 500 && !Shown(manager->DefeatImage); ++frames)
            Step();
        ASSERT_TRUE(Shown(manager->DefeatImage)) << "no defeat screen";
        std::printf("playthrough: the defeat screen is up %d frames after the tank's end\n", frames);
        EXPECT_EQ(manager->DefeatImage->TextureName, "defeatscrn.png");
        ASSERT_TRUE(Shown(manager->YesButton));
        ASSERT_TRUE(Shown(manager->NoButton));
        EXPECT_TRUE(InScene(kLevel1.Scene));
        EXPECT_EQ(ActiveHealthPoints(), 0);

        // The player needs a cursor on the screen that follows the mouse to pick a choice.
        const Vec2 yes = manager->YesButton->Position;
        SetMouse(int(yes.x), int(yes.y));
        Step(3);
        const GUIImage* cursor = engine->GUI.GetCursor();
        ASSERT_NE(cursor, nullptr);
        EXPECT_TRUE(cursor->Active) << "no cursor over the defeat screen";
        EXPECT_GT(cursor->Colour.a, 0.0f);
        EXPECT_GT(cursor->ZOrder, manager->DefeatImage->ZOrder);
        EXPECT_LT(std::fabs(cursor->Position.x - yes.x) + std::fabs(cursor->Position.y - yes.y), 80.0f)
            << "the cursor is not where the mouse is";

        const int begins = CountOf(LEVEL_BEGIN, "-");
        ClickAt(yes.x, yes.y);
        EXPECT_GE(manager->TransitFadeTimer, 0.0f) << "the click on Yes was not taken";
        EXPECT_FALSE(cursor->Active) << "the cursor stays under the black";
        BeginCapture();
        const bool loading = StepUntilScene("loadlevel.scn", 300);
        const bool back = loading && StepUntilScene(kLevel1.Scene, 900);
        for (int i = 0; i < 5; ++i)
            Step();
        const std::string printed = EndCapture();
        std::fputs(printed.c_str(), stdout);
        ASSERT_TRUE(loading) << GetSceneName();
        ASSERT_TRUE(back) << GetSceneName();
        EXPECT_EQ(CountOf(LEVEL_BEGIN, "-"), begins + 1) << "the shore should start once more";
        for (const char* line : {"Cannot load", "Unknown ComponentID"})
            EXPECT_EQ(printed.find(line), std::string::npos) << line;
    }

    int ActiveHealthPoints() const
    {
        const TankControllerIso* controller = Controller();
        int n = 0;
        if (controller)
            for (const GUIImage* point : controller->HealthPoints)
                n += point && point->Active;
        return n;
    }
};

// The third run of the game: one loss at the laser fence, the retry, the win.
TEST_F(RetryRun, DiesInTheLaserFenceTakesTheRetryAndWinsTheShore)
{
    ASSERT_NO_FATAL_FAILURE(StartANewGame());
    ASSERT_NO_FATAL_FAILURE(EnterTheShore("the first start"));
    ASSERT_NO_FATAL_FAILURE(DriveTheRouteUpTo(kPointsBeforeTheFence));
    const int reached = Frame;
    ASSERT_TRUE(StandUntilDestroyed(kFenceX, kFenceZ, 40.0, "the laser fence")) << "the tank outlived the laser fence";
    std::printf("playthrough: the tank was destroyed in the laser fence after %d frames\n", Frame - reached);
    ASSERT_NO_FATAL_FAILURE(TakeTheRetry());
    ASSERT_NO_FATAL_FAILURE(EnterTheShore("the retry"));

    // And this time the whole way to the exit.
    ASSERT_NO_FATAL_FAILURE(Play(kLevel1));
    EXPECT_FLOAT_EQ(LevelGameData::Instance()->Difficulty, 1.1f);
    std::printf("playthrough: the tank was put down at its next point %d time(s) in all\n", Placed);
    RecordProperty("TankPutDown", Placed);
}

// Losing twice in the fight at the gate, with its wave alive: each retry starts the shore
// afresh, with nothing of the lost tries left over, and the shore is still won after them.
TEST_F(RetryRun, TwoLossesInTheFightAtTheGateEachRetryStartsTheShoreAfresh)
{
    ASSERT_NO_FATAL_FAILURE(StartANewGame());
    ASSERT_NO_FATAL_FAILURE(EnterTheShore("the first start"));
    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        ASSERT_NO_FATAL_FAILURE(DriveTheRouteUpTo(kPointsToTheGateWave));
        const int reached = Frame;
        ASSERT_TRUE(StandUntilDestroyed(kGateX, kGateZ, 90.0, "the gate's wave")) << "the wave never got the tank";
        EXPECT_GT(EnemyBodies(), 0) << "the wave should still be there";
        std::printf("playthrough: the gate's wave destroyed the tank after %d frames\n", Frame - reached);
        ASSERT_NO_FATAL_FAILURE(TakeTheRetry());
        ASSERT_NO_FATAL_FAILURE(EnterTheShore("a retry"));
    }
    ASSERT_NO_FATAL_FAILURE(Play(kLevel1));
}

} // namespace
