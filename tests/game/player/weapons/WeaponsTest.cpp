#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/objects/Transform.h"
#include "game/player/weapons/Weap_PickUp.h"
#include "game/player/weapons/Weap_PickUp_HRocketAddOn.h"
#include "game/player/weapons/WeapSHLaser.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// A layer-1 target box at (x, 0, z).
std::string Target(const std::string& name, float x, float z)
{
    return "object " + name + "\n  position " + std::to_string(x) + " 0 " + std::to_string(z) +
           "\n  component Collision3D\n    Type = 2\n    Dimensions = 0.5 0.5 0.5\n    MaskLayer = 1\n";
}

class WeaponsTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        ASSERT_TRUE(PrefabCache::Preload("Proj_Flame"));
    }
    int CountNamed(const std::string& name)
    {
        int n = 0;
        for (GameObject& object : engine->Objects.Objects)
            n += object.Alive && !object.DestroyPending && object.Name == name;
        return n;
    }
    // The yaw of the gun's world forward, in degrees from +z toward +x.
    static float YawDegrees(const Transform* t)
    {
        const Vec3 f = QuaternionRotate(t->Rotation, Vec3{0, 0, 1});
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
};

// A trigger every frame: the first shot once CoolDown has passed since the start, then one per
// CoolDown; after a pause the first trigger fires at once. The add-on's rocket hides at a shot
// and shows again once the gun is loaded.
TEST_F(WeaponsTest, TheGunFiresAtMostOncePerCoolDownAndTheRocketShowsWhileLoaded)
{
    LoadReadable("object Gun\n"
                 "  component Weap_PickUp\n"
                 "    Projectile = Proj_Flame\n"
                 "    CoolDown = 0.5\n"
                 "  component Weap_PickUp_HRocketAddOn\n"
                 "  object sharkrocketmodel\n"
                 "    component Renderer\n");
    Step();
    GameObject* gun = FindGameObject("Gun");
    const Renderer* rocket = FindGameObject("sharkrocketmodel")->GetRenderer();
    std::vector<int> shots;
    for (int frame = 1; frame <= 80; ++frame)
    {
        const int before = CountNamed("Proj_Flame");
        gun->SendCollision(0, nullptr);
        if (CountNamed("Proj_Flame") > before)
        {
            shots.push_back(frame);
            EXPECT_FALSE(rocket->Active) << "hidden at the shot, frame " << frame;
        }
        Step();
    }
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_GE(shots[0], 24);
    EXPECT_LE(shots[0], 26);
    EXPECT_EQ(shots[1] - shots[0], shots[2] - shots[1]);
    EXPECT_NEAR(shots[1] - shots[0], 25, 1);

    Step(30);
    EXPECT_TRUE(rocket->Active) << "loaded again";
    const int before = CountNamed("Proj_Flame");
    gun->SendCollision(0, nullptr);
    EXPECT_EQ(CountNamed("Proj_Flame"), before + 1) << "the first trigger after a pause fires at once";
    const Collision3D* shot = nullptr;
    for (GameObject& object : engine->Objects.Objects)
        if (object.Alive && object.Name == "Proj_Flame")
            shot = object.GetCollision3D();
    EXPECT_EQ(shot->MaskLayer, 4);
}

