#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "game/rules/EnemyEvents.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/enemies/attacks/DamageAOESphere.h"
#include "game/enemies/shellfish/ShellFishMain.h"
#include "game/enemies/shellfish/ShellFishRedMain.h"
#include "game/enemies/shellfish/ShellFishWeap.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/presentation/LockOntoTarget.h"
#include "tests/support/EnemyFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr double kStep = 1.0 / 64.0;

class ShellFishTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = kStep;
        EnemyFixture::SetUp();
        QueueDrawSequence(4000, [](int) { return 0; });
        Wave = WriteMarkerPrefab("Wave");
        Sphere = WritePrefab("Sphere", "object Sphere\n  component DamageAOESphere\n  component Collision3D\n    Type = 1\n");
    }

    // A shell-fish "Crab" at the origin facing +z; the weapon line is the component of "WeaponComp".
    std::string CrabSource(const std::string& behaviour, const std::string& cue, const std::string& weapon,
                           bool withShield = true) const
    {
        return "object Crab\n" + behaviour + "  component " + cue +
               "\n  component LockOntoTarget\n    RotateXAxis = 0\n    TurnSpeedYAxis = 20\n  component RigidBody\n"
               "  object Body\n    component Collision3D\n      MaskLayer = 12\n    component Renderer\n"
               "    component GenericHealth\n      Health = 80\n    component GenericEffectStatus\n"
               "    component GenericStatsChange\n      Main Object Name = Crab\n" +
               (withShield ? "  object Shield\n" : "") + "  object WeaponComp\n    component " + weapon +
               "\n      DmgSpherePrefab = " + Sphere + "\n      GroundWavePrefab = " + Wave +
               "\n  object Crab_Thruster\n    component Renderer\n    object arms\n      component Renderer\n";
    }

    std::string Wave, Sphere;
};

// The claw cycle: a tank 90 away is noticed at the 2 s check, the shell-fish aims, raises its
// claws 45 degrees in 1 s behind the cue (whose ring lasts that second), slams them down in
// 0.125 s back to where they started, starts its weapon, and rests 3 s before it aims again.
TEST_F(ShellFishTest, ClawCycleRaisesStrikesFiresAndRests)
{
    LoadTankStandIn("0 0 90");
    LoadReadable(CrabSource("  component ShellFishMain\n", "Enemy_AtkCue", "ShellFishWeap"));
    Step();
    ShellFishMain* crab = Find<ShellFishMain>("Crab");
    ASSERT_TRUE(crab->Ready);
    EXPECT_NEAR(FindGameObject("Crab")->Get<Enemy_AtkCue>()->GetAnimDuration(), 1.0f, 1e-5f);
    const Quaternion start = TransformOf("Crab_Thruster")->Rotation;
    std::vector<std::pair<int32_t, int>> states{{crab->State, Frame}};
    float highest = 0.0f;
    for (int i = 0; i < 64 * 9; ++i)
    {
        Step();
        if (crab->State != states.back().first)
            states.push_back({crab->State, Frame});
        const Quaternion q = TransformOf("Crab_Thruster")->Rotation;
        highest = std::max(highest, 2.0f * std::acos(std::min(1.0f, std::fabs(q.w))) * 180.0f / 3.14159265f);
    }
    ASSERT_GE(states.size(), 6u);
    const std::vector<int32_t> order{states[0].first, states[1].first, states[2].first, states[3].first, states[4].first,
                                     states[5].first};
    EXPECT_EQ(order, (std::vector<int32_t>{0, 2, 8, 6, 7, 2}));
    EXPECT_EQ(states[1].second - states[0].second, 128) << "the first range check once 2 s have passed";
    EXPECT_EQ(states[3].second - states[2].second, 64) << "45 degrees at 45 a second";
    EXPECT_EQ(states[4].second - states[3].second, 8) << "45 degrees at 360 a second";
    EXPECT_NEAR(highest, 45.0f, 0.01f);
    const Quaternion end = TransformOf("Crab_Thruster")->Rotation;
    EXPECT_NEAR(std::fabs(start.w * end.w + start.x * end.x + start.y * end.y + start.z * end.z), 1.0f, 1e-5f)
        << "the claws end where they started";
    EXPECT_EQ(states[5].second - states[4].second, 193) << "3 s of rest";
    EXPECT_GE(CountLive("Wave"), 5) << "the strike started the weapon";
}

