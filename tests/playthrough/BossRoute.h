#pragma once
// The run to the boss: level 1's coins collected and the red gate stand's road bought on the way,
// the shore won into the boss level, the drive through the arena's entrance and its shots, the
// fight with the free-aim tank and the ending. The free-aim tank turns its turret after its
// camera, so the bot aims by moving the mouse until the camera looks at the boss, and drives
// with the same camera-relative keys as in the other levels. It is the factory's bot, so one
// bot plays every level.

#include "engine/graphics/camera/CameraSystem.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/boss/Enemy_Roenin_Main.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/levels/boss/BossGate.h"
#include "game/player/economy/CoinInterface.h"
#include "game/player/tank/TankCamera.h"
#include "game/player/tank/TankController.h"
#include "tests/playthrough/Level3Route.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace playthrough
{

inline constexpr int kSpaceKey = 0x39;

// The yard's two rows of coins, then the red gate stand in the south-east corner (around the
// other item stand, whose zone would close the deal again).
inline const std::vector<Waypoint> kLevel1Coins{{-8, 2}, {-8, 29}, {-8, -4}, {20, -8}};
inline constexpr const char* kBossStand = "ShopStand_Boss";
inline constexpr int kBossRoadPrice = 8;

// The shore's own route, its win now leading to the boss.
inline LevelRoute Level1ToTheBoss()
{
    LevelRoute route = kLevel1;
    route.Next = "bosslevel.scn";
    return route;
}

// Where the tank waits for the fight: inside the arena, past its entrance.
inline const Waypoint kArenaEntry{0, 27};
// The fight keeps the tank this far from the boss, on the arena's floor.
inline constexpr float kNearBoss = 26.0f;
inline constexpr float kFarBoss = 42.0f;
inline constexpr float kArenaHalf = 44.0f;

class BossRunBot : public Level3Bot
{
protected:
    void TearDown() override
    {
        Level3Bot::TearDown();
        // The purchase leaves the shore's name for the boss level's retry.
        testing::internal::CaptureStdout();
        if (ValueStore::Instance().Contains("LastSceneName"))
            ValueStore::Instance().Erase("LastSceneName");
        testing::internal::GetCapturedStdout();
    }

    CoinInterface* Wallet() const { return Find<CoinInterface>("GunEmplacSys"); }

    // Level 1 from its first frame: the coins, the road bought at the red gate, then the route.
    void PlayLevel1ThroughTheBossStand()
    {
        ASSERT_TRUE(StepUntilScene("level1.scn", 900)) << GetSceneName();
        for (int i = 0; i < 300 && !Tank(); ++i)
            Step();
        ASSERT_NE(Tank(), nullptr);
        Step(25);
        for (const Waypoint& point : kLevel1Coins)
            ASSERT_TRUE(DriveTo(point)) << "the tank is gone on the way to (" << point.X << ", " << point.Z << ")";
        Release();
        Step(20);
        ASSERT_NE(Wallet(), nullptr);
        const int coins = Wallet()->Coins;
        std::printf("playthrough: level1.scn: %d coin(s) collected; buying the road to the boss\n", coins);
        ASSERT_GE(coins, kBossRoadPrice) << "the yard's coins do not pay for the road";
        SetKey(kSpaceKey, true);
        Step(3);
        SetKey(kSpaceKey, false);
        Step(15);
        EXPECT_EQ(Wallet()->Coins, coins - kBossRoadPrice);
        const auto* manager = Find<StandardLvlMgr>("LevelManager");
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->GetWinNextScene(), "bosslevel.scn") << "the purchase did not open the road";
        ASSERT_NO_FATAL_FAILURE(Play(Level1ToTheBoss()));
    }

    Enemy_Roenin_Main* Boss() const { return Find<Enemy_Roenin_Main>("Enemy_Roenin"); }

    float BossHealth() const
    {
        const auto* health = Find<GenericHealth>("Enemy_Roenin");
        return health ? health->Health : -1.0f;
    }

    int TankHealth() const
    {
        const auto* tank = Find<TankController>("TankPlayer");
        return tank ? tank->TankHealth : -1;
    }

    bool CameraIsThePlayers() const
    {
        const GameObject* camera = FindGameObject("PlayerTankCam");
        return camera && camera->GetCamera() && camera->GetCamera()->IsActive();
    }

    // The boss's body centre, where its collider sits.
    Vec3 BossCentre() const
    {
        const Transform* boss = TransformOf("Enemy_Roenin");
        return boss ? boss->GetWorldPosition() + Vec3{0.0f, 8.0f, 0.0f} : Vec3{};
    }

    // Mouse motion that turns the free-aim camera toward the point, within the pitch the rig
    // allows; true when the camera looks at it closely enough to fire.
    bool LookAt(const Vec3& point)
    {
        const CameraView view = CurrentCameraView();
        const auto* rig = Find<TankCamera>("TankCamRig");
        const Transform* pivot = TransformOf("TankCamY");
        if (!rig || !pivot)
            return false;
        const Vec3 to = point - view.Eye;
        const float flat = std::sqrt(to.x * to.x + to.z * to.z);
        const float yawError = WrapAngle(std::atan2(to.x, to.z) - std::atan2(view.Forward.x, view.Forward.z));
        const float pitch = QuaternionToEuler(pivot->Rotation).x;
        const float wanted = std::clamp(pitch + (std::atan2(-to.y, flat) - std::asin(std::clamp(-view.Forward.y, -1.0f, 1.0f))),
                                        rig->YViewLimitLower + 0.02f, rig->YViewLimitUpper - 0.02f);
        const float perCount = float(StepSeconds) * rig->CamRotSpd;
        const int dx = int(std::lround(std::clamp(yawError * 0.6f / perCount, -300.0f, 300.0f)));
        const int dy = int(std::lround(std::clamp((wanted - pitch) * 0.6f / perCount, -100.0f, 100.0f)));
        SetMouseMotion(dx, dy);
        return std::fabs(yawError) < 0.08f;
    }

    // From the boss level's first frame to the fight: the drive through the entrance, then the
    // shots until the tank and its camera are back.
    void EnterTheArena() { ASSERT_TRUE(TryEnteringTheArena()) << Failure; }

    // As EnterTheArena; false, Failure saying why, where the fight never comes.
    bool TryEnteringTheArena()
    {
        if (!StepUntilScene("bosslevel.scn", 900))
            return Fail("never in bosslevel.scn; now in " + GetSceneName());
        for (int i = 0; i < 300 && !Tank(); ++i)
            Step();
        if (!Tank() || !Boss())
            return Fail("no tank or no boss");
        Step(25);
        const auto* gate = Find<BossGate>("BossGateEntrance");
        if (!gate)
            return Fail("no entrance");
        const int start = Frame;
        // Straight on until the entrance takes the tank over.
        for (int i = 0; i < int(12.0f / StepSeconds) && gate->State == BossGateState::Waiting && gate->IsActive(); ++i)
        {
            const Vec3 at = Tank()->GetWorldPosition();
            SteerTowards(Flat(Vec3{kArenaEntry.X, 0.0f, kArenaEntry.Z} - at));
            Step();
        }
        Release();
        if (gate->State == BossGateState::Waiting)
            return Fail("the tank never reached the entrance");
        bool fight = false;
        for (int i = 0; i < int(30.0f / StepSeconds) && !fight; ++i)
        {
            Step();
            fight = !gate->IsActive() && CameraIsThePlayers() && Boss()->State != BossState::Intro &&
                    Boss()->State != BossState::IntroDone;
        }
        if (!fight)
            return Fail("the entrance never handed the fight back (gate state " + std::to_string(int(gate->State)) +
                        ", boss state " + std::to_string(int(Boss()->State)) + ")");
        std::printf("playthrough: bosslevel.scn: the entrance and its shots took %d frames\n", Frame - start);
        return true;
    }

    // Aims at the boss and fires while it lives, keeping between kNearBoss and kFarBoss from it
    // and circling it, inside the arena. The boss's health is only read.
    void FightTheBoss() { ASSERT_TRUE(TryFightingTheBoss()) << Failure; }

    // As FightTheBoss; false, Failure saying why, where the boss still stands.
    bool TryFightingTheBoss()
    {
        const int start = Frame;
        const int tankAtStart = TankHealth();
        int circle = 1;
        int nextReport = Frame + int(10.0f / StepSeconds);
        const int limit = int(360.0f / StepSeconds);
        int aimedFrames = 0;
        for (int i = 0; i < limit; ++i)
        {
            Enemy_Roenin_Main* boss = Boss();
            if (!boss || boss->State == BossState::Dead || !InScene("bosslevel.scn"))
                break;
            Transform* tank = Tank();
            if (!tank)
                return Fail("the tank is gone");
            if (Destroyed())
                return Fail("the boss destroyed the tank");
            const Vec3 at = tank->GetWorldPosition();
            const Vec3 centre = BossCentre();
            const Vec3 toBoss = Flat(centre - at);
            const float dx = centre.x - at.x;
            const float dz = centre.z - at.z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            const bool aimed = LookAt(Misaimed(centre, at));
            aimedFrames += aimed;
            FiringFrames += aimed;
            SetButton(0, aimed);
            // Circle the boss, and turn the other way now and then so its sweeps lose the track.
            if (i % int(7.0f / StepSeconds) == 0 && i > 0)
                circle = -circle;
            Vec3 move = Vec3{toBoss.z, 0.0f, -toBoss.x} * float(circle);
            if (distance < kNearBoss)
                move = move - toBoss * 1.5f;
            else if (distance > kFarBoss)
                move = move + toBoss * 1.5f;
            if (std::fabs(at.x) > kArenaHalf || std::fabs(at.z) > kArenaHalf)
                move = Flat(Vec3{-at.x, 0.0f, -at.z});
            SteerTowards(Flat(move));
            Step();
            if (Frame >= nextReport)
            {
                nextReport = Frame + int(10.0f / StepSeconds);
                std::printf("playthrough: bosslevel.scn: frame %d: boss health %.0f (state %d, height %.1f), tank health %d, "
                            "%.1f from the boss\n",
                            Frame - start, BossHealth(), int(boss->State), centre.y - 8.0f, TankHealth(), distance);
            }
        }
        Release();
        if (Destroyed())
            return false;
        if (!Boss() || Boss()->State != BossState::Dead)
            return Fail("the boss still stands with " + std::to_string(BossHealth()) + " health after " +
                        std::to_string(Frame - start) + " frames");
        std::printf("playthrough: bosslevel.scn: the boss fell after %d frames (%d of them aimed); the tank lost %d "
                    "health\n",
                    Frame - start, aimedFrames, tankAtStart - TankHealth());
        return true;
    }

    // The boss's death wins into the ending, whose credits return to the main menu.
    void WatchTheEnding()
    {
        ASSERT_TRUE(StepUntilScene("ending.scn", 1500)) << GetSceneName();
        const int start = Frame;
        ASSERT_TRUE(StepUntilScene("FinalMainMenu.scn", int(180.0f / StepSeconds))) << GetSceneName();
        std::printf("playthrough: ending.scn: the credits took %d frames\n", Frame - start);
    }
};

} // namespace playthrough
