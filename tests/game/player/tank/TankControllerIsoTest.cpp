#include "game/player/tank/TankControllerIso.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/rules/BasicRocket.h"
#include "game/rules/PlayerEvents.h"
#include "game/player/weapons/ShieldAnimation.h"
#include "game/player/tank/TankDestruction.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "tests/game/player/tank/TankScene.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr int KeyW = 0x11, KeyA = 0x1E, KeyS = 0x1F, KeyD = 0x20;
constexpr int KeyLeftCtrl = 0x1D, KeyG = 0x22, KeyH = 0x23;
constexpr float DegreesPerRadian = 57.29578f;

Vec3 Horizontal(const Vec3& v)
{
    const Vec3 flat{v.x, 0.0f, v.z};
    return flat / Vec3Length(flat);
}

float AngleBetweenDegrees(const Vec3& a, const Vec3& b)
{
    const float c = Vec3Dot(Horizontal(a), Horizontal(b));
    return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c))) * DegreesPerRadian;
}

[[maybe_unused]] bool IsFinite(const Quaternion& q)
{
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

class TankControllerIsoTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        TankControllerIso::MouseRaySource = nullptr;
        Recorder.Listen(PlayerEventType::KeyOf(PLAYER_MOVE));
        Recorder.Listen(PlayerEventType::KeyOf(PLAYER_DEAD));
    }
    void TearDown() override
    {
        TankControllerIso::MouseRaySource = nullptr;
        ScenarioHarness::TearDown();
    }

    // Loads the tank and runs the frame in which it starts.
    void LoadTank(float rigYaw = 0.0f, const std::string& fields = "", const std::string& extra = "")
    {
        LoadReadable(qwtest::TankSceneSource(rigYaw, fields) + extra);
        Step();
        Tank = Find<TankControllerIso>("TankPlayer");
        ASSERT_NE(Tank, nullptr);
    }
    // Enough random draws for the shake, the hit sounds and the explosions of frames to come.
    static void PlentyOfDraws(int n = 2000)
    {
        for (int i = 0; i < n; ++i)
            QueueDraws({16383});
    }
    void ReleaseAllKeys()
    {
        for (int key : {KeyW, KeyA, KeyS, KeyD})
            SetKey(key, false);
    }

    qwtest::EventRecorder Recorder{&Frame};
    TankControllerIso* Tank = nullptr;
};

struct DriveCase
{
    float RigYaw;
    std::vector<int> Keys;
    float TowardCamera; // the input direction: toward the camera x this + to its side x Side
    float Side;
};

class TankDriveTest : public TankControllerIsoTest, public ::testing::WithParamInterface<DriveCase>
{
};

// The camera-relative drive rule for camera rigs turned 0, 45, 90 and 180 degrees: the hull's
// +z settles on the input direction (W toward the camera, A to its side, the pairs resolved W
// before S and A before D), the tank drives along its -z, and every frame with input raises
// PLAYER_MOVE.
TEST_P(TankDriveTest, HullSettlesOnTheInputDirection)
{
    const DriveCase& c = GetParam();
    PlentyOfDraws();
    LoadTank(c.RigYaw, "    MaxSpeed = 4\n");
    Recorder.Records.clear();
    const Vec3 start = TransformOf("TankPlayer")->GetWorldPosition();
    for (int key : c.Keys)
        SetKey(key, true);
    Step(250);
    const Transform* tank = TransformOf("TankPlayer");
    const Vec3 f = Horizontal(TransformOf("PlayerTankCam")->GetWorldPosition() - tank->GetWorldPosition());
    const Vec3 side = Vec3Cross(f, Vec3{0, 1, 0});
    const Vec3 want = f * c.TowardCamera + side * c.Side;
    const Vec3 hullZ = Matrix4TransformDirection(tank->World, Vec3{0, 0, 1});
    EXPECT_LT(AngleBetweenDegrees(hullZ, want), 2.0f);
    const Vec3 moved = tank->GetWorldPosition() - start;
    EXPECT_LT(Vec3Dot(moved, Horizontal(want)), -12.0f) << "drives along -z, away from the input direction";
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f) << "stays on the floor";
    EXPECT_EQ(Recorder.Count(PlayerEventType::ClassId, PLAYER_MOVE), 250);
}

