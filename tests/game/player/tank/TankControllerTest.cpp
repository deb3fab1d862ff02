#include "game/player/tank/TankController.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/rules/PlayerEvents.h"
#include "game/player/tank/TankDestruction.h"
#include "game/presentation/CameraShake.h"
#include "tests/game/player/tank/FreeAimFixture.h"
#include "tests/support/EventRecorder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using tank::KeyA;
using tank::KeyD;
using tank::KeyG;
using tank::KeyH;
using tank::KeyS;
using tank::KeyW;

class TankControllerTest : public qwtest::FreeAimFixture
{
protected:
    void SetUp() override
    {
        FreeAimFixture::SetUp();
        Recorder.Listen(PlayerEventType::KeyOf(PLAYER_MOVE));
    }
    int Moves() const { return Recorder.Count(PlayerEventType::ClassId, PLAYER_MOVE); }
    // The bar as it should be with lost points of the 999 gone.
    void ExpectBar(float lost) const
    {
        const GUIImage* fill = Tank->HealthFill;
        const float w = static_cast<float>(DisplaySettings::Width);
        EXPECT_NEAR(fill->Size.x, 167.0f * (1.0f - lost / 999.0f), 1e-3f);
        // The frame stands 8 pixels off the corner and the fill 6 more inside its rim.
        EXPECT_NEAR(fill->Position.x, w - 14.0f - 83.5f - lost * 83.5f / 999.0f, 1e-3f);
        EXPECT_NEAR(fill->Position.x - fill->Size.x / 2.0f, w - 14.0f - 167.0f, 1e-3f) << "the left edge stays";
        EXPECT_NEAR(fill->Colour.r, lost / 999.0f, 1e-5f);
        EXPECT_NEAR(fill->Colour.g, 1.0f - lost / 999.0f, 1e-5f);
        EXPECT_EQ(fill->Colour.b, 0.0f);
    }

    qwtest::EventRecorder Recorder{&Frame};
};

// The tank starts with 999 health whatever the scene says; each point lost takes 1/999 of the
// bar's width off its right end and moves its colour from green toward red, and the bar stays
// between full and empty when the health leaves that range.
TEST_F(TankControllerTest, HealthBarFollowsTheHealthBetweenFullAndEmpty)
{
    LoadTank("    TankHealth = 5\n");
    EXPECT_EQ(Tank->TankHealth, 999);
    const float w = static_cast<float>(DisplaySettings::Width);
    EXPECT_EQ(Tank->HealthFill->ZOrder, 2) << "over the frame's dark face";
    EXPECT_EQ(Tank->HealthFrame->ZOrder, 1);
    EXPECT_EQ(Tank->HealthFrame->Position, (Vec2{w - 8.0f - 116.5f, 8.0f + 22.5f}));
    EXPECT_EQ(Tank->HealthFill->Position.y, 8.0f + 22.5f);
    ExpectBar(0.0f);
    struct Step
    {
        int32_t Amount;
        int32_t Health;
        float Lost; // as the bar shows it
    } steps[] = {{1, 998, 1.0f}, {499, 499, 500.0f}, {700, -201, 999.0f}, {-1300, 1099, 0.0f}, {600, 499, 500.0f}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.Amount);
        Tank->TakeDamage(s.Amount);
        EXPECT_EQ(Tank->TankHealth, s.Health);
        ExpectBar(s.Lost);
    }
    Tank->GodMode = true;
    Tank->TakeDamage(300);
    EXPECT_EQ(Tank->TankHealth, 499) << "god mode takes nothing";
}

struct ContactCase
{
    const char* Hitter;
    bool Enter;
    int32_t Loss;
    bool Shakes;
};

