#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/boss/BossHeading.h"
#include "game/enemies/boss/Enemy_Roenin_Gun.h"
#include "game/enemies/boss/Enemy_Roenin_Laser.h"
#include "game/enemies/boss/Enemy_Roenin_Rocket.h"
#include "game/enemies/boss/Enemy_Roenin_Rocketpod.h"
#include "game/enemies/boss/Enemy_Roenin_ScriptedData.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/medbot/Enemy_Special_MedBot.h"
#include "game/presentation/LockOntoTarget.h"
#include "tests/support/EnemyFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class BossPartsTest : public qwtest::EnemyFixture
{
protected:
    // An arena object with n spots along x; each spot looks toward +z from 10 units away,
    // its InitialLookAt raised by 5 to show the heading stays level.
    static std::string Arena(int n, const std::string& fields = "")
    {
        std::string s = "object Enemy_Roenin_BossScriptedData\n  component Enemy_Roenin_ScriptedData\n" + fields;
        for (int i = 0; i < n; ++i)
        {
            s += "  object Spot" + std::to_string(i) + "\n    position " + std::to_string(20 * i) + " 0 0\n";
            s += "    object SpotLeft\n      position -10 0 10\n    object SpotRight\n      position 10 0 10\n";
            s += "    object SpawnLoc1\n      position -5 3 0\n    object SpawnLoc2\n      position 5 3 0\n";
            s += "    object InitialLookAt\n      position 0 5 10\n";
        }
        return s;
    }
    Enemy_Roenin_ScriptedData* Data() { return Find<Enemy_Roenin_ScriptedData>("Enemy_Roenin_BossScriptedData"); }
};

// Spot picking never repeats while there is a choice; one spot and none are both safe.
TEST_F(BossPartsTest, PickSpotNeverRepeatsAndCopesWithFewSpots)
{
    LoadReadable(Arena(3));
    Step();
    Enemy_Roenin_ScriptedData* data = Data();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->Spots.size(), 3u);
    // First pick may be any (last index starts past the end); a repeat draw is drawn again.
    QueueDraws({2, 5, 2, 1, 3});
    const float expectedX[] = {40.0f, 20.0f, 0.0f};
    for (float x : expectedX)
        EXPECT_NEAR(data->PickSpot().Position.x, x, 1e-4f);
    EXPECT_EQ(TakenDraws(), 5) << "2 gives spot 2; 5 and 2 repeat it and are drawn again; 1, then 3 (spot 0)";

    struct Case
    {
        int Spots;
        int Draws;
    };
    for (const Case c : {Case{1, 0}, Case{0, 0}})
    {
        Engine::Instance()->Objects.Destroy(FindGameObject("Enemy_Roenin_BossScriptedData")->Index);
        Step();
        LoadReadable(Arena(c.Spots));
        Step();
        const int before = TakenDraws();
        const BossSpot a = Data()->PickSpot();
        const BossSpot b = Data()->PickSpot();
        EXPECT_EQ(TakenDraws() - before, c.Draws) << c.Spots << " spots draw nothing and do not hang";
        EXPECT_EQ(a.Position, b.Position);
        EXPECT_EQ(a.Rotation, b.Rotation);
        if (c.Spots == 0)
        {
            EXPECT_TRUE(a.SpotLeft.IsEmpty());
            EXPECT_EQ(a.Rotation, QuaternionIdentity());
        }
    }
}