INSTANTIATE_TEST_SUITE_P(RigYawsAndKeys, TankDriveTest,
                         ::testing::Values(DriveCase{0, {KeyW}, 1, 0}, DriveCase{45, {KeyW}, 1, 0},
                                           DriveCase{90, {KeyW}, 1, 0}, DriveCase{180, {KeyW}, 1, 0},
                                           DriveCase{45, {KeyS}, -1, 0}, DriveCase{45, {KeyA}, 0, 1},
                                           DriveCase{90, {KeyD}, 0, -1}, DriveCase{45, {KeyW, KeyS}, 1, 0},
                                           DriveCase{180, {KeyA, KeyD}, 0, 1}, DriveCase{45, {KeyW, KeyA}, 1, 1}));

// Without input the tank rolls on, losing Decceleration x dt of speed a frame without turning;
// with input the speed tops out at MaxSpeed whatever the frame time (the gain scales with both).
TEST_F(TankControllerIsoTest, SpeedTopsOutAtMaxSpeedAndDecaysWithoutInput)
{
    for (double frameTime : {0.02, 1.0 / 60.0})
    {
        SCOPED_TRACE(frameTime);
        StepSeconds = frameTime;
        PlentyOfDraws();
        LoadTank(0.0f, "    MaxSpeed = 6\n    Decceleration = 2\n");
        SetKey(KeyW, true);
        Step(60);
        EXPECT_FLOAT_EQ(Tank->Speed, 6.0f);
        SetKey(KeyW, false);
        const RigidBody* body =
            static_cast<RigidBody*>(FindGameObject("TankPlayer")->GetEngineComponent(SystemIndex::RigidBody));
        float speed = Tank->Speed;
        for (int i = 0; i < 5; ++i)
        {
            Step();
            speed -= 2.0f * FrameTimer::DeltaTime;
            EXPECT_NEAR(Tank->Speed, speed, 1e-4f);
            EXPECT_EQ(body->AngularVelocity, Vec3());
            EXPECT_EQ(body->Velocity, (Vec3{0, 0, -Tank->Speed}));
        }
        FindGameObject("TankPlayer")->Destroy();
        FindGameObject("IsoCamRig")->Destroy();
        FindGameObject("Floor")->Destroy();
        Step();
    }
}

// The turret's -z turns onto the cursor ray's crossing with the plane at the turret's height;
// a ray parallel to that plane or going up leaves the turret as it is, and finite.
TEST_F(TankControllerIsoTest, TurretFacesTheCursorRaysCrossingWithItsPlane)
{
    static Ray ray;
    TankControllerIso::MouseRaySource = [] { return ray; };
    PlentyOfDraws();
    LoadTank();
    const Transform* turret = TransformOf("PlayerTankTurret");
    const Vec3 pivot = turret->GetWorldPosition();
    struct Case
    {
        Vec3 Target;
    } targets[] = {{{10, 0, 0}}, {{-3, 0, 7}}, {{0, 0, -20}}, {{5, 0, 5}}};
    for (const Case& c : targets)
    {
        const Vec3 aim{pivot.x + c.Target.x, pivot.y, pivot.z + c.Target.z};
        const Vec3 origin{aim.x - 4, aim.y + 30, aim.z - 25};
        ray = Ray{origin, Vec3Normalize(aim - origin)};
        Step();
        const Vec3 minusZ = -turret->GetWorldForward();
        EXPECT_LT(AngleBetweenDegrees(minusZ, c.Target), 0.1f) << c.Target.x << " " << c.Target.z;
    }
    const Quaternion before = turret->Rotation;
    for (const Vec3& direction : {Vec3{1, 0, 0}, Vec3{0, 0.5f, 0.866f}, Vec3{0, -1e-6f, 1}})
    {
        ray = Ray{Vec3{0, 30, -25}, direction};
        Step();
        EXPECT_EQ(turret->Rotation, before) << "no aim point: the turret stays";
        EXPECT_TRUE(IsFinite(turret->Rotation));
    }
    ray = Ray{Vec3{0, -5, 0}, Vec3{0, -1, 0}}; // below the plane, going further down: behind it
    Step();
    EXPECT_EQ(turret->Rotation, before);
}