// Aiming: which of the listed targets the gun faces, by range, angle and cover.
TEST_F(WeaponsTest, TheGunTurnsOntoTheFirstAcceptableTarget)
{
    struct Case
    {
        const char* what;
        std::string targets;
        float wantYaw; // degrees; 0 is rest
    };
    const float a30 = 30.0f * 3.14159265f / 180.0f, a46 = 46.0f * 3.14159265f / 180.0f;
    const std::string wall = "object Wall\n  position 0 0 10\n  component Collision3D\n    Type = 2\n"
                             "    Dimensions = 3 3 0.5\n    MaskLayer = 0\n";
    const std::string u30 = Target("U", 50 * std::sin(a30), 50 * std::cos(a30));
    const std::string u30left = Target("U", -50 * std::sin(a30), 50 * std::cos(a30));
    const std::vector<Case> cases = {
        {"exactly 100 units ahead is in range", Target("T", 0.0f, 100.0f) + u30, 0.0f},
        {"101 units is not; the next one is taken", Target("T", 0.0f, 101.0f) + u30, 30.0f},
        {"46 degrees off is skipped", Target("T", 50 * std::sin(a46), 50 * std::cos(a46)), 0.0f},
        {"hidden behind a wall; the next one is taken", wall + Target("T", 0, 40) + u30left, -30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadReadable("object Gun\n  component Weap_PickUp\n    Projectile = Proj_Flame\n" + c.targets);
        Step(3);
        const Weap_PickUp* gun = Find<Weap_PickUp>("Gun");
        EXPECT_NEAR(YawDegrees(FindGameObject("Gun")->GetTransform()), c.wantYaw, 0.01f);
        EXPECT_NEAR(gun->Turn * 180.0f / 3.14159265f, c.wantYaw, 0.01f);
        for (const char* name : {"Gun", "T", "U", "Wall"})
            if (GameObject* object = FindGameObject(name))
                object->Destroy();
        Step();
    }
}

// The turn never passes 45 degrees from rest: a target that would take it further is let go
// and the gun is back at rest in one frame, as it is when its target is gone.
TEST_F(WeaponsTest, AimingStaysWithin45DegreesOfRestAndSnapsBack)
{
    const float a30 = 30.0f * 3.14159265f / 180.0f, a70 = 70.0f * 3.14159265f / 180.0f;
    LoadReadable("object Gun\n  component Weap_PickUp\n" + Target("T", 50 * std::sin(a30), 50 * std::cos(a30)));
    Step(3);
    const Weap_PickUp* gun = Find<Weap_PickUp>("Gun");
    EXPECT_NEAR(gun->Turn * 180.0f / 3.14159265f, 30.0f, 0.01f);
    // 40 degrees from where the gun points, inside its cone, but 70 from rest.
    Transform* target = FindGameObject("T")->GetTransform();
    target->Position = Vec3{50 * std::sin(a70), 0, 50 * std::cos(a70)};
    target->Dirty = 1;
    for (int frame = 0; frame < 5; ++frame)
    {
        Step();
        EXPECT_LE(std::fabs(gun->Turn), 3.14159265f / 4.0f + 1e-6f);
    }
    EXPECT_EQ(gun->Turn, 0.0f);
    EXPECT_NEAR(YawDegrees(FindGameObject("Gun")->GetTransform()), 0.0f, 1e-3f);

    target->Position = Vec3{50 * std::sin(a30), 0, 50 * std::cos(a30)};
    target->Dirty = 1;
    Step(3);
    ASSERT_NE(gun->Turn, 0.0f);
    FindGameObject("T")->Destroy();
    Step(2);
    EXPECT_EQ(gun->Turn, 0.0f);
    EXPECT_NEAR(YawDegrees(FindGameObject("Gun")->GetTransform()), 0.0f, 1e-3f);
}

class LaserTest : public WeaponsTest
{
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        std::string s = "object Laser\n"
                        "  component WeapSHLaser\n"
                        "    ChargeGOName = ChargeSnd\n"
                        "    FireGOName = FireSnd\n";
        for (const char* child : {"LaserTracer11", "LaserTracer12", "LaserFire11", "LaserFire12"})
            s += std::string("  object ") + child + "\n    component Renderer\n      Color = 1 1 1 0.8\n";
        s += "  object ChargeSnd\n    component Audio\n  object FireSnd\n    component Audio\n";
        LoadReadable(s);
        Step();
        laser = Find<WeapSHLaser>("Laser");
        ASSERT_NE(laser, nullptr);
    }
    bool Shown(const char* name) { return FindGameObject(name)->GetRenderer()->Active != 0; }
    bool BeamCollidersOn()
    {
        return FindGameObject("LaserFire11")->GetCollision3D()->Active && FindGameObject("LaserFire12")->GetCollision3D()->Active;
    }
    WeapSHLaser* laser = nullptr;
};