// What a contact costs, by the hitter's layer and DamageStat: an attack (2) hurts on entering and
// shakes the camera, a projectile or hazard (5) hurts on entering and on every staying frame
// without a shake; no DamageStat, a value of 0 or less, or any other layer does nothing.
TEST_F(TankControllerTest, ContactsCostTheHittersDamage)
{
    LoadTank("", "",
             Hitter("Attack", 2, 5) + Hitter("Shell", 5, 7) + Hitter("Dud", 5, 0) + Hitter("Heal", 5, -3) +
                 Hitter("Bare", 2, -1000) + Hitter("Stand", 13, 5) + Hitter("Coin", 9, 5));
    const ContactCase cases[] = {
        {"Attack", true, 5, true},  {"Attack", false, 0, false}, {"Shell", true, 7, false},
        {"Shell", false, 7, false}, {"Dud", true, 0, false},     {"Heal", false, 0, false},
        {"Bare", true, 0, false},   {"Stand", true, 0, false},   {"Coin", false, 0, false},
    };
    CameraShake* shake = Find<CameraShake>("PlayerTankCam");
    for (const ContactCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.Hitter) + (c.Enter ? " enter" : " stay"));
        Step(25); // past the last shake and overlay
        ASSERT_FALSE(shake->IsShaking());
        const int32_t before = Tank->TankHealth;
        Collision3D* other = ColliderOf(c.Hitter);
        if (c.Enter)
            Tank->OnCollisionEnter(other);
        else
            Tank->OnCollisionStay(other);
        EXPECT_EQ(before - Tank->TankHealth, c.Loss);
        EXPECT_EQ(shake->IsShaking(), c.Shakes);
        EXPECT_EQ(Tank->Overlay.Showing, c.Loss > 0);
        EXPECT_EQ(Tank->Overlay.Image->Colour.a, c.Loss > 0 ? 1.0f : 0.0f);
    }
    Tank->OnCollisionEnter(nullptr);
    Tank->OnCollisionStay(nullptr);

    // Staying in a hazard costs its damage every frame: there is no invulnerability interval.
    const int32_t before = Tank->TankHealth;
    for (int i = 0; i < 10; ++i)
        Tank->OnCollisionStay(ColliderOf("Shell"));
    EXPECT_EQ(before - Tank->TankHealth, 70);
}

struct HealCase
{
    const char* Fields;
    int32_t Damage;
    bool GodMode;
    const char* Drop;
    int32_t Gain;
};

// A weapon or shield drop on layer 8 heals on entering by HealOnPowerUp, at most up to
// TankMaxHealth, and never takes health away: with the health above its maximum (999 against
// the default 1) or a negative heal it does nothing. God mode and other objects do nothing.
TEST_F(TankControllerTest, DropsHealUpToTheMaximumAndNeverHurt)
{
    const HealCase cases[] = {
        {"", 0, false, "WeaponDrop", 0},
        {"    TankMaxHealth = 2000\n    HealOnPowerUp = 50\n", 100, false, "WeaponDrop", 50},
        {"    TankMaxHealth = 2000\n    HealOnPowerUp = 50\n", 100, false, "ShieldDrop", 50},
        {"    TankMaxHealth = 999\n    HealOnPowerUp = 50\n", 30, false, "ShieldDrop", 30},
        {"    TankMaxHealth = 2000\n    HealOnPowerUp = 50\n", 100, true, "WeaponDrop", 0},
        {"    TankMaxHealth = 2000\n    HealOnPowerUp = 50\n", 100, false, "PlainObject", 0},
        {"    TankMaxHealth = 2000\n    HealOnPowerUp = -5\n", 100, false, "WeaponDrop", 0},
        {"    TankMaxHealth = 500\n    HealOnPowerUp = 50\n", 100, false, "WeaponDrop", 0},
    };
    for (const HealCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.Fields) + c.Drop);
        LoadTank(c.Fields, "",
                 Hitter("WeaponDrop", 8, -1000, "Weap_Drop") + Hitter("ShieldDrop", 8, -1000, "DefenseDrop\n    Duration = 1000") +
                     Hitter("PlainObject", 8, -1000));
        Tank->TakeDamage(c.Damage);
        Tank->GodMode = c.GodMode;
        const int32_t before = Tank->TankHealth;
        const float width = Tank->HealthFill->Size.x;
        Tank->OnCollisionStay(ColliderOf(c.Drop));
        EXPECT_EQ(Tank->TankHealth, before) << "only entering heals";
        Tank->OnCollisionEnter(ColliderOf(c.Drop));
        EXPECT_EQ(Tank->TankHealth - before, c.Gain);
        EXPECT_GE(Tank->HealthFill->Size.x, width) << "the bar never shrinks on a pick-up";
        for (const char* name : {"TankPlayer", "TankCamRig", "Floor", "WeaponDrop", "ShieldDrop", "PlainObject"})
            FindGameObject(name)->Destroy();
        Step();
    }
}

