#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/boss/Enemy_Roenin_Gun.h"
#include "game/enemies/boss/Enemy_Roenin_Laser.h"
#include "game/enemies/boss/Enemy_Roenin_Main.h"
#include "game/enemies/boss/Enemy_Roenin_Rocketpod.h"
#include "game/enemies/boss/Enemy_Roenin_ScriptedData.h"
#include "game/enemies/medbot/Enemy_Special_MedBot.h"
#include "game/player/tank/TankDestruction.h"
#include "game/presentation/LockOntoTarget.h"
#include "tests/game/enemies/boss/BossTestTree.h"
#include "tests/support/EnemyFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class BossFightTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        StepSeconds = 1.0 / 64.0;
        // Every random draw of the fight (spots, rocket indicators, minion places) from a fixed sequence.
        QueueDrawSequence(20000, [](int i) { return (i * 7919 + 13) % 32768; });
    }

    void LoadFight(const std::string& bossFields = "")
    {
        qwtest::BossTestPrefabs p;
        p.Rocket = WritePrefab("RocketStandIn", qwtest::BossRocketSource("RocketStandIn"));
        p.MedBot = WritePrefab("MedBotStandIn", qwtest::MedBotSource("MedBotStandIn"));
        p.Minion = WriteMarkerPrefab("MinionStandIn");
        p.Shell = WriteMarkerPrefab("ShellStandIn");
        p.Bullet = WriteMarkerPrefab("BulletStandIn");
        LoadTankStandIn("0 0 40");
        LoadReadable(qwtest::BossArenaSource(p) + qwtest::BossSource(p, bossFields));
        Step();
        boss = Find<Enemy_Roenin_Main>("Enemy_Roenin");
        ASSERT_NE(boss, nullptr);
    }

    // The arena's entrance woken, the rise over and the boss set to fight on the ground, its aims on.
    void StartOnTheGround()
    {
    for (const char* name : {"Enemy_Roenin_BossScriptedData", "Enemy_Roenin"})
        FindGameObject(name)->SetActive(true);
    ASSERT_TRUE(StepUntilState(BossState::IntroDone, 200));
    boss->SetAimingActive(true);
    boss->SetState(static_cast<int32_t>(BossState::Engage));
    }

    // Frames until the boss is in the state, at most limit; false when it never got there.
    bool StepUntilState(BossState s, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (boss->State == s)
                return true;
            Step();
        }
        return boss->State == s;
    }
    GenericHealth* Health() { return FindGameObject("Enemy_Roenin")->Get<GenericHealth>(); }
    bool AimsActive()
    {
        for (const char* part : {"Roenin_Shoulder_Left", "Roenin_Shoulder_Right", "Roenin_UpperBody_Pivot", "Roenin_LowerBody_Pivot"})
            if (!FindGameObject(part)->Get<LockOntoTarget>()->IsActive())
                return false;
        return true;
    }
    Enemy_Roenin_Main* boss = nullptr;
};

