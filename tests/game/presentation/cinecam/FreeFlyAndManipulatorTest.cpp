#include "game/presentation/cinecam/CamManipulator.h"
#include "game/presentation/cinecam/FirstPersonFreeFly.h"

#include "engine/core/objects/GameObject.h"
#include "engine/graphics/camera/Camera.h"
#include "tests/support/EnemyFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

constexpr int KeyW = 0x11, KeyA = 0x1E, KeyD = 0x20, KeyQ = 0x10, KeyR = 0x13;

class FreeFlyTest : public qwtest::EnemyFixture
{
protected:
    void Hold(int key, int frames)
    {
        SetKey(key, true);
        Step(frames);
        SetKey(key, false);
    }
};

TEST_F(FreeFlyTest, KeysMoveAlongTheOwnAxesTheMouseTurnsAndRHoldsLevel)
{
    const std::string marker = WriteMarkerPrefab("FlyMarker");
    LoadReadable("object Flyer\n  component FirstPersonFreeFly\n    SpawnObj = " + marker + "\n    SpawnDist = 5\n");
    Step();
    Transform* flyer = TransformOf("Flyer");
    struct Move
    {
        int Key;
        Vec3 Change; // over ten frames of 0.02 s at 30 units a second
    };
    const Move moves[] = {{KeyW, {0, 0, 6}}, {KeyA, {-6, 0, 0}}, {KeyD, {6, 0, 0}}, {KeyQ, {0, 6, 0}}};
    for (const Move& m : moves)
    {
        const Vec3 before = flyer->Position;
        Hold(m.Key, 10);
        EXPECT_LT(Vec3Length(flyer->Position - before - m.Change), 1e-3f) << "key " << m.Key;
    }
    // A and D together cancel.
    SetKey(KeyA, true);
    SetKey(KeyD, true);
    const Vec3 still = flyer->Position;
    Step(5);
    SetKey(KeyA, false);
    SetKey(KeyD, false);
    EXPECT_LT(Vec3Length(flyer->Position - still), 1e-4f);

    // A quarter turn to the right, then W goes along the new forward.
    SetMouseMotion(157, 0);
    Step();
    EXPECT_NEAR(Find<FirstPersonFreeFly>("Flyer")->Yaw, 1.57f, 1e-4f);
    Step();
    const Vec3 beforeTurned = flyer->Position;
    Hold(KeyW, 10);
    const Vec3 moved = flyer->Position - beforeTurned;
    EXPECT_NEAR(moved.x, 6.0f, 0.01f);
    EXPECT_NEAR(moved.z, 0.0f, 0.01f);

    // Pitch stops at straight down, however far the mouse goes.
    SetMouseMotion(0, 100000);
    Step();
    EXPECT_NEAR(Find<FirstPersonFreeFly>("Flyer")->Pitch, 1.5707964f, 1e-6f);
    SetMouseMotion(0, -157);
    Step();

    // R levels while down; the facing comes back on release.
    SetKey(KeyR, true);
    Step(2);
    EXPECT_NEAR(flyer->GetEulerDegrees().y, 0.0f, 1e-3f);
    SetKey(KeyR, false);
    Step();
    EXPECT_GT(std::fabs(flyer->GetEulerDegrees().y), 80.0f);

    // A left click places the prefab ahead.
    const Vec3 here = flyer->GetWorldPosition(), ahead = flyer->GetWorldForward();
    SetButton(0, true);
    Step();
    SetButton(0, false);
    Step();
    ASSERT_EQ(CountLive("FlyMarker"), 1);
    EXPECT_LT(Vec3Length(TransformOf("FlyMarker")->GetWorldPosition() - (here + ahead * 5.0f)), 0.05f);
}

TEST_F(FreeFlyTest, ManipulatorZoomsToTheWidestViewAndGoesAfterItsTime)
{
    LoadReadable(R"(object Zoomer
  component Camera
    FieldOfVision = 60
  component CamManipulator
    FOVChangeSpd = 30
    RtnYEulSpd = 10
    PsnZSpd = 2
object Once
  component CamManipulator
    PsnXSpd = 50
    KillTime = -1
object Timed
  component CamManipulator
    PsnYSpd = 1
    KillTime = 0.5
)");
    Step();
    const Camera* camera = FindGameObject("Zoomer")->GetCamera();
    // The start frame already ran one update.
    EXPECT_NEAR(camera->FieldOfVision, 60.6f * 0.017453292f, 1e-4f);
    Step(190); // 3.82 s in all
    EXPECT_LT(camera->FieldOfVision, Camera::MaxFieldOfView);
    EXPECT_NEAR(camera->FieldOfVision, (60.0f + 30.0f * 3.82f) * 0.017453292f, 2e-3f);
    Step(10); // past 3.94 s
    EXPECT_EQ(camera->FieldOfVision, Camera::MaxFieldOfView);
    Step(20);
    EXPECT_EQ(camera->FieldOfVision, Camera::MaxFieldOfView) << "it stays at the limit";
    // 4.42 s turning at 10 degrees a second while moving 2 a second along its own forward: an arc
    // of 8.84 units through 44.2 degrees, whose chord is the distance from the start.
    Transform* zoomer = TransformOf("Zoomer");
    EXPECT_NEAR(zoomer->GetEulerDegrees().y, 44.2f, 0.05f);
    const float half = 22.1f * 0.017453292f;
    EXPECT_NEAR(Vec3Length(zoomer->Position), 8.84f * std::sin(half) / half, 0.02f);
    EXPECT_NE(Find<CamManipulator>("Zoomer"), nullptr);

    EXPECT_EQ(Find<CamManipulator>("Once"), nullptr) << "a negative time goes after one step";
    EXPECT_NEAR(TransformOf("Once")->Position.x, 1.0f, 1e-4f);
    EXPECT_EQ(Find<CamManipulator>("Timed"), nullptr);
    EXPECT_NEAR(TransformOf("Timed")->Position.y, 0.52f, 0.021f) << "gone after half a second";
}

} // namespace