// The beams get colliders of their own on layer 4, switched off; the tracers show.
TEST_F(LaserTest, StartsWithTracersShownAndBeamCollidersOff)
{
    for (const char* beam : {"LaserFire11", "LaserFire12"})
    {
        const Collision3D* collider = FindGameObject(beam)->GetCollision3D();
        ASSERT_NE(collider, nullptr) << beam;
        EXPECT_EQ(collider->MaskLayer, 4);
        EXPECT_FALSE(collider->Active);
        EXPECT_FALSE(Shown(beam));
    }
    EXPECT_TRUE(Shown("LaserTracer11") && Shown("LaserTracer12"));
    EXPECT_EQ(laser->State, LaserState::Idle);
}

// One trigger pull: a second of charging, the beam for one frame, a second of fading, then the
// tracers again. A held trigger keeps the beam and its colliders on.
TEST_F(LaserTest, OnePullRunsAWholeCycleAndAHeldTriggerKeepsTheBeam)
{
    laser->OnCollisionEnter(nullptr);
    Step();
    EXPECT_EQ(laser->State, LaserState::Charging);
    EXPECT_FALSE(Shown("LaserTracer11"));
    int charging = 0;
    while (laser->State == LaserState::Charging && charging < 200)
    {
        Step();
        ++charging;
    }
    EXPECT_NEAR(charging, 50, 1) << "1 s at 0.02 s a frame";
    EXPECT_EQ(laser->State, LaserState::Firing);
    EXPECT_TRUE(Shown("LaserFire11") && Shown("LaserFire12"));
    EXPECT_TRUE(BeamCollidersOn());

    Step(); // no trigger: the beam fades from here
    EXPECT_EQ(laser->State, LaserState::Cooling);
    int cooling = 0;
    while (laser->State == LaserState::Cooling && cooling < 200)
    {
        EXPECT_TRUE(Shown("LaserFire11")) << "fading, not hidden";
        Step();
        ++cooling;
    }
    EXPECT_NEAR(cooling, 50, 1);
    EXPECT_EQ(laser->State, LaserState::Idle);
    EXPECT_FALSE(BeamCollidersOn());
    EXPECT_TRUE(Shown("LaserTracer11") && Shown("LaserTracer12"));
    EXPECT_LT(FindGameObject("LaserFire12")->GetRenderer()->RenderData.Colour.a, 0.05f);
    Step(20);
    EXPECT_EQ(laser->State, LaserState::Idle) << "no cycle without a trigger";

    for (int frame = 0; frame < 150; ++frame)
    {
        laser->OnCollisionEnter(nullptr);
        Step();
    }
    EXPECT_EQ(laser->State, LaserState::Firing);
    EXPECT_TRUE(BeamCollidersOn());
    EXPECT_FLOAT_EQ(FindGameObject("LaserFire11")->GetRenderer()->RenderData.Colour.a, 1.0f)
        << "a new cycle starts at full alpha";
}

// A beam object that brings its own collider keeps it, moved to layer 4.
TEST_F(WeaponsTest, ALaserBeamKeepsItsOwnCollider)
{
    LoadReadable("object Laser\n  component WeapSHLaser\n"
                 "  object LaserFire11\n    component Renderer\n    component Collision3D\n      MaskLayer = 9\n");
    const int32_t own = FindGameObject("LaserFire11")->GetCollision3D()->Index;
    Step();
    const Collision3D* collider = FindGameObject("LaserFire11")->GetCollision3D();
    EXPECT_EQ(collider->Index, own);
    EXPECT_EQ(collider->MaskLayer, 4);
    for (int frame = 0; frame < 60; ++frame)
    {
        Find<WeapSHLaser>("Laser")->OnCollisionEnter(nullptr);
        Step();
    }
    EXPECT_TRUE(collider->Active) << "a laser without its other parts still runs";
}

} // namespace