// The whole fight frame by frame: the rise, the ground phase with a volley and a salvo, the two
// pod losses with their events, the flight with its sweeps, the laser, two drones healing the
// boss, and its death with the event and the destruction.
TEST_F(BossFightTest, ScriptedFightFromActivationToDeath)
{
    LoadFight();
    EXPECT_FALSE(boss->Started) << "inactive until the arena's entrance wakes it";
    for (const char* name : {"Enemy_Roenin_BossScriptedData", "Enemy_Roenin"})
        FindGameObject(name)->SetActive(true);
    ASSERT_TRUE(StepUntilState(BossState::IntroDone, 200));
    EXPECT_EQ(boss->Own.Get()->Position.y, 0.0f) << "risen to the ground exactly";
    Step(50);
    EXPECT_EQ(boss->State, BossState::IntroDone) << "waits for the entrance";
    EXPECT_FALSE(AimsActive());

    boss->SetAimingActive(true);
    boss->SetState(static_cast<int32_t>(BossState::Engage));
    // Volley after 1 s: the left gun starts at once, the right one 0.25 s later.
    ASSERT_TRUE(StepUntilState(BossState::HEShells, 70));
    Step();
    EXPECT_EQ(boss->Gun(boss->LeftGun)->State, static_cast<int32_t>(BossGunState::HEShot));
    EXPECT_EQ(boss->Gun(boss->RightGun)->State, static_cast<int32_t>(BossGunState::Idle));
    ASSERT_TRUE(StepUntilState(BossState::Engage, 17));
    EXPECT_EQ(boss->Gun(boss->RightGun)->State, static_cast<int32_t>(BossGunState::HEShot));
    Step(60);
    EXPECT_GE(CountLive("ShellStandIn"), 2) << "both guns fired a shell";

    // Salvo: the aims go off, both pods fire their two tubes with indicators on the ground.
    ASSERT_TRUE(StepUntilState(BossState::RocketSalvo, 200));
    EXPECT_FALSE(AimsActive());
    ASSERT_TRUE(StepUntilState(BossState::Engage, 80));
    EXPECT_TRUE(AimsActive());
    EXPECT_EQ(Named("RocketStandIn").size(), 4u);
    for (GameObject* rocket : Named("RocketStandIn"))
        EXPECT_NEAR(rocket->GetTransform()->FindChild("TargetIndicator")->GetWorldPosition().y, 0.0f, 1e-4f);

    // 74 %: the right pod and its model go, the event comes two frames later, minions are
    // switched on, the boss flinches with its aims off and recovers with them on.
    Health()->Health = 740.0f;
    Step();
    EXPECT_EQ(boss->State, BossState::Flinch);
    const int lossFrame = Frame;
    EXPECT_FALSE(AimsActive());
    EXPECT_EQ(boss->Pod(boss->RightPod), nullptr);
    EXPECT_TRUE(boss->Pod(boss->LeftPod) != nullptr);
    Step(2);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "BossPod1"), lossFrame + 2);
    EXPECT_EQ(CountLive("Roenin_PodModel_Right"), 0);
    EXPECT_EQ(CountLive("Roenin_Rocketpod_Right"), 0);
    EXPECT_TRUE(Find<Enemy_Roenin_ScriptedData>("Enemy_Roenin_BossScriptedData")->SpawningOn);
    EXPECT_EQ(CountLive("MinionStandIn"), 2) << "the first wave right after the switch";
    ASSERT_TRUE(StepUntilState(BossState::Engage, 200));
    EXPECT_TRUE(AimsActive());

    // The arena is full: waves wait; room again: they come.
    Queue(LEVEL_EVENT_UPDATE, "BossArenaFull");
    Step(200);
    const int held = CountLive("MinionStandIn");
    Step(200);
    EXPECT_EQ(CountLive("MinionStandIn"), held) << "no wave while the arena is full";
    Queue(LEVEL_EVENT_UPDATE, "BossArenaRoom");
    Step(3);
    EXPECT_EQ(CountLive("MinionStandIn"), held + 2);

    // 49 %: the left pod goes, then the flight.
    ASSERT_TRUE(StepUntilState(BossState::Engage, 200));
    Health()->Health = 490.0f;
    Step(3);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "BossPod2"));
    ASSERT_TRUE(StepUntilState(BossState::FlyUp, 300));
    const float ground = boss->Own.Get()->Position.y;
    ASSERT_TRUE(StepUntilState(BossState::Descend, 300));
    EXPECT_NEAR(boss->Own.Get()->Position.y, ground + 80.0f, 1e-3f) << "the climb ends 80 up";

    for (int sweep = 0; sweep < 2; ++sweep)
    {
        ASSERT_TRUE(StepUntilState(BossState::DeployGuns, 600)) << "sweep " << sweep;
        const Vec3 landed = boss->Own.Get()->Position;
        EXPECT_EQ(landed, boss->Spot.Position) << "lands exactly on the spot";
        EXPECT_EQ(boss->Own.Get()->Rotation, boss->Spot.Rotation);
        ASSERT_TRUE(StepUntilState(BossState::BulletSweep, 600));
        EXPECT_TRUE(FindGameObject("Roenin_Cue_BulletSweep")->GetRenderer()->IsActive());
        ASSERT_TRUE(StepUntilState(BossState::FlyUp, 600));
        EXPECT_FALSE(FindGameObject("Roenin_Cue_BulletSweep")->GetRenderer()->IsActive());
    }
    EXPECT_GT(CountLive("BulletStandIn"), 0) << "the sweeps fired";
    const float sceneTurnSpeed = 2.0f;
    EXPECT_EQ(boss->Aim(boss->UpperAim)->TurnSpeedYAxis, sceneTurnSpeed);

    // After two sweeps the landing is for the laser.
    ASSERT_TRUE(StepUntilState(BossState::LaserCharge, 600));
    EXPECT_TRUE(FindGameObject("LaserChargeSphere")->GetRenderer()->IsActive());
    ASSERT_TRUE(StepUntilState(BossState::LaserFire, 300));
    EXPECT_TRUE(FindGameObject("Laser")->GetCollision3D()->IsActive());
    ASSERT_TRUE(StepUntilState(BossState::LaserStop, 400));
    EXPECT_FALSE(FindGameObject("Laser")->GetCollision3D()->IsActive());
    EXPECT_EQ(boss->Aim(boss->UpperAim)->TurnSpeedYAxis, sceneTurnSpeed);

    // Power-down: two drones from the spot's locators fly in and heal the boss.
    Health()->Health = 300.0f;
    ASSERT_TRUE(StepUntilState(BossState::Depowered, 300));
    Step();
    EXPECT_EQ(CountLive("MedBotStandIn"), 2);
    ASSERT_TRUE(StepUntilState(BossState::PowerUp, 600));
    EXPECT_EQ(CountLive("MedBotStandIn"), 0) << "both reached the boss";
    EXPECT_FLOAT_EQ(Health()->Health, 300.0f + 2 * 50.0f);
    ASSERT_TRUE(StepUntilState(BossState::FlyUp, 300));

    Health()->Health = 0.0f;
    Step();
    EXPECT_EQ(boss->State, BossState::Dead);
    Step(2);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "BossDead"), 1);
    EXPECT_EQ(FindGameObject("Enemy_Roenin")->Get<TankDestruction>()->DestructionState, TankDestruction::Running);
    Step(20);
    EXPECT_EQ(boss->State, BossState::Dead) << "final";
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "BossDead"), 1);
}