// At difficulty 1.5 the claws rise at 1.5 times the speed and the cue's ring follows.
TEST_F(ShellFishTest, DifficultyScalesTheClawsAndTheCue)
{
    SetDifficulty(1.5f);
    LoadTankStandIn("0 0 90");
    LoadReadable(CrabSource("  component ShellFishMain\n", "Enemy_AtkCue", "ShellFishWeap"));
    Step();
    ShellFishMain* crab = Find<ShellFishMain>("Crab");
    EXPECT_NEAR(crab->ClawRotSpeedUp, 67.5f, 1e-4f);
    EXPECT_NEAR(crab->ClawRotSpeedDown, -540.0f, 1e-3f);
    EXPECT_NEAR(FindGameObject("Crab")->Get<Enemy_AtkCue>()->GetAnimDuration(), 2.0f / 3.0f, 1e-5f);
}

// A missing "Shield" or player leaves it inert, with no Created.
TEST_F(ShellFishTest, MissingPartsLeaveItInert)
{
    LoadReadable("object LevelManager\n  component StandardLvlMgr\n    PlayerTankName = TankPlayer\n");
    LoadTankStandIn("0 0 30");
    LoadReadable(CrabSource("  component ShellFishMain\n", "Enemy_AtkCue", "ShellFishWeap", false));
    Step(200);
    EXPECT_FALSE(Find<ShellFishMain>("Crab")->Ready);
    EXPECT_EQ(Find<StandardLvlMgr>("LevelManager")->GetLiveEnemyCount(EnemyKind::ShellFish), 0);
    EXPECT_EQ(Find<ShellFishMain>("Crab")->State, static_cast<int32_t>(ShellFishState::Start));
}

// After a stun the lock aims at the player again, so the shell-fish still attacks; a wall slows
// it by 1 a frame down to 0.
TEST_F(ShellFishTest, StunEndGivesTheTargetBackAndWallsSlowIt)
{
    LoadTankStandIn("0 0 30");
    LoadReadable(CrabSource("  component ShellFishMain\n", "Enemy_AtkCue", "ShellFishWeap"));
    Step();
    ShellFishMain* crab = Find<ShellFishMain>("Crab");
    auto* status = FindGameObject("Body")->Get<GenericEffectStatus>();
    status->ActiveEffects |= EffectBit(StatusEffectKind::Stun);
    Step(10);
    const LockOntoTarget* lock = FindGameObject("Crab")->Get<LockOntoTarget>();
    EXPECT_FALSE(lock->Target.IsValid());
    status->ActiveEffects &= ~EffectBit(StatusEffectKind::Stun);
    Step(64 * 4);
    EXPECT_EQ(lock->Target.Get(), TransformOf("TankPlayer"));
    EXPECT_GE(crab->State, static_cast<int32_t>(ShellFishState::Strike)) << "it aimed and attacked after the stun";

    LoadReadable("object Wall\n  position 5 0 0\n  component Collision3D\n    MaskLayer = 0\n");
    crab->Velocity = 3.5f;
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i)
    {
        crab->OnCollisionStay(FindGameObject("Wall")->GetCollision3D());
        seen.push_back(crab->Velocity);
    }
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 1.5f, 0.5f, 0.0f}));
}

// Two walls touched in one frame push the shell-fish twice: the second push starts where the
// first left it, 0.01 away from each wall's origin in turn.
TEST_F(ShellFishTest, TwoWallsInOneFramePushOnFromEachOther)
{
    const struct
    {
        const char* Behaviour;
        const char* Cue;
        const char* Weapon;
    } kinds[] = {{"ShellFishMain", "Enemy_AtkCue", "ShellFishWeap"},
                 {"ShellFishRedMain", "Enemy_SFRed_AtkCue", "ShellFishRedWeap"}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.Behaviour);
        LoadTankStandIn("0 0 90");
        LoadReadable(CrabSource(std::string("  component ") + kind.Behaviour + "\n", kind.Cue, kind.Weapon));
        LoadReadable("object WallEast\n  position 5 0 0\n  component Collision3D\n    MaskLayer = 1\n"
                     "object WallNorth\n  position 0 0 5\n  component Collision3D\n    MaskLayer = 1\n");
        Step();
        GameObject* object = FindGameObject("Crab");
        ASSERT_NE(object->GetComponent(HashName(kind.Behaviour)), nullptr);
        const auto stay = [object](Collision3D* wall) {
            if (ShellFishMain* plain = object->Get<ShellFishMain>())
                plain->OnCollisionStay(wall);
            else
                object->Get<ShellFishRedMain>()->OnCollisionStay(wall);
        };
        Transform* own = TransformOf("Crab");
        const Vec3 start = own->GetWorldPosition();
        stay(FindGameObject("WallEast")->GetCollision3D());
        stay(FindGameObject("WallNorth")->GetCollision3D());

        Vec3 expected = start;
        for (const Vec3 wall : {Vec3(5, 0, 0), Vec3(0, 0, 5)})
        {
            Vec3 away = expected - wall;
            away.y = 0.0f;
            expected = expected + away * (0.01f / Vec3Length(away));
        }
        const Vec3 moved = own->Position; // a root: its local position is its world position
        EXPECT_NEAR(moved.x, expected.x, 1e-5f) << "the push away from the east wall is kept";
        EXPECT_NEAR(moved.z, expected.z, 1e-5f);
    }
}