// A spot's heading looks level toward InitialLookAt even when that stands higher, with unit
// axes; its locators are read as world positions.
TEST_F(BossPartsTest, SpotHeadingIsLevelAndOrthonormal)
{
    LoadReadable(Arena(1));
    Step();
    const BossSpot& spot = Data()->Spots.at(0);
    const Vec3 f = QuaternionRotate(spot.Rotation, Vec3{0, 0, 1});
    const Vec3 r = QuaternionRotate(spot.Rotation, Vec3{1, 0, 0});
    EXPECT_NEAR(f.x, 0.0f, 1e-5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    EXPECT_NEAR(f.z, 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3Length(r), 1.0f, 1e-5f);
    EXPECT_NEAR(r.x, 1.0f, 1e-5f);
    EXPECT_NEAR(spot.SpawnLoc1.x, -5.0f, 1e-5f);
    EXPECT_NEAR(spot.SpawnLoc2.y, 3.0f, 1e-5f);
    EXPECT_TRUE(spot.SpotLeft.IsValid());

    Quaternion q = QuaternionIdentity();
    EXPECT_FALSE(LevelHeadingAlong(Vec3{0, 4, 0}, q)) << "straight up has no level heading";
    EXPECT_FALSE(HeadingAlong(Vec3{0, 0, 0}, q));
    ASSERT_TRUE(HeadingAlong(Vec3{0, -3, 0}, q));
    const Vec3 down = QuaternionRotate(q, Vec3{0, 0, 1});
    EXPECT_NEAR(down.y, -1.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x));
}

// Waves: none before the switch, the first on the next update after it, then one per interval,
// held back while limited; the level events set and clear the limit; minions drop in at 57.
TEST_F(BossPartsTest, MinionWavesFollowTheSwitchTheTimerAndTheLimitEvents)
{
    const std::string minion = WriteMarkerPrefab("MinionStandIn");
    StepSeconds = 1.0 / 64.0;
    LoadReadable(Arena(2, "    Spawn = " + minion + "\n    SpawnInterval = 0.125\n    SpawnNum = 2\n"
                          "    InLimitEventId = BossArenaRoom\n    OverLimitEventId = BossArenaFull\n"));
    Step(8);
    EXPECT_EQ(CountLive("MinionStandIn"), 0) << "nothing before the boss switches spawning on";
    Data()->StartSpawning();
    // Wave 1: odd a picks SpawnLoc1, b picks the spot; two minions.
    QueueDraws({1, 1, 2, 0});
    Step();
    std::vector<GameObject*> minions = Named("MinionStandIn");
    ASSERT_EQ(minions.size(), 2u);
    const Vec3 p0 = minions[0]->GetTransform()->Position;
    const Vec3 p1 = minions[1]->GetTransform()->Position;
    EXPECT_EQ(p0, (Vec3{20 - 5, 57, 0})) << "spot 1, SpawnLoc1, at height 57";
    EXPECT_EQ(p1, (Vec3{0 + 5, 57, 0})) << "spot 0, SpawnLoc2";
    Step(7);
    EXPECT_EQ(CountLive("MinionStandIn"), 2) << "the next wave needs a whole interval";
    QueueDraws({0, 0, 0, 0});
    Step();
    EXPECT_EQ(CountLive("MinionStandIn"), 4);

    Queue(LEVEL_EVENT_UPDATE, "BossArenaFull");
    Step(20);
    EXPECT_TRUE(Data()->IsSpawnLimited);
    EXPECT_EQ(CountLive("MinionStandIn"), 4) << "held back while the arena is full";
    Queue(LEVEL_EVENT_UPDATE, "BossArenaRoom");
    QueueDraws({0, 0, 0, 0});
    Step(2);
    EXPECT_FALSE(Data()->IsSpawnLimited);
    EXPECT_EQ(CountLive("MinionStandIn"), 6) << "the held wave comes as soon as the limit clears";

    // The subscription goes with the component.
    const int subscribers = Subscribers(LEVEL_EVENT_UPDATE);
    Engine::Instance()->Objects.Destroy(FindGameObject("Enemy_Roenin_BossScriptedData")->Index);
    Step();
    EXPECT_EQ(Subscribers(LEVEL_EVENT_UPDATE), subscribers - 1);
}

// An arena without spots spawns nothing even with spawning on (no division by zero).
TEST_F(BossPartsTest, ArenaWithoutSpotsSpawnsNothing)
{
    const std::string minion = WriteMarkerPrefab("MinionStandIn");
    LoadReadable(Arena(0, "    Spawn = " + minion + "\n    SpawnInterval = 0\n"));
    Step();
    Data()->StartSpawning();
    Step(3);
    EXPECT_EQ(CountLive("MinionStandIn"), 0);
}