// A hit from above 75 % to 50 % or less loses both pods in one frame, events in order; the
// flinch is not cut short by an attack due in the same frame (aims back on after it).
TEST_F(BossFightTest, OneHitAcrossBothThresholdsLosesBothPodsInOrder)
{
    LoadFight("    HEShellFireCD = 0.1\n");
    ASSERT_NO_FATAL_FAILURE(StartOnTheGround());
    Step(3);
    ASSERT_TRUE(StepUntilState(BossState::Engage, 40));
    Step(6); // the shell timer falls due in the next frame
    Health()->Health = 400.0f;
    Step();
    EXPECT_EQ(boss->State, BossState::Flinch) << "the due volley does not replace the flinch";
    Step(2);
    std::vector<std::string> pods;
    for (const qwtest::LevelEventRecord& r : Log)
        if (r.Name == "BossPod1" || r.Name == "BossPod2")
            pods.push_back(r.Name);
    EXPECT_EQ(pods, (std::vector<std::string>{"BossPod1", "BossPod2"}));
    EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "BossPod1"), FrameOf(LEVEL_EVENT_END, "BossPod2"));
    ASSERT_TRUE(StepUntilState(BossState::Engage, 200));
    EXPECT_TRUE(AimsActive()) << "recovered with the aims on";
    ASSERT_TRUE(StepUntilState(BossState::FlyUp, 5)) << "the next Engage frame takes off";
}