// The hit that takes the last point sets off "ExplosionMush5", clears the overlay and starts the
// tank's destruction; a tank at 0 health takes no more hits.
TEST_F(TankControllerTest, LastPointStartsTheDestruction)
{
    LoadTank("", "", Hitter("Big", 5, 999) + Hitter("Small", 2, 1));
    Tank->OnCollisionEnter(ColliderOf("Small"));
    EXPECT_EQ(CountLive("ExplosionMush5"), 0);
    Tank->OnCollisionEnter(ColliderOf("Big"));
    EXPECT_EQ(Tank->TankHealth, -1);
    EXPECT_EQ(CountLive("ExplosionMush5"), 1);
    EXPECT_EQ(Tank->Overlay.Image->Colour.a, 0.0f);
    EXPECT_EQ(Find<TankDestruction>("TankPlayer")->DestructionState, TankDestruction::Running);
    Tank->OnCollisionEnter(ColliderOf("Big"));
    EXPECT_EQ(Tank->TankHealth, -1);
    EXPECT_EQ(CountLive("ExplosionMush5"), 1);
}

// H switches the driving scheme and G god mode on the press, with no modifier, both in one frame.
TEST_F(TankControllerTest, HAndGToggleOnThePress)
{
    LoadTank();
    EXPECT_EQ(Tank->TankMoveScheme, 1);
    SetKey(KeyH, true);
    Step(5);
    EXPECT_EQ(Tank->TankMoveScheme, 0) << "held, it switched once";
    SetKey(KeyH, false);
    Step();
    Hold({KeyH, KeyG});
    Step();
    EXPECT_EQ(Tank->TankMoveScheme, 1);
    EXPECT_TRUE(Tank->GodMode);
}