class BossGunTest : public qwtest::EnemyFixture
{
protected:
    void LoadGun(const std::string& fields)
    {
        LoadReadable("object Roenin_Gun\n"
                     "  position 0 2 0\n"
                     "  component Enemy_Roenin_Gun\n" +
                     fields +
                     "  component Enemy_AtkCue\n"
                     "  object Proj_Ejection_Pt\n    position 0 0 3\n"
                     "  object Bullet_Ejection_Pt\n    position 0 0 4\n"
                     "    object Flare1\n      component Renderer\n        Active = 0\n"
                     "    object Flare2\n      component Renderer\n        Active = 0\n");
        Step();
        gun = Find<Enemy_Roenin_Gun>("Roenin_Gun");
        ASSERT_NE(gun, nullptr);
    }
    float Z() const { return gun->Own.Get()->Position.z; }
    bool FlaresOn() const { return FindGameObject("Flare1")->GetRenderer()->IsActive(); }
    Enemy_Roenin_Gun* gun = nullptr;
};

// A shell after the 0.5 s charge at the ejection point, then 0.1 s of recoil by 1 unit back and
// 0.2 s back onto exactly the rest position.
TEST_F(BossGunTest, ShotChargesFiresRecoilsAndReturnsToRest)
{
    const std::string shell = WriteMarkerPrefab("ShellStandIn");
    const std::string flare = WriteMarkerPrefab("FlareStandIn");
    StepSeconds = 1.0 / 64.0;
    LoadGun("    ProjHE = " + shell + "\n    FlareHE = " + flare + "\n");
    gun->SetState(static_cast<int32_t>(BossGunState::HEShot));
    Step(31);
    EXPECT_EQ(CountLive("ShellStandIn"), 0) << "still charging";
    Step();
    ASSERT_EQ(CountLive("ShellStandIn"), 1);
    EXPECT_EQ(CountLive("FlareStandIn"), 1);
    EXPECT_EQ(Named("ShellStandIn")[0]->GetTransform()->Position, (Vec3{0, 2, 3}));
    // The flare's y axis lies along the point's forward.
    const Vec3 flareUp = QuaternionRotate(Named("FlareStandIn")[0]->GetTransform()->Rotation, Vec3{0, 1, 0});
    EXPECT_NEAR(flareUp.z, 1.0f, 1e-5f);
    EXPECT_EQ(gun->State, static_cast<int32_t>(BossGunState::Recoil));
    // 10 units per second at 1/64 s a frame: past 1 unit back in the 7th frame.
    Step(6);
    EXPECT_EQ(gun->State, static_cast<int32_t>(BossGunState::Recoil));
    Step();
    EXPECT_NEAR(Z(), -7.0f * 10.0f / 64.0f, 1e-5f) << "pushed back by GunPushBackForce";
    EXPECT_EQ(gun->State, static_cast<int32_t>(BossGunState::RecoilRecover));
    Step(14);
    EXPECT_EQ(gun->State, static_cast<int32_t>(BossGunState::RecoilRecover));
    Step();
    EXPECT_EQ(gun->State, static_cast<int32_t>(BossGunState::Idle));
    EXPECT_EQ(Z(), 0.0f) << "back on the rest position exactly";
}

// A shot cut short keeps no charge: the next one takes its full charge time. A sweep cut into a
// recoil leaves the gun displaced until ResetPose.
TEST_F(BossGunTest, InterruptedShotStartsItsNextChargeFromZero)
{
    const std::string shell = WriteMarkerPrefab("ShellStandIn");
    StepSeconds = 1.0 / 64.0;
    LoadGun("    ProjHE = " + shell + "\n");
    gun->SetState(static_cast<int32_t>(BossGunState::HEShot));
    Step(20);
    gun->Stop();
    gun->SetState(static_cast<int32_t>(BossGunState::HEShot));
    Step(31);
    EXPECT_EQ(CountLive("ShellStandIn"), 0) << "just short of a fresh charge";
    Step();
    EXPECT_EQ(CountLive("ShellStandIn"), 1);
    Step();
    gun->StartBulletSweep();
    Step();
    EXPECT_LT(Z(), 0.0f);
    gun->ResetPose();
    EXPECT_EQ(Z(), 0.0f);
}