// Holding the left button fires a shell every GunCD (every third 0.02 s frame for 0.05 s) from
// the muzzle along the gun's -z on the player-projectile layer, with the damage factor that
// Ctrl+H switches; the flashes show with each shell and hide 0.1 s after the last one; with
// firing disabled nothing is fired.
TEST_F(TankControllerIsoTest, LeftButtonFiresShellsFromTheMuzzleEveryCoolDown)
{
    PlentyOfDraws();
    LoadTank();
    SetKey(KeyLeftCtrl, true);
    SetKey(KeyH, true);
    Step();
    SetKey(KeyLeftCtrl, false);
    SetKey(KeyH, false);
    ASSERT_FLOAT_EQ(Tank->DamageFactor, 100.0f);
    Tank->GunTimer = 0.0f;
    SetButton(0, true);
    int shells = 0;
    for (int frame = 1; frame <= 60; ++frame)
    {
        Step();
        const int now = CountLive("Proj_TankShell");
        if (frame % 3 == 0)
        {
            EXPECT_EQ(now, shells + 1) << "frame " << frame;
            EXPECT_TRUE(FindGameObject("muzzleflash1")->GetRenderer()->Active);
        }
        else
            EXPECT_EQ(now, shells) << "frame " << frame;
        shells = now;
    }
    EXPECT_EQ(shells, 20);
    GameObject* shell = FindGameObject("Proj_TankShell"); // the newest
    const BasicRocket* rocket = shell->Get<BasicRocket>();
    EXPECT_FLOAT_EQ(rocket->DamageFactor, 100.0f);
    EXPECT_EQ(shell->GetCollision3D()->MaskLayer, 4);
    const Transform* gun = TransformOf("PlayerTankGun");
    const Transform* placed = shell->GetTransform();
    EXPECT_LT(AngleBetweenDegrees(placed->GetWorldForward(), -gun->GetWorldForward()), 0.1f);
    const Vec3 muzzle = TransformOf("PlayerTankProjSpawnPoint")->GetWorldPosition();
    const Vec3 flown = placed->Position - muzzle;
    EXPECT_NEAR(Vec3Length(flown), rocket->Speed * rocket->FlightTime, 1e-3f) << "placed at the muzzle";

    SetButton(0, false);
    Step(4); // 0.08 s after the last shell: still shown ...
    EXPECT_TRUE(FindGameObject("muzzleflash1")->GetRenderer()->Active);
    Step(2); // ... and hidden once 0.1 s has passed
    EXPECT_FALSE(FindGameObject("muzzleflash1")->GetRenderer()->Active);
    EXPECT_FALSE(FindGameObject("muzzleflash2")->GetRenderer()->Active);

    Tank->FiringEnabled = false;
    SetButton(0, true);
    const int before = CountLive("Proj_TankShell");
    Step(10);
    EXPECT_LE(CountLive("Proj_TankShell"), before);
    EXPECT_FALSE(FindGameObject("muzzleflash1")->GetRenderer()->Active);
}

