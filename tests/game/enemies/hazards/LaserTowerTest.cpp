#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/hazards/LaserTowerMain.h"
#include "tests/support/EnemyFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

class LaserTowerTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = 1.0 / 64.0;
        EnemyFixture::SetUp();
    }

    void LoadTower(const std::string& fields = "", bool looping = false)
    {
        LoadReadable("object Tower\n  component LaserTowerMain\n" + fields +
                     "  object lasertower\n    component Animation3D\n      InstanceId = 0\n      Looping = " +
                     (looping ? "1" : "0") +
                     "\n      Playing = 1\n"
                     "  object laserbeam\n    object laserbeams\n      component Renderer\n"
                     "      component Collision3D\n        Type = 2\n        MaskLayer = 5\n");
        Step();
        Tower = Find<LaserTowerMain>("Tower");
        ASSERT_NE(Tower, nullptr);
    }

    Animation3D* Rise() { return FindGameObject("lasertower")->GetAnimation3D(); }
    bool BeamShows() { return FindGameObject("laserbeams")->GetRenderer()->Active != 0; }
    bool BeamHurts() { return FindGameObject("laserbeams")->GetCollision3D()->Active != 0; }
    // The turn of a transform about one of its own axes, in degrees.
    float TurnAbout(const char* name, int axis)
    {
        const Quaternion q = TransformOf(name)->Rotation;
        const float part = axis == 1 ? q.y : q.z;
        return 2.0f * std::atan2(part, q.w) * 57.2957795f;
    }

    LaserTowerMain* Tower = nullptr;
};

// Init leaves the tower waiting with the rise stopped and the beam off; Waiting ignores a rise
// that plays for another reason; Start waits for the rise to stop, then spins with the beam on
// (the tower about its z, the beam about its y); Stop turns the beam off and keeps the angle.
TEST_F(LaserTowerTest, WaitsRisesSpinsAndStops)
{
    LoadTower();
    EXPECT_EQ(Tower->State, LaserTowerState::Waiting);
    EXPECT_FALSE(Rise()->IsPlaying());
    EXPECT_FALSE(BeamShows());
    EXPECT_FALSE(BeamHurts());

    Rise()->SetPlaying(true);
    Step(2);
    EXPECT_EQ(Tower->State, LaserTowerState::Waiting);
    Rise()->SetPlaying(false);

    Tower->Start();
    Tower->Start();
    EXPECT_EQ(Tower->State, LaserTowerState::Rising);
    EXPECT_TRUE(Rise()->IsPlaying());
    Step(3);
    EXPECT_EQ(Tower->State, LaserTowerState::Rising) << "started twice, it still waits for the rise";
    EXPECT_FALSE(BeamShows());

    Rise()->SetPlaying(false);
    Step();
    EXPECT_EQ(Tower->State, LaserTowerState::Spinning);
    EXPECT_TRUE(BeamShows());
    EXPECT_TRUE(BeamHurts());
    Step(32); // 0.5 s at 90 degrees per second
    EXPECT_NEAR(TurnAbout("lasertower", 2), 45.0f, 0.01f);
    EXPECT_NEAR(TurnAbout("laserbeams", 1), 45.0f, 0.01f);

    Tower->Stop();
    Step(2);
    EXPECT_EQ(Tower->State, LaserTowerState::Stopped);
    EXPECT_FALSE(BeamShows());
    EXPECT_FALSE(BeamHurts());
    EXPECT_NEAR(TurnAbout("lasertower", 2), 45.0f, 0.01f) << "the tower keeps its angle";
}

// Stop during the rise leaves the rise playing and the beam off, even once the rise ends.
TEST_F(LaserTowerTest, StopDuringTheRiseKeepsTheBeamOff)
{
    LoadTower();
    Tower->Start();
    Step();
    Tower->Stop();
    EXPECT_TRUE(Rise()->IsPlaying());
    Rise()->SetPlaying(false);
    Step(2);
    EXPECT_FALSE(BeamShows());
    EXPECT_EQ(Tower->State, LaserTowerState::Stopped);
}

// The turning speed decides the direction and the amount; 0 keeps the beam on and still. A
// looping rise never ends, so that tower never spins.
TEST_F(LaserTowerTest, RotateSpeedAndLoopingRise)
{
    struct Case
    {
        const char* Speed;
        bool Looping;
        float Expected; // degrees after one second of spinning
        bool Spins;
    };
    for (const Case c : {Case{"0", false, 0.0f, true}, Case{"-90", false, -90.0f, true},
                         Case{"90", true, 0.0f, false}})
    {
        SCOPED_TRACE(c.Speed);
        LoadTower(std::string("    RotateSpeed = ") + c.Speed + "\n", c.Looping);
        Tower->Start();
        Step();
        if (!c.Looping)
            Rise()->SetPlaying(false);
        Step(65); // the first turns in the frame after the rise ended, then 64 frames
        EXPECT_EQ(Tower->State == LaserTowerState::Spinning, c.Spins);
        EXPECT_EQ(BeamShows(), c.Spins);
        EXPECT_NEAR(TurnAbout("lasertower", 2), c.Expected, 0.01f);
        EXPECT_NEAR(TurnAbout("laserbeams", 1), c.Expected, 0.01f);
        FindGameObject("Tower")->Destroy();
        Step();
    }
}

} // namespace