// Bullets one interval apart from the start, flares off BulletFlareDuration after each; a
// longer flare stays on; 0 per second fires nothing.
TEST_F(BossGunTest, SweepFiresAtItsRateWithShortFlares)
{
    const std::string bullet = WriteMarkerPrefab("BulletStandIn");
    StepSeconds = 1.0 / 64.0;
    struct Case
    {
        const char* PerSecond;
        const char* FlareTime;
        int BulletsAfterOneSecond;
        bool FlaresOnBetweenShots;
    };
    for (const Case c : {Case{"5", "0.05", 5, false}, Case{"5", "0.5", 5, true}, Case{"0", "0.05", 0, false}})
    {
        for (GameObject* o : Named("Roenin_Gun"))
            o->Destroy();
        for (GameObject* o : Named("BulletStandIn"))
            o->Destroy();
        Step();
        LoadGun("    ProjBullet = " + bullet + "\n    BulletsPerSec = " + c.PerSecond +
                "\n    BulletFlareDuration = " + c.FlareTime + "\n");
        gun->StartBulletSweep();
        // 0.2 s apart: the 13th, 26th ... frame of 1/64 s.
        Step(12);
        EXPECT_EQ(CountLive("BulletStandIn"), 0) << "the first bullet waits one interval";
        Step();
        EXPECT_EQ(CountLive("BulletStandIn"), c.BulletsAfterOneSecond ? 1 : 0);
        Step(5);
        EXPECT_EQ(FlaresOn(), c.FlaresOnBetweenShots) << c.FlareTime;
        Step(48);
        EXPECT_EQ(CountLive("BulletStandIn"), c.BulletsAfterOneSecond) << c.PerSecond;
        gun->Stop();
        EXPECT_FALSE(FlaresOn());
    }
}

// Fire shows everything with the collider on; Stop turns the collider off at once and fades
// alpha 1 to 0 over 2 s while the beam thins to about 0.37; Fire during the fade restores it.
TEST_F(BossPartsTest, LaserFadesAndThinsAfterItStops)
{
    StepSeconds = 1.0 / 60.0;
    LoadReadable("object Roenin_LaserProj\n"
                 "  component Enemy_Roenin_Laser\n"
                 "  object Laser\n    scale 2 30 2\n"
                 "    component Renderer\n      Active = 0\n      Color = 1 0.2 0.1 0.3\n"
                 "    component Collision3D\n      Active = 0\n      MaskLayer = 5\n"
                 "  object LaserGlow\n"
                 "    object LaserGlow1\n      component Renderer\n        Active = 0\n        Color = 0 0 1 1\n"
                 "    object LaserGlow2\n      component Renderer\n        Active = 0\n");
    Step();
    auto* laser = Find<Enemy_Roenin_Laser>("Roenin_LaserProj");
    ASSERT_NE(laser, nullptr);
    Renderer* beam = FindGameObject("Laser")->GetRenderer();
    Renderer* glow = FindGameObject("LaserGlow1")->GetRenderer();
    Collision3D* collider = FindGameObject("Laser")->GetCollision3D();
    laser->Fire();
    EXPECT_TRUE(beam->IsActive());
    EXPECT_TRUE(glow->IsActive());
    EXPECT_TRUE(collider->IsActive());
    EXPECT_EQ(glow->GetColor(), (Color{1, 0.2f, 0.1f, 1})) << "the glows take the beam's colour";
    Step(30);
    laser->Stop();
    EXPECT_FALSE(collider->IsActive());
    Step(60);
    EXPECT_NEAR(beam->GetColor().a, 0.5f, 1e-3f);
    EXPECT_TRUE(beam->IsActive());
    laser->Fire();
    EXPECT_EQ(FindGameObject("Laser")->GetTransform()->Scale, (Vec3{2, 30, 2})) << "Fire restores the rest scale";
    EXPECT_EQ(beam->GetColor().a, 1.0f);
    laser->Stop();
    Step(119);
    EXPECT_TRUE(beam->IsActive()) << "still fading just before 2 s";
    Step();
    EXPECT_FALSE(beam->IsActive());
    EXPECT_FALSE(glow->IsActive());
    EXPECT_NEAR(beam->GetColor().a, 0.0f, 1e-3f);
    const Vec3 s = FindGameObject("Laser")->GetTransform()->Scale;
    EXPECT_NEAR(s.x / 2.0f, std::pow(1.0f - 0.5f / 60.0f, 120.0f), 1e-3f);
    EXPECT_EQ(s.y, 30.0f);
}

