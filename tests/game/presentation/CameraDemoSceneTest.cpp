#include "engine/core/objects/GameObject.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/LockOntoTarget.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

class CameraDemoScene : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\s7_camera.scn";
        StepSeconds = 0.025;
        ScenarioHarness::SetUp();
    }

    // The angle between the turret's forward axis and the direction to the drone, 1 up.
    float AimError()
    {
        const Transform* own = FindGameObject("Turret")->GetTransform();
        const Vec3 aim = FindGameObject("Drone")->GetTransform()->GetWorldPosition() + Vec3(0, 1, 0);
        const Vec3 to = Vec3Normalize(aim - own->GetWorldPosition());
        const Vec3 forward = own->GetWorldForward();
        return std::atan2(Vec3Length(Vec3Cross(forward, to)), Vec3Dot(forward, to));
    }
};

// The demo scene: the cue's end shakes the camera for a second, which then stands exactly where
// it stood; the turret, pointed at the circling drone by its owner (here the test), catches it
// and keeps it in its sights.
TEST_F(CameraDemoScene, TheCameraShakesOnTheCueAndTheTurretFollowsTheDrone)
{
    ASSERT_EQ(LoadPrinted, "Loaded Primitives.obj into memory.\n");
    const Vec3 rest{0.0f, 6.0f, -25.0f};
    CameraShake* shake = Find<CameraShake>("DemoCam");
    LockOntoTarget* lock = Find<LockOntoTarget>("Turret");
    ASSERT_NE(shake, nullptr);
    ASSERT_NE(lock, nullptr);
    Step();
    EXPECT_TRUE(lock->TurnObjAudio.IsValid()) << "the turret head's Audio";
    lock->SetTarget(FindGameObjectHandle("Drone"));

    const Transform* cam = FindGameObject("DemoCam")->GetTransform();
    int shakingFrames = 0;
    int lockedFrames = 0;
    float worstTrackedError = 0.0f;
    for (int frame = 2; frame <= 240; ++frame)
    {
        QueueDraws({(frame * 7919) % 32768});
        Step();
        if (shake->IsShaking())
        {
            ++shakingFrames;
            EXPECT_EQ(cam->Position.z, rest.z);
            EXPECT_LE(std::hypot(cam->Position.x - rest.x, cam->Position.y - rest.y), 1.0f);
        }
        else
            EXPECT_EQ(cam->Position, rest) << "frame " << frame;
        if (frame > 120)
        {
            lockedFrames += lock->IsLockedOn;
            worstTrackedError = std::fmax(worstTrackedError, AimError());
        }
    }
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "QuakeNow"));
    EXPECT_NEAR(shakingFrames, 40, 1) << "a second of 0.025 s frames";
    EXPECT_EQ(lockedFrames, 120) << "once caught, the drone never gets away";
    EXPECT_LT(worstTrackedError, 0.01f);
}

} // namespace