// The classic scheme, scripted: A at a standstill turns the hull on the spot without rolling; W
// drives along the hull's -z, the speed approaching where the drive's gain meets the constant
// loss; A with W at more than half the top speed gives no drive (the speed only runs down) and
// rolls the hull further each frame up to TiltLimit; S while rolling forward brakes at full Acceleration. The
// hull's nod stays within LurchLimit, and each turn and drive key raises its own PLAYER_MOVE.
TEST_F(TankControllerTest, ClassicSchemeTurnsDrivesRollsAndBrakes)
{
    LoadTank("    MaxSpeed = 30\n    Decceleration = 5\n    HullTurnSpeed = 0.5\n");
    Press(KeyH);
    ASSERT_EQ(Tank->TankMoveScheme, 0);
    const float dt = 0.02f, accel = 60.0f, loss = 5.0f;
    RigidBody* body = Body();
    const Transform* own = TransformOf("TankPlayer");
    const Transform* hull = TransformOf("PlayerTankHull");
    const Transform* pivot = TransformOf("PlayerTankHullXPivot");
    float maxLurch = 0.0f;
    auto watchLurch = [&]
    {
        maxLurch = std::max(maxLurch, std::fabs(Tank->Lurch));
        EXPECT_NEAR(QuaternionToEuler(pivot->Rotation).x, Tank->Lurch, 1e-5f);
    };

    Recorder.Records.clear();
    const float yaw0 = YawOf(own->GetWorldForward());
    Hold({KeyA});
    Step(50);
    EXPECT_EQ(body->AngularVelocity, (Vec3{0, -0.5f, 0}));
    EXPECT_NEAR(YawOf(own->GetWorldForward()) - yaw0, -0.5f, 0.03f) << "one second at HullTurnSpeed";
    EXPECT_EQ(Tank->Tilt, 0.0f) << "no roll below half speed";
    EXPECT_EQ(Tank->GetSpeed(), 0.0f);
    EXPECT_EQ(Moves(), 50);
    Hold({KeyA}, false);

    Recorder.Records.clear();
    const Vec3 start = own->GetWorldPosition();
    const Vec3 front = -own->GetWorldForward();
    Hold({KeyW});
    float speed = 0.0f;
    for (int i = 0; i < 250; ++i)
    {
        Step();
        speed = tank::TowardZero(speed + accel * dt * (1.0f - speed / 30.0f), loss * dt);
        ASSERT_NEAR(Tank->GetSpeed(), speed, 1e-3f) << i;
        EXPECT_EQ(body->Velocity, (Vec3{0, 0, -Tank->GetSpeed()}));
        watchLurch();
    }
    EXPECT_NEAR(Tank->GetSpeed(), 27.5f, 0.1f);
    EXPECT_GT(Vec3Dot(own->GetWorldPosition() - start, front), 80.0f) << "drives along the hull's -z";
    EXPECT_EQ(Moves(), 250);
    EXPECT_GT(maxLurch, 0.01f) << "the hull nods as the speed changes";

    Recorder.Records.clear();
    Hold({KeyA});
    float tilt = Tank->Tilt;
    for (int i = 0; i < 20; ++i)
    {
        const float before = Tank->GetSpeed();
        Step();
        EXPECT_NEAR(Tank->GetSpeed(), before - loss * dt, 1e-4f) << "no drive while turning this fast";
        EXPECT_TRUE(Tank->Tilt > tilt || Tank->Tilt >= 5.0f / 57.29578f) << "rolls further, up to TiltLimit";
        EXPECT_LT(Tank->Tilt, 5.1f / 57.29578f);
        tilt = Tank->Tilt;
        EXPECT_NEAR(QuaternionToEuler(hull->Rotation).z, Tank->Tilt, 1e-5f);
        watchLurch();
    }
    EXPECT_EQ(Moves(), 40) << "a turn and a drive key raise two events a frame";
    Hold({KeyA, KeyW}, false);

    Hold({KeyS});
    for (int i = 0; i < 10; ++i)
    {
        const float before = Tank->GetSpeed();
        Step();
        EXPECT_NEAR(Tank->GetSpeed(), before - (accel + loss) * dt, 1e-3f) << "full braking";
        watchLurch();
    }
    for (int i = 0; i < 300; ++i)
    {
        Step();
        watchLurch();
    }
    EXPECT_LT(Tank->GetSpeed(), -20.0f) << "then drives backwards";
    EXPECT_LE(maxLurch, 4.0f / 57.29578f + 1e-6f);
}

// The camera-relative scheme: W drives away from the camera, the hull turning its +z toward the
// camera; the speed loses Decceleration x dt every frame, also with input; without input the
// hull stops turning but rolls on at its last velocity. With the loss as large as MaxSpeed (the
// defaults) the tank only creeps at one frame's gain.
TEST_F(TankControllerTest, RelativeSchemeDrivesAwayFromTheCameraAndRollsOn)
{
    LoadTank("    Decceleration = 8\n    HullTurnSpeed = 3\n");
    const Transform* own = TransformOf("TankPlayer");
    const Vec3 start = own->GetWorldPosition();
    Vec3 towardCamera = TransformOf("PlayerTankCam")->GetWorldPosition() - start;
    towardCamera.y = 0.0f;
    towardCamera = Vec3Normalize(towardCamera);
    Recorder.Records.clear();
    Hold({KeyW});
    Step(200);
    EXPECT_EQ(Moves(), 200);
    EXPECT_GT(Tank->GetSpeed(), 25.0f);
    EXPECT_LT(Vec3Dot(own->GetWorldPosition() - start, towardCamera), -50.0f);
    EXPECT_GT(Vec3Dot(Vec3Normalize(own->GetWorldForward()), towardCamera), 0.999f);
    Hold({KeyW}, false);
    RigidBody* body = Body();
    const Vec3 rolling = body->Velocity;
    for (int i = 0; i < 5; ++i)
    {
        const float before = Tank->GetSpeed();
        Step();
        EXPECT_NEAR(Tank->GetSpeed(), before - 8.0f * 0.02f, 1e-4f);
        EXPECT_EQ(body->Velocity, rolling);
        EXPECT_EQ(body->AngularVelocity, Vec3());
    }
    EXPECT_EQ(Moves(), 200);

    for (const char* name : {"TankPlayer", "TankCamRig", "Floor"})
        FindGameObject(name)->Destroy();
    Step();
    LoadTank();
    Hold({KeyW});
    Step(20);
    EXPECT_EQ(Tank->GetSpeed(), 0.0f);
    EXPECT_NEAR(Body()->Velocity.z, -30.0f * 0.02f, 1e-4f) << "one frame's gain, straight ahead";
}

