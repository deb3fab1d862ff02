#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/hazards/HazardTurret.h"
#include "game/enemies/hazards/LaserTurret.h"
#include "game/presentation/LockOntoTarget.h"
#include "tests/support/EnemyFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr double kTurretStep = 1.0 / 64.0;

class TurretsTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = kTurretStep;
        EnemyFixture::SetUp();
    }

    // A hazard turret at the origin firing a prefab whose root is "TurretShot" every half second
    // within 10 units.
    void LoadHazardTurret()
    {
        const std::string shot =
            WritePrefab("TurretShot", "object TurretShot\n  component BasicRocket\n    Speed = 0\n    LifeSpan = 100\n");
        LoadReadable("object Turret\n  component HazardTurret\n    LockOnRange = 10\n    FireInterval = 0.5\n"
                     "    Projectile = " +
                     shot + "\n  component LockOntoTarget\n  component Collision3D\n    Type = 2\n    MaskLayer = 12\n");
        Step();
        Turret = Find<HazardTurret>("Turret");
        ASSERT_NE(Turret, nullptr);
    }

    void MoveTank(float z)
    {
        TransformOf("TankPlayer")->SetPosition(Vec3(0.0f, 0.0f, z));
        Step();
    }

    // A dealer object of the layer whose DamageStat carries the damage.
    Collision3D* Dealer(const std::string& name, int layer, int damage)
    {
        LoadReadable("object " + name + "\n  position 50 0 50\n  component Collision3D\n    Type = 2\n    MaskLayer = " +
                     std::to_string(layer) + "\n  component DamageStat\n    Projectile Damage = " +
                     std::to_string(damage) + "\n");
        return FindGameObject(name)->GetCollision3D();
    }

    // The laser turret as its prefab builds it: the component on "LaserTurretBase" below the
    // root "LaserTurretRoot" (or at a root of its own without withRoot), facing +z, the beam 1
    // ahead of the head.
    void LoadLaserTurret(bool withRoot = true, bool beamChildren = true)
    {
        std::string base = "object LaserTurretBase\n  component LaserTurret\n  component LockOntoTarget\n"
                           "    RotateXAxis = 0\n  component GenericHealth\n    Health = 50\n"
                           "  object Cue_Laser\n    component Renderer\n      Active = 0\n"
                           "  object Turret_Head\n    position 0 1 0\n    component LockOntoTarget\n      RotateXAxis = 0\n"
                           "    object PE\n      component ParticleSystem\n        Active = 0\n        EmitRate = 0\n"
                           "    object Laser\n      position 0 0 1\n";
        if (beamChildren)
            base += "      object LaserBeam\n        component Renderer\n          Color = 1 0.2 0.2 1\n";
        std::string source;
        for (std::string line; !base.empty();)
        {
            const size_t end = base.find('\n');
            line = base.substr(0, end);
            base.erase(0, end + 1);
            source += (withRoot ? "  " : "") + line + "\n";
        }
        LoadReadable((withRoot ? "object LaserTurretRoot\n  position 2 0 3\n" : "") + source);
        Step();
        Laser = Find<LaserTurret>("LaserTurretBase");
        ASSERT_NE(Laser, nullptr);
    }

    HazardTurret* Turret = nullptr;
    LaserTurret* Laser = nullptr;
};

// The first shot comes "FireInterval" after the tank enters the range (inclusive), the timer
// stands still outside it and keeps its part; the shot goes out with the turret's place.
TEST_F(TurretsTest, HazardTurretFiresOnItsIntervalInRange)
{
    LoadTankStandIn("0 0 30");
    LoadHazardTurret();
    Step(64);
    EXPECT_EQ(CountLive("TurretShot"), 0) << "out of range";
    MoveTank(10.0f); // exactly at the range
    Step(30);
    EXPECT_EQ(CountLive("TurretShot"), 0);
    EXPECT_NEAR(Turret->FireTimer, 31.0f / 64.0f, 1e-5f);
    MoveTank(30.0f);
    Step(64);
    EXPECT_EQ(CountLive("TurretShot"), 0);
    EXPECT_NEAR(Turret->FireTimer, 31.0f / 64.0f, 1e-5f) << "the timer stands still outside the range";
    MoveTank(5.0f);
    EXPECT_EQ(CountLive("TurretShot"), 1) << "the kept part plus one frame make the interval";
    Step(32);
    EXPECT_EQ(CountLive("TurretShot"), 2);
}