// A static hazard (layer 5) touching the tank from the start: hits at 3, 6 and 9 s only (the
// invulnerability interval starts with the scene); each one queues the OnHit event (heard two
// frames later), plays the shield, shows the overlay for 0.15 s, lowers the panel's blips and
// turns off the last point; the third spawns "ExplosionMush5" and starts the destruction, whose
// end raises PLAYER_DEAD once.
TEST_F(TankControllerIsoTest, HazardHitsEveryIntervalUntilTheTankIsDestroyed)
{
    PlentyOfDraws(20000);
    engine->Collisions.SetLayerPair(3, 5);
    LoadTank(0.0f, "",
             "object Hazard\n  position 0 0 2\n  component Collision3D\n    Type = 2\n"
             "    Dimensions = 1 1 1\n    MaskLayer = 5\n");
    auto* panel = Find<UI_CursorExtendedUI>("GunEmplacSys");
    ASSERT_NE(panel, nullptr);
    const int startFrame = Frame;
    std::vector<int> hitFrames;
    int health = Tank->TankHealth;
    while (Frame < startFrame + 700)
    {
        Step();
        if (Tank->TankHealth != health)
        {
            health = Tank->TankHealth;
            hitFrames.push_back(Frame);
            // The panel redraws from the lowered count in its own update, which clears NeedsRefresh.
            EXPECT_EQ(panel->HealthBlips, health);
            EXPECT_FLOAT_EQ(Tank->Overlay.Image->Colour.a, health > 0 ? 1.0f : 0.0f);
            EXPECT_FALSE(Tank->HealthPoints[health]->Active);
            if (health > 0)
            {
                EXPECT_TRUE(Tank->HealthPoints[health - 1]->Active);
                EXPECT_TRUE(FindGameObject("InvulShieldAnim")->GetRenderer()->Active);
                EXPECT_TRUE(Find<CameraShake>("PlayerTankCam")->IsShaking());
                Step(8);
                EXPECT_FLOAT_EQ(Tank->Overlay.Image->Colour.a, 0.0f) << "overlay gone after 0.15 s";
            }
        }
    }
    ASSERT_EQ(hitFrames.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR((hitFrames[i] - startFrame) * StepSeconds, 3.0 * double(i + 1), 0.1) << i;
    EXPECT_EQ(CountOf(LEVEL_EVENT_UPDATE, "PlayerHit"), 3);
    EXPECT_EQ(FrameOf(LEVEL_EVENT_UPDATE, "PlayerHit"), hitFrames[0] + 2);
    EXPECT_EQ(Find<TankDestruction>("TankPlayer")->DestructionState, TankDestruction::Finished);
    EXPECT_EQ(Recorder.Count(PlayerEventType::ClassId, PLAYER_DEAD), 1);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "TankGone"), 1);
    EXPECT_EQ(Tank->TankHealth, 0);
    EXPECT_EQ(panel->HealthBlips, 0);
}

// God mode (Ctrl+G; Ctrl+H in the same frame does nothing more) ignores hits; layer 2 hurts on
// entering only, layer 5 on staying too; a null collider is ignored.
TEST_F(TankControllerIsoTest, HitAcceptanceByLayerGodModeAndInterval)
{
    PlentyOfDraws();
    LoadTank(0.0f, "    InvulInterval = 0\n    TankHealth = 9\n");
    LoadReadable("object Attack2\n  component Collision3D\n    MaskLayer = 2\n"
                 "object Attack5\n  component Collision3D\n    MaskLayer = 5\n"
                 "object Other\n  component Collision3D\n    MaskLayer = 8\n");
    Step();
    Collision3D* two = FindGameObject("Attack2")->GetCollision3D();
    Collision3D* five = FindGameObject("Attack5")->GetCollision3D();
    Collision3D* other = FindGameObject("Other")->GetCollision3D();
    struct Case
    {
        Collision3D* Other;
        bool Enter;
        int Lost;
    } cases[] = {{two, true, 1},   {two, false, 0},   {five, true, 1},    {five, false, 1},
                 {other, true, 0}, {other, false, 0}, {nullptr, true, 0}, {nullptr, false, 0}};
    for (const Case& c : cases)
    {
        const int before = Tank->TankHealth;
        if (c.Enter)
            Tank->OnCollisionEnter(c.Other);
        else
            Tank->OnCollisionStay(c.Other);
        EXPECT_EQ(before - Tank->TankHealth, c.Lost) << (c.Other ? c.Other->MaskLayer : -1) << " enter " << c.Enter;
    }
    SetKey(KeyLeftCtrl, true);
    SetKey(KeyG, true);
    SetKey(KeyH, true);
    Step();
    EXPECT_TRUE(Tank->GodMode);
    EXPECT_FLOAT_EQ(Tank->DamageFactor, 1.0f) << "G ends the debug step";
    const int before = Tank->TankHealth;
    Tank->OnCollisionEnter(five);
    EXPECT_EQ(Tank->TankHealth, before);
    // Health raised past the points built at start: the hit must not index past them.
    Tank->GodMode = false;
    Tank->TankHealth = 40;
    Tank->OnCollisionEnter(five);
    EXPECT_EQ(Tank->TankHealth, 39);
}