// The turret turns toward the camera's view at no more than TurretTraverseSpeed, undoing the
// hull's turn, so that in the classic scheme it keeps facing the view while the hull turns under
// it.
TEST_F(TankControllerTest, TurretFollowsTheViewAtItsTraverseRate)
{
    LoadTank("    TurretTraverseSpeed = 1\n    HullTurnSpeed = 0.5\n");
    const Transform* turret = TransformOf("PlayerTankTurret");
    const Transform* camera = TransformOf("PlayerTankCam");
    auto viewYaw = [&] { return YawOf(camera->GetWorldForward()); };
    auto turretYaw = [&] { return YawOf(-turret->GetWorldForward()); };
    auto gap = [&] { return std::remainder(viewYaw() - turretYaw(), 6.2831853f); };
    Step(5);
    EXPECT_LT(std::fabs(gap()), 1e-3f) << "starts facing the view";

    StepWithMotion(1, 60, 0); // the rig turns 1.2 rad at once
    Step();
    float previous = gap();
    EXPECT_GT(std::fabs(previous), 1.0f);
    for (int i = 0; i < 40 && std::fabs(previous) > 0.03f; ++i)
    {
        Step();
        const float now = gap();
        EXPECT_NEAR(std::fabs(previous) - std::fabs(now), 0.02f, 2e-3f) << "one rate-limited step a frame";
        previous = now;
    }
    Step(20);
    EXPECT_LT(std::fabs(gap()), 1e-3f);

    Press(KeyH);
    Hold({KeyA});
    const float hullYaw = YawOf(TransformOf("TankPlayer")->GetWorldForward());
    for (int i = 0; i < 100; ++i)
    {
        Step();
        EXPECT_LT(std::fabs(gap()), 0.025f) << i;
    }
    EXPECT_GT(std::fabs(YawOf(TransformOf("TankPlayer")->GetWorldForward()) - hullYaw), 0.5f) << "the hull turned";
}

// The gun pitches its -z onto the point AimDistance along the camera's view, within GunDepression
// and GunElevation.
TEST_F(TankControllerTest, GunAimsAtTheViewPointWithinItsLimits)
{
    LoadTank();
    Transform* pivot = TransformOf("TankCamY");
    const Transform* gun = TransformOf("PlayerTankGun");
    const Transform* camera = TransformOf("PlayerTankCam");
    for (float cameraPitch : {0.0f, -0.3f, 0.2f, -1.4f, 0.4f, 0.05f})
    {
        SCOPED_TRACE(cameraPitch);
        pivot->SetEulerRadians(cameraPitch, 0.0f, 0.0f);
        Step(3);
        const Vec3 aim = camera->GetWorldPosition() + camera->GetWorldForward() * 75.0f;
        const Vec3 toAim = aim - gun->GetWorldPosition();
        const float wanted = Degrees(std::atan2(toAim.y, std::hypot(toAim.x, toAim.z)));
        const Vec3 barrel = Vec3Normalize(-gun->GetWorldForward());
        const float elevation = Degrees(std::asin(barrel.y));
        EXPECT_NEAR(elevation, std::clamp(wanted, -20.0f, 70.0f), 0.05f) << "wanted " << wanted;
        EXPECT_NEAR(std::remainder(YawOf(barrel) - YawOf(toAim), 6.2831853f), 0.0f, 1e-3f);
    }
}