class BossRocketTest : public qwtest::EnemyFixture
{
protected:
    std::string WriteRocket(bool withRocketClass = true, const std::string& range = "90 90")
    {
        std::string s = "object RocketStandIn\n";
        if (withRocketClass)
            s += "  component Enemy_Roenin_Rocket\n    LandRange = " + range + "\n";
        s += "  object TargetIndicator\n"
             "    object Atk_Ring\n      component Renderer\n        Active = 1\n"
             "    object Atk_RingS\n      scale 4 4 4\n      component Renderer\n        Active = 1\n"
             "  object Rocket\n"
             "    component LockOntoTarget\n"
             "    component Collision3D\n      Active = 0\n      MaskLayer = 2\n";
        return WritePrefab(withRocketClass ? "RocketStandIn" : "RocketWithoutClass", s);
    }
    void LoadBoss(const std::string& rocket, int tubes, const std::string& duration = "5")
    {
        std::string s = "object Enemy_Roenin\n  position 3 0 7\n"
                        "  object Roenin_Rocketpod_Left\n    position 2 6 0\n"
                        "    component Enemy_Roenin_Rocketpod\n      SalvoDuration = " +
                        duration + "\n      RocketProj = " + rocket + "\n";
        for (int i = 0; i < tubes; ++i)
            s += "    object Tube" + std::to_string(i) + "\n      position " + std::to_string(i) + " 1 0\n";
        LoadReadable(s);
        Step();
        pod = Find<Enemy_Roenin_Rocketpod>("Roenin_Rocketpod_Left");
        ASSERT_NE(pod, nullptr);
    }
    Enemy_Roenin_Rocketpod* pod = nullptr;
};

// Four tubes over 5 s: launches at 1.25, 2.5, 3.75 and 5 s, each rocket at its tube with the
// prefab root at the boss; then the salvo stops.
TEST_F(BossRocketTest, SalvoSpreadsOneRocketPerTubeOverItsDuration)
{
    const std::string rocket = WriteRocket();
    StepSeconds = 1.0 / 64.0;
    LoadBoss(rocket, 4);
    EXPECT_FLOAT_EQ(pod->Interval, 1.25f);
    QueueDrawSequence(8, [](int i) { return 16383 + i; });
    pod->StartSalvo();
    // 1.25 s is 80 frames.
    struct Row
    {
        int Frames;
        size_t Rockets;
    };
    for (const Row r : {Row{79, 0}, Row{1, 1}, Row{79, 1}, Row{1, 2}, Row{160, 4}})
    {
        Step(r.Frames);
        EXPECT_EQ(Named("RocketStandIn").size(), r.Rockets) << "at frame " << Frame;
    }
    EXPECT_EQ(Named("RocketStandIn").size(), 4u);
    EXPECT_FALSE(pod->SalvoRunning);
    const std::vector<GameObject*> rockets = Named("RocketStandIn");
    for (size_t i = 0; i < rockets.size(); ++i)
    {
        EXPECT_EQ(rockets[i]->GetTransform()->Position, (Vec3{3, 0, 7})) << "the root at the boss";
        const Vec3 r = rockets[i]->GetTransform()->FindChild("Rocket")->GetWorldPosition();
        EXPECT_NEAR(r.x, 5.0f + static_cast<float>(i), 1e-4f) << "the rocket at its tube";
        EXPECT_NEAR(r.y, 7.0f, 1e-4f);
    }
    Step(100);
    EXPECT_EQ(Named("RocketStandIn").size(), 4u) << "no second salvo by itself";
}

