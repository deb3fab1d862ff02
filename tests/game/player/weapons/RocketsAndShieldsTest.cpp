#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/objects/Transform.h"
#include "game/player/weapons/DefenseDrop.h"
#include "game/player/weapons/DefenseShield.h"
#include "game/player/weapons/PlayerProj_Rocket.h"
#include "game/player/weapons/WeapHolderAnimation.h"
#include "game/player/weapons/Weap_Drop.h"
#include "game/presentation/LockOntoTarget.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr float Pi = 3.14159265f;

// A collider on the layer at (x, 0, z).
std::string Candidate(const std::string& name, int layer, float x, float z)
{
    return "object " + name + "\n  position " + std::to_string(x) + " 0 " + std::to_string(z) +
           "\n  component Collision3D\n    Type = 1\n    MaskLayer = " + std::to_string(layer) + "\n";
}

// (x, z) of a point at distance and degrees off the +z axis toward +x.
std::string At(const std::string& name, int layer, float distance, float degrees)
{
    const float a = degrees * Pi / 180.0f;
    return Candidate(name, layer, distance * std::sin(a), distance * std::cos(a));
}

class RocketsAndShieldsTest : public qwtest::ScenarioHarness
{
protected:
    int CountNamed(const std::string& name)
    {
        int n = 0;
        for (GameObject& object : engine->Objects.Objects)
            n += object.Alive && !object.DestroyPending && object.Name == name;
        return n;
    }
    // The candidates first (so their placement is known), then a finder at the origin facing +z.
    PlayerProj_Rocket* Launch(const std::string& candidates)
    {
        LoadReadable(candidates);
        Step();
        LoadReadable("object Rocket\n  component LockOntoTarget\n  component PlayerProj_Rocket\n");
        Step();
        return Find<PlayerProj_Rocket>("Rocket");
    }
    std::string TargetName(const PlayerProj_Rocket* finder)
    {
        const GameObject* target = finder->TargetHandle.Get();
        return target ? target->GetName() : "none";
    }
};

