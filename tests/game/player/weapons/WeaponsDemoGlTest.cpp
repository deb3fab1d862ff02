// The weapons in the isometric demo scene, in the running engine on the OpenGL back end with
// scripted keys and mouse: SPACE on each of the four weapon drops mounts the weapons in slots 0
// to 3; the held left button fires the homing launcher (whose rockets curve onto the dummy),
// the flame gun, the rocket pod and the laser through its charge, beam and fade; the shield
// drop gives a shield that follows "Hull" and is gone for its regeneration time after an enemy
// attack touches it. Needs a display (the test run uses Xvfb) and skips without one. Read-backs
// are saved under TestOutput/.

#include "engine/core/collision/Collision3D.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/platform/input/InputDevices.h"
#include "game/player/weapons/PlayerProj_Rocket.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/player/weapons/WeapSHLaser.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{

constexpr int KeySpace = 0x39;

class WeaponsDemoGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Weapons demo test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        Devices = Window.Input;
        engine->Objects.ScenePath = "Assets\\Scenes\\player_iso_demo.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\player_iso_demo.scn");
        // The level's colliding layers, as the level manager will declare them.
        for (auto [a, b] : {std::pair{0, 3}, {1, 3}, {3, 5}, {4, 1}, {4, 7}, {3, 8}, {2, 14}})
            engine->Collisions.SetLayerPair(a, b);
        mount = FindGameObject("GunEmplacSys")->Get<TankWeapPickUp>();
        ASSERT_NE(mount, nullptr);
    }

    void TearDown() override
    {
        Window.Stop();
        Devices = nullptr;
    }

    void RunFrame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_TRUE(Window.Frame(0.025));
        }
    }

    static Vec3 WorldOf(const char* name) { return FindGameObject(name)->GetTransform()->GetWorldPosition(); }
    static void MoveTo(const char* name, const Vec3& p)
    {
        Transform* t = FindGameObject(name)->GetTransform();
        t->Position = p;
        t->Dirty = 1;
    }
    // The tank set down at (x, z) on the floor.
    static void PlaceTank(float x, float z)
    {
        const Transform* t = FindGameObject("TankPlayer")->GetTransform();
        MoveTo("TankPlayer", Vec3{x, t->Position.y, z});
    }
    int CountNamed(const std::string& name) { return qwtest::CountLive(*engine, name); }
    void PressSpace()
    {
        Devices->Keys[KeySpace] = 0x80;
        RunFrame();
        Devices->Keys[KeySpace] = 0;
        RunFrame(2);
    }
    static float AngleDegrees(const Vec3& a, const Vec3& b)
    {
        const float c = Vec3Dot(Vec3Normalize(a), Vec3Normalize(b));
        return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * 180.0f / 3.14159265f;
    }

    qwtest::RealWindowEngine Window;
    platform::NullInputDevices* Devices = nullptr;
    Engine* engine = nullptr;
    TankWeapPickUp* mount = nullptr;
};