// Without a tank, or once the tank is gone, the turret holds its fire.
TEST_F(TurretsTest, HazardTurretWithoutATankDoesNotFire)
{
    LoadHazardTurret();
    Step(200);
    EXPECT_EQ(CountLive("TurretShot"), 0);
    FindGameObject("Turret")->Destroy();
    Step();

    LoadTankStandIn("0 0 5");
    LoadHazardTurret();
    Step(40);

    ASSERT_EQ(CountLive("TurretShot"), 1);
    FindGameObject("TankPlayer")->Destroy();
    Step(200);
    EXPECT_EQ(CountLive("TurretShot"), 1);
}

// Player projectiles (layer 4) take their "Projectile Damage" off 300 hit points; other layers
// do nothing; at 0 the turret goes.
TEST_F(TurretsTest, HazardTurretTakesPlayerProjectileDamage)
{
    LoadTankStandIn("0 0 30");
    LoadHazardTurret();
    Turret->OnCollisionEnter(Dealer("EnemyShell", 5, 500));
    Turret->OnCollisionEnter(Dealer("NoDamage", 4, 0));
    EXPECT_EQ(Turret->HitPoints, 300);
    Turret->OnCollisionEnter(Dealer("Beam", 4, 120));
    EXPECT_EQ(Turret->HitPoints, 180);
    Step();
    EXPECT_EQ(CountLive("Turret"), 1);
    Turret->OnCollisionEnter(Dealer("Rocket", 4, 180));
    Step();
    EXPECT_EQ(CountLive("Turret"), 0);
}

// Idle 2.5 s, Charge 2.0 s with the particles, Cue 0.8 s with the line and the base still,
// Fire with the beam stretched to where the tank stood (z0 + d/2, scale d) fading at 3.4 a
// second, then Idle again with the beam off.
TEST_F(TurretsTest, LaserTurretCycleAndBeam)
{
    LoadTankStandIn("2 1 14"); // 10 ahead of the beam's start at (2, 1, 4)
    LoadLaserTurret();
    std::vector<std::pair<LaserTurretState, int>> states{{Laser->State, Frame}};
    bool particles = true, cue = true;
    float beamLength = 0.0f, beamZ = 0.0f, firstAlpha = 0.0f;
    for (int i = 0; i < 64 * 7; ++i)
    {
        Step();
        if (Laser->State != states.back().first)
        {
            states.push_back({Laser->State, Frame});
            if (Laser->State == LaserTurretState::Fire)
            {
                beamLength = TransformOf("Laser")->Scale.z;
                beamZ = TransformOf("Laser")->Position.z;
            }
        }
        if (Laser->State == LaserTurretState::Charge)
            particles = particles && FindGameObject("PE")->GetParticleSystem()->Active;
        if (Laser->State == LaserTurretState::Cue)
            cue = cue && FindGameObject("Cue_Laser")->GetRenderer()->Active;
        if (Laser->State == LaserTurretState::Fire && Frame == states.back().second + 1)
            firstAlpha = FindGameObject("LaserBeam")->GetRenderer()->GetColor().a;
    }
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(states[1].first, LaserTurretState::Charge);
    EXPECT_EQ(states[2].first, LaserTurretState::Cue);
    EXPECT_EQ(states[3].first, LaserTurretState::Fire);
    EXPECT_EQ(states[4].first, LaserTurretState::Idle);
    // The load frame already ran the first idle update.
    EXPECT_EQ(states[1].second - states[0].second + 1, 160) << "2.5 s idle";
    EXPECT_EQ(states[2].second - states[1].second, 128) << "2.0 s charge";
    EXPECT_NEAR(states[3].second - states[2].second, 51, 1) << "0.8 s cue";
    EXPECT_EQ(states[4].second - states[3].second, 19) << "about 0.29 s of beam";
    EXPECT_TRUE(particles);
    EXPECT_TRUE(cue);
    EXPECT_NEAR(beamLength, 10.0f, 1e-3f);
    EXPECT_NEAR(beamZ, 1.0f + 5.0f, 1e-3f);
    EXPECT_NEAR(firstAlpha, 1.0f - 3.4f / 64.0f, 1e-4f);
    EXPECT_FALSE(FindGameObject("LaserBeam")->GetRenderer()->Active);
    EXPECT_EQ(FindGameObject("LaserBeam")->GetRenderer()->GetColor().a, 1.0f);
}

// A beam without children still ends its Fire and the cycle goes on.
TEST_F(TurretsTest, LaserTurretBeamWithoutChildrenEndsItsFire)
{
    LoadTankStandIn("2 1 14");
    LoadLaserTurret(true, false);
    int fires = 0;
    for (int i = 0; i < 64 * 12; ++i)
    {
        const LaserTurretState before = Laser->State;
        Step();
        fires += before != LaserTurretState::Fire && Laser->State == LaserTurretState::Fire;
    }
    EXPECT_EQ(Laser->State == LaserTurretState::Fire ? 1 : 0, 0) << "not stuck in Fire";
    EXPECT_EQ(fires, 2);
}

