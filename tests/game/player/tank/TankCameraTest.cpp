#include "game/player/tank/TankCamera.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/graphics/camera/Camera.h"
#include "game/player/tank/TankController.h"
#include "tests/game/player/tank/FreeAimFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

class TankCameraTest : public qwtest::FreeAimFixture
{
protected:
    float FovDegrees() const { return Degrees(FindGameObject("PlayerTankCam")->GetCamera()->FieldOfVision); }
    float PivotPitch() const { return QuaternionToEuler(TransformOf("TankCamY")->Rotation).x; }
};

// The field of view runs from MinFOV at standstill to MaxFOV at the tank's top speed and on past
// both, within 1.8 and 178.2 degrees; a top speed of 0 gives MinFOV. With the tank gone the view
// keeps its last field.
TEST_F(TankCameraTest, FieldOfViewFollowsTheTanksSpeed)
{
    // The controller stays off, so the speeds set here stand.
    LoadTank("    Active = 0\n    MaxSpeed = 30\n", "    MinFOV = 40\n    MaxFOV = 80\n");
    struct Case
    {
        float Speed, MaxSpeed, Degrees;
    } cases[] = {{0, 30, 40},     {15, 30, 60},      {30, 30, 80}, {-15, 30, 20},
                 {-30, 30, 1.8f}, {300, 30, 178.2f}, {10, 0, 40},  {-10, 0, 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Speed);
        Tank->SetMaxSpeed(c.MaxSpeed);
        Tank->SetSpeed(c.Speed);
        Step();
        EXPECT_NEAR(FovDegrees(), c.Degrees, 1e-3f);
    }
    Tank->SetMaxSpeed(30.0f);
    Tank->SetSpeed(30.0f);
    Step();
    FindGameObject("TankPlayer")->Destroy();
    Step(3);
    EXPECT_NEAR(FovDegrees(), 80.0f, 1e-3f);
}

TEST_F(TankCameraTest, EqualLimitsKeepTheFieldOfView)
{
    LoadTank("    Active = 0\n");
    for (float speed : {0.0f, 30.0f, -30.0f})
    {
        Tank->SetSpeed(speed);
        Step();
        EXPECT_NEAR(FovDegrees(), 59.994f, 1e-3f) << speed;
    }
}

// Sideways mouse motion yaws the rig without limit; up and down motion pitches "TankCamY" while
// the result stays within the limits, and a step that would leave them is dropped whole.
TEST_F(TankCameraTest, MouseTurnsTheRigAndPitchesWithinTheLimits)
{
    LoadTank();
    const Transform* rig = TransformOf("TankCamRig");
    float yaw = YawOf(rig->GetWorldForward());
    for (int i = 0; i < 20; ++i)
    {
        StepWithMotion(1, 20, 0); // 0.4 rad a frame
        const float now = YawOf(rig->GetWorldForward());
        EXPECT_NEAR(std::remainder(now - yaw, 6.2831853f), 0.4f, 1e-3f) << i;
        yaw = now;
    }
    // 0.3 rad a frame: up to 1.5 (1.8 would pass the upper limit), down to -0.9 (-1.2 would pass
    // the lower).
    StepWithMotion(10, 0, 15);
    EXPECT_NEAR(PivotPitch(), 1.5f, 1e-4f);
    StepWithMotion(12, 0, -15);
    EXPECT_NEAR(PivotPitch(), -0.9f, 1e-4f);
    StepWithMotion(1, 0, 5); // 0.1 still fits
    EXPECT_NEAR(PivotPitch(), -0.8f, 1e-4f);
}

// The rig rides on "TurretView" wherever the tank goes.
TEST_F(TankCameraTest, RigRidesOnTheTurretsViewPoint)
{
    LoadTank();
    Transform* tank = TransformOf("TankPlayer");
    tank->SetWorldPosition({20, 0, 5});
    Step(2);
    const Vec3 rig = TransformOf("TankCamRig")->GetWorldPosition();
    const Vec3 view = TransformOf("TurretView")->GetWorldPosition();
    EXPECT_LT(Vec3Length(rig - view), 1e-4f);
    EXPECT_NEAR(view.x, 20.0f, 1e-4f);
}

// A wall (layer 0) behind the rig nearer than the camera pulls the camera in to the wall's face;
// once the wall goes the camera is back at its full distance in one frame.
TEST_F(TankCameraTest, WallBehindTheRigPullsTheCameraIn)
{
    LoadTank("", "",
             "object Wall\n"
             "  position 0 3 40\n"
             "  component Collision3D\n"
             "    Type = 2\n"
             "    Dimensions = 5 5 0.5\n"
             "    MaskLayer = 0\n");
    const Transform* camera = TransformOf("PlayerTankCam");
    EXPECT_NEAR(camera->Position.z, -10.0f, 1e-4f) << "the wall is beyond the camera";
    Transform* wall = TransformOf("Wall");
    wall->SetWorldPosition({0, 3, 6}); // its face 5.5 behind the rig
    Step(3);
    EXPECT_NEAR(camera->Position.z, -5.5f, 1e-3f);
    EXPECT_NEAR(Find<TankCamera>("TankCamRig")->PullIn, 4.5f, 1e-3f);
    wall->SetWorldPosition({0, 3, 8}); // 7.5
    Step(3);
    EXPECT_NEAR(camera->Position.z, -7.5f, 1e-3f);
    wall->SetWorldPosition({0, 3, 80});
    float last = camera->Position.z;
    for (int i = 0; i < 3; ++i)
    {
        Step();
        const float z = camera->Position.z;
        EXPECT_TRUE(std::fabs(z - last) < 1e-4f || std::fabs(z + 10.0f) < 1e-4f) << "no steps in between";
        last = z;
    }
    EXPECT_NEAR(camera->Position.z, -10.0f, 1e-4f);
    EXPECT_EQ(Find<TankCamera>("TankCamRig")->PullIn, 0.0f);
}

// Without its camera or tank the rig still follows the mouse and the view point, and nothing
// else happens.
TEST_F(TankCameraTest, MissingPartsAreSkipped)
{
    LoadReadable("object TankCamRig\n  component TankCamera\n  object TankCamY\n");
    Step();
    const TankCamera* rig = Find<TankCamera>("TankCamRig");
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->Tank.IsEmpty());
    EXPECT_TRUE(rig->CameraLens.IsEmpty());
    EXPECT_EQ(rig->DesiredDistance, 10.0f);
    StepWithMotion(5, 10, 10);
    EXPECT_NEAR(PivotPitch(), 1.0f, 1e-4f);
}

} // namespace