// The rocket prefers the candidate most nearly ahead within 30 degrees, then the first one in
// front, then the first one in range even behind; layer 10 is listed before layer 1.
TEST_F(RocketsAndShieldsTest, TheRocketChoosesItsTargetByConeThenFrontThenRange)
{
    struct Case
    {
        const char* what;
        std::string candidates;
        const char* want;
    };
    const std::vector<Case> cases = {
        {"150 ahead beats 50 at 40 degrees", At("Far", 1, 150, 0) + At("Wide", 10, 50, 40), "Far"},
        {"the nearer of two in the cone is not the point", At("Off20", 10, 30, 20) + At("Off5", 1, 190, 5), "Off5"},
        {"only one at 40 degrees", At("Wide", 1, 50, 40), "Wide"},
        {"first in front in list order, not nearest", At("L10", 10, 180, -60) + At("L1", 1, 20, 60), "L10"},
        {"only one behind", At("Behind", 1, 100, 180), "Behind"},
        {"a candidate at the rocket's own centre is passed over", Candidate("Centre", 1, 0, 0) + At("Wide", 1, 50, 40),
         "Wide"},
        {"only beyond 200", At("Beyond", 1, 201, 0) + At("Beyond10", 10, 250, 10), "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const PlayerProj_Rocket* finder = Launch(c.candidates);
        ASSERT_NE(finder, nullptr);
        EXPECT_EQ(TargetName(finder), c.want);
        const auto* lock = Find<LockOntoTarget>("Rocket");
        const GameObject* target = finder->TargetHandle.Get();
        EXPECT_EQ(lock->Target.Get(), target ? target->GetTransform() : nullptr) << "the lock aims at the choice";
        for (GameObject& object : engine->Objects.Objects)
            if (object.Alive)
                object.Destroy();
        Step();
    }
}

// Without a target the search repeats once a second; a target that dies is replaced at the
// next search, at most a second later.
TEST_F(RocketsAndShieldsTest, TheRocketSearchesAgainEverySecondWithoutALiveTarget)
{
    PlayerProj_Rocket* finder = Launch(At("Far", 1, 300, 0) + At("Second", 1, 80, 10));
    ASSERT_EQ(TargetName(finder), "Second");
    Transform* far = FindGameObject("Far")->GetTransform();
    far->Position = Vec3{0, 0, 120};
    far->Dirty = 1;
    FindGameObject("Second")->Destroy();
    Step(); // the target goes at the end of this frame
    int frames = 0;
    while (TargetName(finder) == "none" && frames < 100)
    {
        Step();
        ++frames;
    }
    EXPECT_EQ(TargetName(finder), "Far");
    EXPECT_NEAR(frames, 50, 1) << "one second at 0.02 s a frame";
    EXPECT_EQ(Find<LockOntoTarget>("Rocket")->Target.Get(), far);

    FindGameObject("Far")->Destroy();
    Step(120);
    EXPECT_EQ(TargetName(finder), "none") << "nothing left to find";
}

// A homing rocket curves onto its target; when the target dies mid-flight it flies on straight.
TEST_F(RocketsAndShieldsTest, AHomingRocketCurvesOntoItsTargetAndFliesStraightOnceItDies)
{
    ASSERT_TRUE(PrefabCache::Preload("Proj_PlayerHoming"));
    LoadReadable(At("Dummy", 1, 60, 25));
    Step();
    GameObject* rocket = PrefabCache::InstantiateByHash(HashName("Proj_PlayerHoming"));
    ASSERT_NE(rocket, nullptr);
    Step(20);
    const Vec3 toDummy = FindGameObject("Dummy")->GetTransform()->GetWorldPosition() -
                         rocket->GetTransform()->GetWorldPosition();
    const Vec3 heading = rocket->GetTransform()->GetWorldForward();
    EXPECT_GT(Vec3Dot(Vec3Normalize(toDummy), heading), 0.99f) << "turned onto the dummy";

    FindGameObject("Dummy")->Destroy();
    Step();
    const Vec3 before = rocket->GetTransform()->GetWorldForward();
    Step(20);
    const Vec3 after = rocket->GetTransform()->GetWorldForward();
    EXPECT_GT(Vec3Dot(before, after), 0.99999f) << "no turn toward where the target was";
}

// A layer-2 hit knocks the shield out once however many arrive together, and it is back
// RegenCD seconds later (in the next update for 0); other layers do nothing.
TEST_F(RocketsAndShieldsTest, AShieldKnockedOutByAnAttackComesBackAfterItsRegenerationTime)
{
    LoadReadable("object Shield\n  component Renderer\n  component Collision3D\n    MaskLayer = 14\n"
                 "  component DefenseShield\n    RegenCD = 0.5\n"
                 "object Quick\n  component Renderer\n  component Collision3D\n    MaskLayer = 14\n"
                 "  component DefenseShield\n" +
                 Candidate("AttackA", 2, 50, 0) + Candidate("AttackB", 2, 60, 0) + Candidate("Shot", 5, 70, 0));
    Step();
    auto* shield = Find<DefenseShield>("Shield");
    Collision3D* collider = FindGameObject("Shield")->GetCollision3D();
    const Renderer* renderer = FindGameObject("Shield")->GetRenderer();
    shield->OnCollisionEnter(FindGameObject("Shot")->GetCollision3D());
    EXPECT_TRUE(collider->Active);
    shield->OnCollisionEnter(FindGameObject("AttackA")->GetCollision3D());
    shield->OnCollisionEnter(FindGameObject("AttackB")->GetCollision3D());
    EXPECT_FALSE(collider->Active);
    EXPECT_FALSE(renderer->Active);
    int frames = 0;
    while (!collider->Active && frames < 100)
    {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 25, 1);
    EXPECT_TRUE(renderer->Active);

    auto* quick = Find<DefenseShield>("Quick");
    quick->OnCollisionEnter(FindGameObject("AttackA")->GetCollision3D());
    Step();
    EXPECT_TRUE(FindGameObject("Quick")->GetCollision3D()->Active) << "RegenCD 0: back in the next update";
}

// Driving into shield drops: each one entered spawns its shield and goes, two in one frame give
// two shields; a drop whose shield cannot be made stays and is reported once. The shield keeps
// to "Hull" while the tank moves.
TEST_F(RocketsAndShieldsTest, ShieldDropsSpawnShieldsThatFollowTheHull)
{
    engine->Collisions.SetLayerPair(3, 8);
    ASSERT_TRUE(PrefabCache::Preload("Shield_Bubble"));
    auto drop = [](const std::string& name, const std::string& shield, float x)
    {
        return "object " + name + "\n  position " + std::to_string(x) +
               " 0 0\n  component Collision3D\n    Type = 1\n    MaskLayer = 8\n"
               "  component DefenseDrop\n    PickUp = " +
               shield + "\n    Duration = 100\n";
    };
    LoadReadable("object TankPlayer\n  position 30 0 0\n  component RigidBody\n    GravityEnabled = 0\n"
                 "  component Collision3D\n    Type = 2\n    Dimensions = 2 1 2\n    MaskLayer = 3\n"
                 "  component TankDefensePickUp\n  object Hull\n    position 0 0.7 0\n" +
                 drop("DropA", "Shield_Bubble", 0.5f) + drop("DropB", "Shield_Bubble", -0.5f) +
                 drop("DropBad", "NotAPrefab", 0.0f));
    BeginCapture();
    Step(2);
    Transform* tank = FindGameObject("TankPlayer")->GetTransform();
    tank->Position = Vec3{0, 0, 0};
    tank->Dirty = 1;
    Step(3);
    const std::string printed = EndCapture();
    EXPECT_EQ(CountNamed("Shield_Bubble"), 2);
    EXPECT_EQ(CountNamed("DropA") + CountNamed("DropB"), 0);
    EXPECT_EQ(CountNamed("DropBad"), 1);
    EXPECT_EQ(printed.find("DropBad"), printed.rfind("DropBad"));
    EXPECT_NE(printed.find("DropBad"), std::string::npos);

    tank->Position = Vec3{-12, 0, 5};
    tank->Dirty = 1;
    Step(2);
    for (GameObject& object : engine->Objects.Objects)
        if (object.Alive && object.Name == "Shield_Bubble")
        {
            const Vec3 p = object.GetTransform()->GetWorldPosition();
            EXPECT_NEAR(p.x, -12.0f, 1e-4f);
            EXPECT_NEAR(p.y, 0.7f, 1e-4f);
            EXPECT_NEAR(p.z, 5.0f, 1e-4f);
        }
}

// The life of drops: a weapon drop lives its Duration from its Time on, or for ever when the
// Duration is negative; a shield drop lives its Duration from its start.
TEST_F(RocketsAndShieldsTest, DropsExpireAfterTheirDuration)
{
    struct Case
    {
        const char* name;
        std::string component;
        int lastFrame; // the last frame after which the drop is still there; -1 for ever
    };
    const std::vector<Case> cases = {
        {"WeapZero", "Weap_Drop\n    Duration = 0\n", 0},
        {"WeapForever", "Weap_Drop\n    Duration = -1\n", -1},
        {"WeapLate", "Weap_Drop\n    Duration = 60\n    Time = 59.5\n", 24},
        {"ShieldZero", "DefenseDrop\n", 0},
        {"ShieldHalf", "DefenseDrop\n    Duration = 0.5\n", 24},
    };
    std::string scene;
    for (const Case& c : cases)
        scene += std::string("object ") + c.name + "\n  component " + c.component;
    LoadReadable(scene);
    for (int frame = 1; frame <= 100; ++frame)
    {
        Step();
        for (const Case& c : cases)
        {
            const bool there = CountNamed(c.name) == 1;
            // Times summed frame by frame may reach a limit a frame late.
            const bool mustBeThere = c.lastFrame < 0 || frame < c.lastFrame;
            const bool mustBeGone = c.lastFrame == 0 || (c.lastFrame > 0 && frame > c.lastFrame + 2);
            if (mustBeThere || mustBeGone)
            {
                EXPECT_EQ(there, mustBeThere) << c.name << " frame " << frame;
            }
        }
    }
    EXPECT_EQ(Find<Weap_Drop>("WeapForever")->Time, 0.0f) << "its time does not run";
}

// The holder's pulse: constant for equal limits; otherwise between the middle of the range and
// half a range above its top, following the running time.
TEST_F(RocketsAndShieldsTest, TheHolderPulsesItsAlpha)
{
    LoadReadable("object Flat\n  component Renderer\n  component WeapHolderAnimation\n"
                 "    MinAlpha = 0.4\n    MaxAlpha = 0.4\n"
                 "object Pulse\n  component Renderer\n  component WeapHolderAnimation\n"
                 "object Bare\n  component WeapHolderAnimation\n");
    float low = 10.0f, high = -10.0f;
    for (int frame = 0; frame < 200; ++frame)
    {
        Step();
        EXPECT_FLOAT_EQ(FindGameObject("Flat")->GetRenderer()->RenderData.Colour.a, 0.4f);
        const float a = FindGameObject("Pulse")->GetRenderer()->RenderData.Colour.a;
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_NEAR(low, 0.5f, 0.01f);
    EXPECT_NEAR(high, 1.5f, 0.01f);
}

} // namespace