// Driving into a wall (layer 0): the tank is pushed back out by the contact point and stops; it
// never passes through. A body (layer 1) pushes it away from its centre at 20 units a second.
TEST_F(TankControllerIsoTest, WallsStopTheTankAndBodiesPushItAway)
{
    PlentyOfDraws();
    engine->Collisions.SetLayerPair(0, 3);
    // The camera is behind at -z, so W drives the tank along +z, onto the wall at z 8.
    LoadTank(0.0f, "    MaxSpeed = 10\n",
             "object Wall\n  position 0 1 8\n  component Collision3D\n    Type = 2\n"
             "    Dimensions = 10 2 0.5\n    MaskLayer = 0\n");
    SetKey(KeyW, true);
    float furthest = 0.0f;
    for (int i = 0; i < 150; ++i)
    {
        Step();
        furthest = std::fmax(furthest, TransformOf("TankPlayer")->Position.z);
    }
    EXPECT_GT(furthest, 4.0f) << "it got to the wall";
    EXPECT_LT(furthest, 8.0f - 0.5f) << "and never into it";
    SetKey(KeyW, false);

    LoadReadable("object Body\n  component Collision3D\n    MaskLayer = 1\n");
    Step();
    Transform* body = TransformOf("Body");
    const Vec3 tankAt = TransformOf("TankPlayer")->GetWorldPosition();
    body->Position = tankAt + Vec3{3, 0, 0};
    body->Dirty = 1;
    Step();
    Tank->Speed = 0.0f;
    const Vec3 before = TransformOf("TankPlayer")->Position;
    Tank->PushAway(FindGameObject("Body")->GetCollision3D());
    const Vec3 pushed = TransformOf("TankPlayer")->Position - before;
    EXPECT_NEAR(pushed.x, -20.0f * FrameTimer::DeltaTime, 1e-3f);
    EXPECT_NEAR(pushed.z, 0.0f, 1e-3f);
}

// A body pressing the tank against a wall does not shove it on into the wall: at 20 units a
// second against the wall's one it would pass through in a few frames, out of the level.
TEST_F(TankControllerIsoTest, ABodyNeverShovesTheTankIntoAWallBesideIt)
{
    PlentyOfDraws();
    engine->Collisions.SetLayerPair(0, 3);
    LoadTank(0.0f, "", "object Body\n  component Collision3D\n    MaskLayer = 1\n");
    const Vec3 tankAt = TransformOf("TankPlayer")->GetWorldPosition();
    Transform* body = TransformOf("Body");
    body->Position = tankAt + Vec3{3, 0, 0};
    body->Dirty = 1;
    // The wall's face two units to the tank's other side, inside the hull's reach.
    LoadReadable("object Wall\n  component Collision3D\n    Type = 2\n    Dimensions = 0.5 2 10\n    MaskLayer = 0\n");
    Transform* wall = TransformOf("Wall");
    wall->Position = tankAt + Vec3{-2.5f, 1.0f, 0.0f};
    wall->Dirty = 1;
    Step();
    const Vec3 before = TransformOf("TankPlayer")->Position;
    Tank->PushAway(FindGameObject("Body")->GetCollision3D());
    EXPECT_NEAR(TransformOf("TankPlayer")->Position.x, before.x, 1e-4f) << "shoved towards the wall";

    // With the wall out of reach the body pushes it away as before.
    wall->Position = tankAt + Vec3{-8.0f, 1.0f, 0.0f};
    wall->Dirty = 1;
    Step();
    const Vec3 again = TransformOf("TankPlayer")->Position;
    Tank->PushAway(FindGameObject("Body")->GetCollision3D());
    EXPECT_NEAR(TransformOf("TankPlayer")->Position.x - again.x, -20.0f * FrameTimer::DeltaTime, 1e-3f);
}