// The indicator lands inside the range around the root, at the root for a zero range; after
// 1 s the rocket is armed and steered at it, the rings shown and the inner one shrinking; once
// the rocket object is gone the prefab goes.
TEST_F(BossRocketTest, RocketPlacesItsIndicatorArmsAfterASecondAndLeavesWithItsRocket)
{
    StepSeconds = 1.0 / 64.0;
    struct Case
    {
        std::string Range;
        int DrawA, DrawB;
        float X, Z;
    };
    const float a = static_cast<float>(0.0 / 32767.0) - 0.5f;
    const float b = static_cast<float>(32767.0 / 32767.0) - 0.5f;
    for (const Case& c : {Case{"90 90", 0, 32767, 3 + a * 90, 7 + b * 90}, Case{"0 0", 100, 200, 3, 7}})
    {
        for (GameObject* o : Named("Enemy_Roenin"))
            o->Destroy();
        for (GameObject* o : Named("RocketStandIn"))
            o->Destroy();
        Step();
        const std::string rocket = WriteRocket(true, c.Range);
        PrefabCache::Release();
        LoadBoss(rocket, 1, "0.01");
        pod->StartSalvo();
        QueueDraws({c.DrawA, c.DrawB});
        Step(2);
        ASSERT_EQ(Named("RocketStandIn").size(), 1u);
        GameObject* root = Named("RocketStandIn")[0];
        const Vec3 indicator = root->GetTransform()->FindChild("TargetIndicator")->GetWorldPosition();
        EXPECT_NEAR(indicator.x, c.X, 1e-3f) << c.Range;
        EXPECT_NEAR(indicator.z, c.Z, 1e-3f);
        EXPECT_NEAR(indicator.y, 0.0f, 1e-4f);
        GameObject* rocketObject = FindGameObject("Rocket");
        EXPECT_FALSE(FindGameObject("Atk_Ring")->GetRenderer()->IsActive()) << "hidden until launch";
        EXPECT_FALSE(rocketObject->GetCollision3D()->IsActive());
        Step(62);
        EXPECT_FALSE(rocketObject->GetCollision3D()->IsActive()) << "just short of a second";
        Step();
        EXPECT_TRUE(rocketObject->GetCollision3D()->IsActive());
        EXPECT_TRUE(FindGameObject("Atk_RingS")->GetRenderer()->IsActive());
        EXPECT_EQ(rocketObject->Get<LockOntoTarget>()->Target.Get(), FindGameObject("TargetIndicator")->GetTransform());
        Step(64);
        EXPECT_NEAR(FindGameObject("Atk_RingS")->GetTransform()->Scale.x / 4.0f, std::pow(1.0f - 1.0f / 64.0f, 64.0f), 1e-3f)
            << "about 0.36 after a second";
        rocketObject->Destroy();
        Step(2);
        EXPECT_EQ(CountLive("RocketStandIn"), 0) << "the prefab follows its rocket";
    }
}

// A rocket prefab without its class is removed and uses up its tube, so the salvo still ends.
TEST_F(BossRocketTest, PrefabWithoutRocketClassIsRemovedAndCounted)
{
    const std::string rocket = WriteRocket(false);
    StepSeconds = 1.0 / 64.0;
    LoadBoss(rocket, 2, "1");
    pod->StartSalvo();
    Step(33);
    EXPECT_EQ(CountLive("RocketWithoutClass"), 0);
    EXPECT_EQ(pod->NextTube, 1);
    Step(32);
    EXPECT_FALSE(pod->SalvoRunning);
    EXPECT_EQ(pod->NextTube, 2);
    Step(40);
    EXPECT_EQ(Named("RocketWithoutClass").size(), 0u) << "no strays pile up";
}