// Holding the button fires a shell every GunCD seconds (every third frame at 0.02 s against
// 0.05), each at the muzzle, flying along the gun's -z on the player projectiles' layer; with
// firing disabled nothing comes out.
TEST_F(TankControllerTest, MainGunFiresEveryCoolDown)
{
    LoadTank();
    SetButton(0, true);
    Step(60);
    EXPECT_EQ(CountLive("Proj_TankShell"), 20);
    const Transform* gun = TransformOf("PlayerTankGun");
    for (GameObject& object : engine->Objects.Objects)
        if (object.Alive && object.Name == "Proj_TankShell")
        {
            EXPECT_EQ(object.GetCollision3D()->MaskLayer, 4);
            EXPECT_GT(Vec3Dot(Vec3Normalize(object.GetTransform()->GetWorldForward()),
                              Vec3Normalize(-gun->GetWorldForward())),
                      0.999f);
        }
    for (GameObject& object : engine->Objects.Objects)
        if (object.Alive && object.Name == "Proj_TankShell")
            object.Destroy();
    Tank->FiringEnabled = false;
    Step(30);
    EXPECT_EQ(CountLive("Proj_TankShell"), 0);
}

// A hazard touching both the tank's own collider and a part with a SubCompCollider costs its
// damage once a frame: the part passes its contacts on to the wallet and the mount only.
TEST_F(TankControllerTest, HazardOverTheTankAndAPartCostsOnceAFrame)
{
    engine->Collisions.SetLayerPair(3, 5);
    LoadTank("", "",
             "object Acid\n"
             "  position 0 1.5 0\n"
             "  component Collision3D\n"
             "    Type = 2\n"
             "    Dimensions = 3 3 3\n"
             "    MaskLayer = 5\n"
             "  component DamageStat\n"
             "    Projectile Damage = 2\n",
             "        object TurretPart\n"
             "          component Collision3D\n"
             "            Type = 2\n"
             "            Dimensions = 1 0.5 1\n"
             "            MaskLayer = 3\n"
             "          component SubCompCollider\n");
    Step(2);
    const int32_t before = Tank->TankHealth;
    EXPECT_LT(before, 999) << "the hazard touches the tank";
    Step(10);
    EXPECT_EQ(before - Tank->TankHealth, 20);
}

// In the classic scheme the engine sound plays while the tank moves or turns, its volume the
// share of the top speed (full while turning), and stops once the tank stands still.
TEST_F(TankControllerTest, EngineSoundFollowsTheClassicDrive)
{
    LoadReadable(
        []
        {
            std::string source = qwtest::FreeAimSceneSource("    MaxSpeed = 30\n    Decceleration = 5\n");
            const std::string engineSound = "  object TankSfxEngine\n    component Audio\n";
            source.insert(source.find(engineSound) + engineSound.size(),
                          "      AudioClip = Tank_Engine.wav\n      Loop = 1\n");
            return source;
        }());
    Step();
    Tank = Find<TankController>("TankPlayer");
    Audio* sound = FindGameObject("TankSfxEngine")->GetAudio();
    Press(KeyH);
    EXPECT_FALSE(sound->IsPlaying());
    Hold({KeyW});
    for (int i = 0; i < 30; ++i)
    {
        Step();
        EXPECT_TRUE(sound->IsPlaying());
        EXPECT_NEAR(sound->GetVolume(), Tank->GetSpeed() / 30.0f, 5.0f * 0.02f / 30.0f + 1e-4f);
    }
    Hold({KeyW}, false);
    for (int i = 0; i < 600 && Tank->GetSpeed() != 0.0f; ++i)
        Step();
    Step();
    EXPECT_FALSE(sound->IsPlaying());
    Hold({KeyD});
    Step();
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(sound->GetVolume(), 1.0f);
}

// The top speed's setter keeps the stored reciprocal in step for the code that reads it.
TEST_F(TankControllerTest, MaxSpeedSetterKeepsItsReciprocal)
{
    LoadTank("    MaxSpeed = 12\n");
    EXPECT_FLOAT_EQ(Tank->GetInvMaxSpeed(), 1.0f / 12.0f);
    Tank->SetMaxSpeed(40.0f);
    EXPECT_FLOAT_EQ(Tank->GetInvMaxSpeed(), 0.025f);
    Tank->SetMaxSpeed(0.0f);
    EXPECT_EQ(Tank->GetInvMaxSpeed(), 0.0f);
}

} // namespace