// The thresholds count themselves: exactly 75 % and exactly 50 % of the health each lose their
// pod, make the boss flinch and queue the pod event in that very frame; a little above, nothing.
TEST_F(BossFightTest, ExactlyThreeQuartersAndHalfHealthLoseThePods)
{
    LoadFight("    HEShellFireCD = 1000\n    RocketFireCD = 1000\n");
    ASSERT_NO_FATAL_FAILURE(StartOnTheGround());
    Step();
    ASSERT_EQ(boss->MaxHealth, 1000.0f);
    const struct
    {
        float Above, At;
        CompHandle<CustomComponent> Enemy_Roenin_Main::*Pod;
        const char* Event;
        const char* Model;
    } phases[] = {{750.5f, 750.0f, &Enemy_Roenin_Main::RightPod, "BossPod1", "Roenin_PodModel_Right"},
                  {500.5f, 500.0f, &Enemy_Roenin_Main::LeftPod, "BossPod2", "Roenin_PodModel_Left"}};
    for (const auto& phase : phases)
    {
        SCOPED_TRACE(phase.Event);
        ASSERT_TRUE(StepUntilState(BossState::Engage, 300));
        Health()->Health = phase.Above;
        Step(3);
        EXPECT_EQ(boss->State, BossState::Engage);
        EXPECT_NE(boss->Pod(boss->*phase.Pod), nullptr);
        EXPECT_FALSE(Heard(LEVEL_EVENT_END, phase.Event));
        Health()->Health = phase.At;
        Step();
        const int lossFrame = Frame;
        EXPECT_EQ(boss->State, BossState::Flinch);
        EXPECT_EQ(boss->Pod(boss->*phase.Pod), nullptr);
        Step(2);
        EXPECT_EQ(FrameOf(LEVEL_EVENT_END, phase.Event), lossFrame + 2) << "queued in the frame of the loss";
        EXPECT_EQ(CountLive(phase.Model), 0);
    }
}

// A drone heals by its "HealAmt" but never above the health the boss started with.
TEST_F(BossFightTest, DronesNeverHealAboveTheMaximum)
{
    LoadFight("    HEShellFireCD = 1000\n    RocketFireCD = 1000\n");
    ASSERT_NO_FATAL_FAILURE(StartOnTheGround());
    Step();
    const struct
    {
        float Before, After;
    } cases[] = {{980.0f, 1000.0f}, {950.0f, 1000.0f}, {1000.0f, 1000.0f}, {900.0f, 950.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Before);
        GameObject* drone = PrefabCache::InstantiateByHash(boss->MedBot);
        ASSERT_NE(drone, nullptr);
        Health()->Health = c.Before;
        boss->OnCollisionEnter(drone->GetCollision3D());
        EXPECT_EQ(Health()->Health, c.After);
        EXPECT_TRUE(drone->DestroyPending);
        Step();
    }
}

// A death request during the laser runs on through the sequence one state a frame; at zero
// health before the fight starts nothing happens; a drone touching a dead boss goes unhealed.
TEST_F(BossFightTest, DeathInTheLaserSequenceAndBeforeTheFight)
{
    LoadFight();
    for (const char* name : {"Enemy_Roenin_BossScriptedData", "Enemy_Roenin"})
        FindGameObject(name)->SetActive(true);
    ASSERT_TRUE(StepUntilState(BossState::IntroDone, 200));
    Health()->Health = 0.0f;
    Step(10);
    EXPECT_EQ(boss->State, BossState::IntroDone) << "cannot die before the fight";

    Health()->Health = 100.0f;
    boss->SetState(static_cast<int32_t>(BossState::LaserCharge));
    Step();
    Health()->Health = 0.0f;
    const BossState expected[] = {BossState::LaserFire, BossState::LaserStop, BossState::PowerDown, BossState::Dead};
    for (BossState s : expected)
    {
        Step();
        EXPECT_EQ(boss->State, s);
    }
    Step(2);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "BossDead"), 1);

    GameObject* drone = PrefabCache::InstantiateByHash(boss->MedBot);
    ASSERT_NE(drone, nullptr);
    Step();
    boss->OnCollisionEnter(drone->GetCollision3D());
    EXPECT_EQ(Health()->Health, 0.0f) << "a dead boss is not healed";
    EXPECT_TRUE(drone->DestroyPending) << "the drone still goes";
}

} // namespace