// A tank without camera, gun emplacement or turret prints one line for each and goes on: with no
// camera to steer by it stands, the button fires nothing, and hits still cost health.
TEST_F(TankControllerIsoTest, MissingPartsPrintALineAndTheRestGoesOn)
{
    PlentyOfDraws();
    LoadReadable("object TankPlayer\n  component RigidBody\n  component TankControllerIso\n");
    BeginCapture();
    Step();
    const std::string printed = EndCapture();
    for (const char* part : {"PlayerTankCam", "GunEmplacSys", "PlayerTankTurret", "PlayerTankGun"})
        EXPECT_NE(printed.find(std::string("no ") + part), std::string::npos) << part;
    Tank = Find<TankControllerIso>("TankPlayer");
    SetKey(KeyW, true);
    SetButton(0, true);
    Tank->InvulTimer = 10.0f;
    Tank->TakeHit();
    Step(5);
    EXPECT_EQ(Tank->TankHealth, 2);
    EXPECT_TRUE(IsFinite(TransformOf("TankPlayer")->Rotation));
}

// On ground tilted about both axes the probes' edges are not perpendicular; the hull still gets
// a unit rotation, so the tank is never sheared or scaled.
TEST_F(TankControllerIsoTest, SlopedGroundGivesAPureRotation)
{
    PlentyOfDraws();
    LoadReadable("object Slope\n  position 0 -1 0\n  rotation 0.9763 0.1543 0.1543 0.0244\n"
                 "  component Collision3D\n    Type = 2\n    Dimensions = 50 0.5 50\n    MaskLayer = 7\n");
    LoadTank();
    FindGameObject("Floor")->GetCollision3D()->Active = 0;
    Step(3);
    const Transform* tank = TransformOf("TankPlayer");
    const Quaternion q = tank->Rotation;
    EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-4f);
    const Vec3 up = Matrix4TransformDirection(tank->World, Vec3{0, 1, 0});
    EXPECT_NEAR(Vec3Length(up), 1.0f, 1e-4f);
    EXPECT_LT(up.y, 0.999f) << "tilted with the slope";
}

// A cinematic's start ("CineMgrPlay") readies the gun and clears the flashes, the shield and the
// overlay; other names change nothing.
TEST_F(TankControllerIsoTest, CinematicStartReadiesTheGunAndClearsTheEffects)
{
    PlentyOfDraws();
    LoadTank(0.0f, "    InvulInterval = 0\n");
    Tank->TakeHit();
    SetButton(0, true);
    Tank->GunTimer = Tank->GunCD;
    Step();
    SetButton(0, false);
    ASSERT_TRUE(FindGameObject("muzzleflash1")->GetRenderer()->Active);
    ASSERT_TRUE(FindGameObject("InvulShieldAnim")->GetRenderer()->Active);
    Tank->Overlay.Showing = true;
    Tank->Overlay.Image->Colour.a = 1.0f;
    Queue(LEVEL_EVENT_START, "SomethingElse");
    Step(2);
    EXPECT_TRUE(FindGameObject("InvulShieldAnim")->GetRenderer()->Active);
    Tank->Overlay.Showing = true;
    Tank->Overlay.Image->Colour.a = 1.0f;
    Queue(LEVEL_EVENT_START, "CineMgrPlay");
    Step(2);
    EXPECT_FALSE(FindGameObject("muzzleflash1")->GetRenderer()->Active);
    EXPECT_FALSE(FindGameObject("InvulShieldAnim")->GetRenderer()->Active);
    EXPECT_FALSE(Tank->Overlay.Showing);
    EXPECT_EQ(Tank->Overlay.Image->Colour.a, 0.0f);
    EXPECT_GE(Tank->GunTimer, Tank->GunCD);
}

} // namespace