class MedBotTest : public qwtest::EnemyFixture
{
protected:
    void LoadDrone(const std::string& explosion = "")
    {
        LoadReadable("object Drone\n  position 0 0 0\n"
                     "  component Enemy_Special_MedBot\n" +
                     (explosion.empty() ? "" : "    DeathExplosion = " + explosion + "\n") +
                     "  component GenericHealth\n    Health = 30\n"
                     "  object SpawnGlow\n    component Renderer\n      Active = 1\n"
                     "  object Model\n    component Renderer\n      Active = 0\n");
        drone = Find<Enemy_Special_MedBot>("Drone");
        ASSERT_NE(drone, nullptr);
    }
    Enemy_Special_MedBot* drone = nullptr;
};

// Glow in for about 0.5 s (the model switches on), out for 0.5 s, then a straight flight that
// reaches the target after ArriveTime; shot down during the glow it only explodes once flying.
TEST_F(MedBotTest, GlowsThenFliesToItsTargetAndExplodesOnlyInFlight)
{
    const std::string boom = WriteMarkerPrefab("DroneBoom");
    StepSeconds = 1.0 / 64.0;
    LoadDrone(boom);
    drone->Target = Vec3{0, 6, 8};
    Step();
    EXPECT_NEAR(drone->Speed, 2.0f, 1e-5f) << "10 units in 5 s";
    struct Row
    {
        int Frames;
        MedBotPhase Phase;
        bool ModelOn;
    };
    // The glow grows from 0.01 by 2 per second (1/32 a frame): past 1 in the 32nd update, back to
    // 0 about 32 updates later.
    for (const Row r : {Row{30, MedBotPhase::GlowIn, false}, Row{1, MedBotPhase::GlowOut, true},
                        Row{32, MedBotPhase::GlowOut, true}, Row{1, MedBotPhase::Flying, true}})
    {
        Step(r.Frames);
        EXPECT_EQ(drone->Phase, r.Phase) << r.Frames;
        EXPECT_EQ(FindGameObject("Model")->GetRenderer()->IsActive(), r.ModelOn);
    }
    EXPECT_FALSE(FindGameObject("SpawnGlow")->GetRenderer()->IsActive());
    Step(320);
    const Vec3 p = FindGameObject("Drone")->GetTransform()->GetWorldPosition();
    EXPECT_NEAR(p.y, 6.0f, 0.05f) << "at the target after ArriveTime of flight";
    EXPECT_NEAR(p.z, 8.0f, 0.05f);

    for (GameObject* o : Named("Drone"))
        o->Destroy();
    Step();
    LoadDrone(boom);
    drone->Target = Vec3{0, 0, 10};
    Step(2);
    drone->Health.Get()->GetOwner()->Get<GenericHealth>()->Health = 0.0f;
    Step(40);
    EXPECT_EQ(CountLive("DroneBoom"), 0) << "no explosion while glowing";
    EXPECT_EQ(CountLive("Drone"), 1);
    Step(30);
    EXPECT_EQ(CountLive("DroneBoom"), 1);
    EXPECT_EQ(CountLive("Drone"), 0);
}

// A target at the start position leaves the drone where it is with its rotation, nothing NaN.
TEST_F(MedBotTest, TargetAtItsOwnPositionKeepsTheDroneStill)
{
    LoadDrone();
    drone->Target = Vec3{0, 0, 0};
    Step(40);
    const Transform* t = FindGameObject("Drone")->GetTransform();
    EXPECT_EQ(drone->Speed, 0.0f);
    EXPECT_EQ(t->Position, (Vec3{0, 0, 0}));
    EXPECT_EQ(t->Rotation, QuaternionIdentity());
}

} // namespace
