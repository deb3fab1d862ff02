#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/enemies/hazards/EH_LaserGround.h"
#include "game/enemies/hazards/ProjSnowball.h"
#include "game/enemies/hazards/SeaUrchinBlue.h"
#include "game/player/tank/TankController.h"
#include "tests/support/EnemyFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class SmallHazardsTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = 1.0 / 64.0;
        EnemyFixture::SetUp();
    }

    // A tank with a controller whose top speed and current speed are given; the controller's
    // own update is switched off so the speeds stay as set.
    TankController* LoadControlledTank(float maxSpeed, float speed)
    {
        LoadReadable("object TankPlayer\n  position 0 0 20\n  component TankController\n    Active = 0\n"
                     "  component Collision3D\n    Type = 2\n    MaskLayer = 3\n");
        // A frame to place it, so that no collider meets it at the origin.
        Step();
        TankController* tank = Find<TankController>("TankPlayer");
        EXPECT_NE(tank, nullptr);
        tank->SetMaxSpeed(maxSpeed);
        tank->Speed = speed;
        return tank;
    }

    ProjSnowball* LoadSnowball(const std::string& fields = "")
    {
        LoadReadable("object Snowball\n  component ProjSnowball\n" + fields +
                     "  component Collision3D\n    Type = 1\n    MaskLayer = 2\n  component Renderer\n");
        Step();
        return Find<ProjSnowball>("Snowball");
    }

    Collision3D* ColliderOnLayer(const std::string& name, int layer)
    {
        LoadReadable("object " + name + "\n  position 0 -50 0\n  component Collision3D\n    Type = 2\n    MaskLayer = " +
                     std::to_string(layer) + "\n");
        return FindGameObject(name)->GetCollision3D();
    }
};

// The ground laser sits at its start turned to sweep along the object's forward axis, starts
// moving on the second update with Delay 0, and goes back to the start on the frame after the
// one that carried it past the sweep length.
TEST_F(SmallHazardsTest, GroundLaserSweepsAndReturns)
{
    const std::string beam = WriteMarkerPrefab("SweepBeam");
    LoadReadable("object Ground\n  position 1 0 2\n  rotation 0 0.7071068 0 0.7071068\n"
                 "  component EH_LaserGround\n    LaserPrefab = " +
                 beam + "\n    Speed = 64\n  object SweepEnd\n    position 0 0 2.5\n");
    Step();
    const Transform* laser = TransformOf("SweepBeam");
    ASSERT_NE(laser, nullptr);
    EXPECT_NEAR(DistanceSquared(laser->Position, Vec3(1, 0, 2)), 0.0f, 1e-8f);
    // The first update only counts the delay; from the second on it moves 1 a frame along the
    // object's forward (world +x); the frame after the one that carried it past 2.5 sends it back.
    std::vector<float> along;
    for (int i = 0; i < 6; ++i)
    {
        Step();
        const Vec3 p = WorldPositionOf("SweepBeam");
        EXPECT_NEAR(p.z, 2.0f, 1e-4f);
        along.push_back(std::round((p.x - 1.0f) * 1000.0f) / 1000.0f);
    }
    EXPECT_EQ(along, (std::vector<float>{1, 2, 3, 0, 1, 2}));

}

// The urchin announces its idle state once, not every frame.
TEST_F(SmallHazardsTest, UrchinAnnouncesItsStateOnce)
{
    LoadReadable("object Urchin\n  component SeaUrchinBlue\n    DistToActivate = 4\n");
    BeginCapture();
    Step(20);
    const std::string printed = EndCapture();
    EXPECT_EQ(printed, "Urchin idle state\n");
    EXPECT_EQ(Find<SeaUrchinBlue>("Urchin")->Current, &SeaUrchinBlue::IdleState);
}

// A hit on a moving tank faster than 10 takes "SlowVal" off its top speed (the inverse kept in
// step) and gives it back "SlowActiveTime" later; a still or reversing tank, or one at 10,
// keeps its speed. Every such hit bursts the snowball.
TEST_F(SmallHazardsTest, SnowballSlowsTheTankAndGivesTheSpeedBack)
{
    struct Case
    {
        float MaxSpeed, Speed;
        bool Slows;
    };
    for (const Case c : {Case{20, 5, true}, Case{20, 0, false}, Case{20, -3, false}, Case{10, 5, false}})
    {
        SCOPED_TRACE(testing::Message() << c.MaxSpeed << " " << c.Speed);
        TankController* tank = LoadControlledTank(c.MaxSpeed, c.Speed);
        ProjSnowball* ball = LoadSnowball();
        ball->OnCollisionEnter(FindGameObject("TankPlayer")->GetCollision3D());
        const float slowed = c.Slows ? c.MaxSpeed - 0.25f : c.MaxSpeed;
        EXPECT_FLOAT_EQ(tank->MaxSpeed, slowed);
        EXPECT_FLOAT_EQ(tank->InvMaxSpeed, 1.0f / slowed);
        Step();
        EXPECT_EQ(CountLive("ExplosionRound5"), 1);
        EXPECT_EQ(CountLive("Snowball"), c.Slows ? 1 : 0);
        Step(94); // 1.5 s after the hit, less a frame
        EXPECT_FLOAT_EQ(tank->MaxSpeed, slowed);
        Step(2);
        EXPECT_FLOAT_EQ(tank->MaxSpeed, c.MaxSpeed);
        EXPECT_FLOAT_EQ(tank->InvMaxSpeed, 1.0f / c.MaxSpeed);
        EXPECT_EQ(CountLive("Snowball"), 0);
        FindGameObject("TankPlayer")->Destroy();
        for (GameObject* blast : Named("ExplosionRound5"))
            blast->Destroy();
        Step();
    }
}

// It bursts on the ground, walls, the tank and enemy bodies only; once its flight is over it
// stands still without a Renderer and still bursts on touch.
TEST_F(SmallHazardsTest, SnowballBurstsOnItsLayersAndOutlivesItsFlight)
{
    for (int layer = 0; layer < 16; ++layer)
    {
        SCOPED_TRACE(layer);
        ProjSnowball* ball = LoadSnowball();
        ball->OnCollisionEnter(ColliderOnLayer("Other", layer));
        Step();
        const bool bursts = layer == 0 || layer == 3 || layer == 7 || layer == 12;
        EXPECT_EQ(CountLive("Snowball"), bursts ? 0 : 1);
        for (const char* name : {"Snowball", "Other", "ExplosionRound5"})
            for (GameObject* object : Named(name))
                object->Destroy();
        Step();
    }
    ProjSnowball* ball = LoadSnowball("    ProjVelocity = 64\n    LifeTime = 0.25\n");
    Step(30);
    EXPECT_NEAR(TransformOf("Snowball")->Position.z, 16.0f, 1e-3f) << "0.25 s of flight at 64, then still";
    EXPECT_EQ(FindGameObject("Snowball")->GetRenderer(), nullptr);
    ball->OnCollisionEnter(ColliderOnLayer("Floor", 7));
    Step();
    EXPECT_EQ(CountLive("Snowball"), 0);
}

} // namespace