// The base stands still from the cue on; back in Idle its own lock is on again and turns the
// base to where the tank went meanwhile.
TEST_F(TurretsTest, LaserTurretBaseTracksAgainAfterItsShot)
{
    LoadTankStandIn("2 1 14");
    LoadLaserTurret();
    const LockOntoTarget* base = FindGameObject("LaserTurretBase")->Get<LockOntoTarget>();
    const Transform* baseTransform = TransformOf("LaserTurretBase");
    for (int i = 0; i < 64 * 6 && Laser->State != LaserTurretState::Cue; ++i)
        Step();
    ASSERT_EQ(Laser->State, LaserTurretState::Cue);
    EXPECT_FALSE(base->Active);
    // The tank slips to the base's right (+x) while the base cannot follow.
    TransformOf("TankPlayer")->SetPosition(Vec3(12.0f, 1.0f, 3.0f));
    const Vec3 forwardAtCue = baseTransform->GetWorldForward();
    float leastDot = 1.0f;
    for (int i = 0; i < 64 * 2 && Laser->State != LaserTurretState::Idle; ++i)
    {
        Step();
        if (Laser->State != LaserTurretState::Idle)
            leastDot = std::min(leastDot, Vec3Dot(baseTransform->GetWorldForward(), forwardAtCue));
    }
    ASSERT_EQ(Laser->State, LaserTurretState::Idle);
    EXPECT_NEAR(leastDot, 1.0f, 1e-6f) << "still through cue and fire";
    EXPECT_TRUE(base->Active);
    EXPECT_EQ(base->Target.Get(), TransformOf("TankPlayer"));
    Step(64 * 2); // a quarter turn at 1 rad/s, well within the 2.5 s idle
    ASSERT_EQ(Laser->State, LaserTurretState::Idle);
    EXPECT_NEAR(baseTransform->GetWorldForward().x, 1.0f, 1e-3f) << "the base faces the tank again";
    EXPECT_TRUE(base->IsLockedOn);
}

// The drop table: 0 to 3 the four pick-ups, 4 to 11 a coin magnet, 12 to 23 nothing.
TEST_F(TurretsTest, LaserTurretDropTable)
{
    const std::vector<std::pair<int, const char*>> table = {
        {0, "Drop_Temp_Shield"}, {1, "Drop_Temp_Fire"},  {2, "Drop_Temp_Zelnnon"}, {3, "Drop_HS_MkIII"},
        {4, "Drop_CoinMagnet"},  {11, "Drop_CoinMagnet"}, {12, nullptr},            {23, nullptr}};
    for (const auto& [roll, drop] : table)
    {
        SCOPED_TRACE(roll);
        const char* chosen = LaserTurret::DropFor(roll);
        EXPECT_EQ(chosen ? std::string(chosen) : std::string(), drop ? std::string(drop) : std::string());
    }
}

// Death: explosions and the drop (a draw mod 24, at height 0.5 below the turret) once, and
// the root goes; a turret at a root of its own goes itself, once.
TEST_F(TurretsTest, LaserTurretDiesOnce)
{
    for (const bool withRoot : {true, false})
    {
        SCOPED_TRACE(withRoot);
        LoadLaserTurret(withRoot);
        // Every draw 28: the drop's 28 % 24 = 4 is a coin magnet.
        QueueDrawSequence(2000, [](int) { return 28; });
        Find<GenericHealth>("LaserTurretBase")->Health = 0.0f;
        Step();
        const size_t blasts = Named("Explosion_RingSphere").size();
        EXPECT_GE(blasts, 1u);
        Step(3);
        EXPECT_EQ(Named("Explosion_RingSphere").size(), blasts) << "no second death";
        EXPECT_EQ(CountLive("LaserTurretBase"), 0);
        EXPECT_EQ(CountLive("LaserTurretRoot"), 0);
        EXPECT_EQ(CountLive("Drop_CoinMagnet"), 1);
        GameObject* drop = FindGameObject("Drop_CoinMagnet");
        ASSERT_NE(drop, nullptr);
        const Vec3 p = drop->GetTransform()->GetWorldPosition();
        EXPECT_NEAR(p.y, 0.5f, 1e-5f);
        EXPECT_NEAR(p.x, withRoot ? 2.0f : 0.0f, 1e-5f);
        drop->Destroy();
        Step();
    }
}

} // namespace