// The ground waves: step k lands k x "DistanceGW" beyond "InitialOffSet" ahead on y = 0, one
// every "IntervalGW"; the red weapon fans three rows at -15, 0 and +15 degrees; a count of 1
// fires one step and a count of 0 none.
TEST_F(ShellFishTest, GroundWavesLandInRowsAheadOfTheShellFish)
{
    const struct
    {
        const char* Weapon;
        int Count;
        int Rows;
    } cases[] = {{"ShellFishWeap", 5, 1}, {"ShellFishRedWeap", 5, 3}, {"ShellFishWeap", 1, 1}, {"ShellFishWeap", 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.Weapon) + " " + std::to_string(c.Count));
        LoadReadable("object Crab\n  position 4 2 -3\n  rotation 0.7071068 0 0.7071068 0\n  object WeaponComp\n    component " +
                     std::string(c.Weapon) + "\n      NumberOfGW = " + std::to_string(c.Count) +
                     "\n      IntervalGW = 0.125\n      DmgSpherePrefab = " + Sphere + "\n      GroundWavePrefab = " + Wave + "\n");
        Step();
        auto* weapon = static_cast<ShellFishWeap*>(FindGameObject("WeaponComp")->GetComponent(HashName(c.Weapon)));
        weapon->Start();
        std::vector<int> stepFrames;
        const int start = Frame;
        for (int i = 0; i < 64; ++i)
        {
            const size_t before = Named("Wave").size();
            Step();
            if (Named("Wave").size() > before)
                stepFrames.push_back(Frame - start);
        }
        EXPECT_FALSE(weapon->Firing);
        const std::vector<GameObject*> waves = Named("Wave");
        ASSERT_EQ(waves.size(), size_t(c.Count * c.Rows));
        std::vector<Vec3> landed;
        for (GameObject* wave : waves)
            landed.push_back(wave->GetTransform()->Position);
        for (int k = 0; k < c.Count; ++k)
        {
            // The first step in the first update; the overshoot carries, so the rest come on the
            // interval counted from the start.
            EXPECT_EQ(stepFrames[k], k == 0 ? 1 : 8 * k);
            for (int r = 0; r < c.Rows; ++r)
            {
                const float angle = (c.Rows == 1 ? 0.0f : (r - 1) * 15.0f) * 3.14159265f / 180.0f;
                const float d = 10.0f + 8.0f * k;
                // The crab faces +x, at (4, 2, -3); the rows fan out about its y axis.
                const Vec3 expected(4.0f + d * std::cos(angle), 0.0f, -3.0f + d * std::sin(angle));
                const bool found = std::any_of(landed.begin(), landed.end(), [&](const Vec3& p) {
                    return std::fabs(p.x - expected.x) < 1e-3f && p.y == 0.0f && std::fabs(p.z - expected.z) < 1e-3f;
                });
                EXPECT_TRUE(found) << "step " << k << " row " << r;
            }
        }
        for (GameObject* object : Named("Wave"))
            object->Destroy();
        FindGameObject("Crab")->Destroy();
        Step(40); // the spheres run out
    }
}

// A sphere over two enemy bodies takes 1 health from each on its first continuing contact and
// goes; one over nothing goes after 0.5 s without harm; radius 6 gives scale 3.
TEST_F(ShellFishTest, DamageSphereHurtsEveryBodyOnceAndGoes)
{
    LoadReadable("object A\n  component Collision3D\n    Type = 2\n    MaskLayer = 12\n  component GenericHealth\n    Health = 10\n"
                 "object B\n  position 1 0 0\n  component Collision3D\n    Type = 2\n    MaskLayer = 12\n"
                 "  component GenericHealth\n    Health = 10\n");
    GameObject* sphere = PrefabCache::Instantiate(Sphere);
    ASSERT_NE(sphere, nullptr);
    sphere->Get<DamageAOESphere>()->Arm(6.0f, Vec3(0.5f, 0, 0));
    EXPECT_EQ(sphere->GetTransform()->Scale.x, 3.0f);
    Step(4);
    EXPECT_EQ(Find<GenericHealth>("A")->Health, 9.0f);
    EXPECT_EQ(Find<GenericHealth>("B")->Health, 9.0f);
    EXPECT_EQ(CountLive("Sphere"), 0);

    GameObject* lone = PrefabCache::Instantiate(Sphere);
    lone->Get<DamageAOESphere>()->Arm(6.0f, Vec3(100, 0, 0));
    Step(31);
    EXPECT_EQ(CountLive("Sphere"), 1);
    Step(2);
    EXPECT_EQ(CountLive("Sphere"), 0);
}

} // namespace
