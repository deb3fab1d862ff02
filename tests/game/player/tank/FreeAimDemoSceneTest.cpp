#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/player/tank/TankCamera.h"
#include "game/player/tank/TankController.h"
#include "game/player/tank/TankDestruction.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class FreeAimDemoScene : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\player_freeaim_demo.scn";
        ScenarioHarness::SetUp();
        for (int i = 0; i < 1000; ++i)
            QueueDraws({16383});
    }
};

// What the free-aim tank and its rig look for is where they look for it: the controller finds
// every part and sound, the rig is a sibling of the tank with the yaw on the rig, the pitch on
// "TankCamY" and no turn on the camera itself, and the wall behind the start pulls the camera in.
TEST_F(FreeAimDemoScene, TheTankAndItsRigFindTheirParts)
{
    Step(2);
    const TankController* tank = Find<TankController>("TankPlayer");
    ASSERT_NE(tank, nullptr);
    for (const CompHandle<Transform>& probe : tank->Probes)
        EXPECT_TRUE(probe.IsValid());
    for (const GameObjectHandle* part :
         {&tank->CameraObject, &tank->TurretObject, &tank->GunObject, &tank->HullObject, &tank->HullPivotObject})
        EXPECT_TRUE(part->IsValid());
    EXPECT_TRUE(tank->MuzzlePoint.IsValid());
    EXPECT_TRUE(tank->Shake.IsValid());
    EXPECT_TRUE(tank->Destruction.IsValid());
    EXPECT_TRUE(tank->GatlingAudio.IsValid() && tank->DamageAudio.IsValid() && tank->MovingAudio.IsValid());
    EXPECT_LT(tank->Decceleration, tank->MaxSpeed) << "otherwise the camera-relative scheme only creeps";
    EXPECT_GE(tank->TankMaxHealth, 999) << "so that a pick-up can heal";

    const TankCamera* rig = Find<TankCamera>("TankCamRig");
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->Tank.IsValid());
    EXPECT_TRUE(rig->CameraLens.IsValid());
    EXPECT_TRUE(rig->PitchPivot.IsValid() && rig->TurretView.IsValid());
    EXPECT_EQ(rig->DesiredDistance, 10.0f);
    EXPECT_GT(rig->PullIn, 0.5f) << "the wall behind the start";
    const Transform* rigTransform = FindGameObject("TankCamRig")->GetTransform();
    EXPECT_EQ(rigTransform->Parent, FindGameObject("TankPlayer")->GetTransform()->Parent);
    const Quaternion camera = FindGameObject("PlayerTankCam")->GetTransform()->Rotation;
    EXPECT_EQ(camera, Quaternion());
    const Quaternion pitch = FindGameObject("TankCamY")->GetTransform()->Rotation;
    EXPECT_NEAR(pitch.y, 0.0f, 1e-6f);
    EXPECT_NEAR(pitch.z, 0.0f, 1e-6f);
}

} // namespace