TEST_F(WeaponsDemoGl, FourDropsMountFireAndAShieldFollowsTheHull)
{
    // SPACE on each drop, one after the other, fills slots 0 to 3.
    const char* drops[4] = {"Drop_HS_MkIII", "Drop_Temp_Fire", "Drop_RocketPod", "Drop_Temp_Zelnnon"};
    const char* weapons[4] = {"Weap_HS_MkIII", "Weap_Fire", "Weap_RocketPod", "Weap_Zelnnon"};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(drops[i]);
        const Vec3 at = WorldOf(drops[i]);
        PlaceTank(at.x, at.z);
        RunFrame(3);
        EXPECT_EQ(GetSocketWeapon(mount->Sockets[i]), nullptr) << "nothing without SPACE";
        PressSpace();
        const GameObject* weapon = GetSocketWeapon(mount->Sockets[i]);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->GetName(), weapons[i]);
        EXPECT_EQ(CountNamed(drops[i]), 0) << "the drop is consumed";
        const Vec3 f = QuaternionRotate(mount->Sockets[i].Get()->GetTransform()->Rotation, Vec3{0, 0, 1});
        float yaw = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
        yaw += yaw < 0 ? 360.0f : 0.0f;
        EXPECT_NEAR(yaw, 180.0f + 45.0f * i, 0.01f);
    }
    EXPECT_EQ(GetSocketWeapon(mount->Sockets[4]), nullptr);

    // The turret faces the cursor; the dummy stands 60 degrees off that line, outside the
    // launcher's own aim, so its rockets must curve to reach it.
    PlaceTank(0, 0);
    for (const char* other : {"TargetA", "TargetB"})
        FindGameObject(other)->GetCollision3D()->Active = 0;
    Devices->CursorX = 640;
    Devices->CursorY = 180;
    RunFrame(30);
    Vec3 front = -FindGameObject("PlayerTankTurret")->GetTransform()->GetWorldForward();
    front.y = 0.0f;
    front = Vec3Normalize(front);
    const float c = 0.5f, s = 0.8660254f;
    const Vec3 side{front.x * c + front.z * s, 0.0f, -front.x * s + front.z * c};
    MoveTo("Dummy", WorldOf("TankPlayer") + side * 30.0f + Vec3{0, 1.5f, 0});
    RunFrame();

    const WeapSHLaser* laser = GetSocketWeapon(mount->Sockets[3])->Get<WeapSHLaser>();
    std::set<LaserState> laserStates;
    int flames = 0, podRockets = 0;
    GameObjectHandle homing;
    float launchAngle = -1.0f, closestAngle = 180.0f;
    std::string aimedAt;
    bool savedBeam = false;
    Devices->Mouse.Buttons[0] = 0x80;
    for (int frame = 0; frame < 160; ++frame)
    {
        RunFrame();
        flames = std::max(flames, CountNamed("Proj_Flame"));
        podRockets = std::max(podRockets, CountNamed("Proj_PlayerRocket"));
        laserStates.insert(laser->State);
        if (homing.IsEmpty())
            for (GameObject& object : engine->Objects.Objects)
                if (object.Alive && object.Name == "Proj_PlayerHoming")
                    homing = GameObjectHandle(&object);
        if (const GameObject* rocket = homing.Get())
        {
            const Transform* t = rocket->GetTransform();
            const float angle = AngleDegrees(t->GetWorldForward(), WorldOf("Dummy") - t->GetWorldPosition());
            if (launchAngle < 0.0f)
                launchAngle = angle;
            if (const GameObject* target = rocket->Get<PlayerProj_Rocket>()->TargetHandle.Get(); target && aimedAt.empty())
                aimedAt = target->GetName();
            closestAngle = std::min(closestAngle, angle);
        }
        if (laser->State == LaserState::Firing && frame > 120 && !savedBeam)
        {
            qwtest::SaveFrame(qwtest::ReadBackFrame(), "weapons_demo_firing");
            savedBeam = true;
        }
    }
    Devices->Mouse.Buttons[0] = 0;
    EXPECT_GT(flames, 0);
    EXPECT_GT(podRockets, 2);
    EXPECT_GT(launchAngle, 40.0f) << "launched along the turret's front";
    EXPECT_EQ(aimedAt, "Dummy");
    EXPECT_LT(closestAngle, 10.0f) << "curved onto the dummy";
    EXPECT_TRUE(laserStates.count(LaserState::Charging) && laserStates.count(LaserState::Firing));
    EXPECT_TRUE(savedBeam);
    RunFrame(2);
    EXPECT_EQ(laser->State, LaserState::Cooling) << "the beam fades once the trigger is let go";
    RunFrame(45);
    EXPECT_EQ(laser->State, LaserState::Idle);

    // The shield drop: a shield round the tank that goes where "Hull" goes.
    const Vec3 shieldDrop = WorldOf("Drop_Temp_Shield");
    PlaceTank(shieldDrop.x, shieldDrop.z);
    RunFrame(4);
    ASSERT_EQ(CountNamed("Shield_Bubble"), 1);
    EXPECT_EQ(CountNamed("Drop_Temp_Shield"), 0);
    PlaceTank(-6, 6);
    RunFrame(3);
    const Vec3 bubble = WorldOf("Shield_Bubble"), hull = WorldOf("Hull");
    EXPECT_NEAR(bubble.x, hull.x, 1e-3f);
    EXPECT_NEAR(bubble.y, hull.y, 1e-3f);
    EXPECT_NEAR(bubble.z, hull.z, 1e-3f);
    EXPECT_NEAR(bubble.x, -6.0f, 0.1f);
    Devices->Mouse.Buttons[0] = 0x80;
    RunFrame(10);
    Devices->Mouse.Buttons[0] = 0;
    qwtest::SaveFrame(qwtest::ReadBackFrame(), "weapons_demo_shield");

    // An enemy attack touches it: gone for its 5 s, then back.
    const Renderer* shield = FindGameObject("ShieldSphere")->GetRenderer();
    ASSERT_TRUE(shield->Active);
    const Vec3 corner = WorldOf("ShieldTester");
    MoveTo("ShieldTester", hull + Vec3{2, 0, 0});
    RunFrame(3);
    MoveTo("ShieldTester", corner);
    EXPECT_FALSE(shield->Active);
    EXPECT_FALSE(FindGameObject("ShieldSphere")->GetCollision3D()->Active);
    int off = 0;
    while (!shield->Active && off < 400)
    {
        RunFrame();
        ++off;
    }
    EXPECT_NEAR(off, 200, 5) << "5 s at 0.025 s a frame";
    EXPECT_TRUE(FindGameObject("ShieldSphere")->GetCollision3D()->Active);
}

} // namespace
