#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/player/weapons/ShieldAnimation.h"
#include "game/player/tank/TankCameraIso.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using TankCameraIsoTest = qwtest::ScenarioHarness;

// The rig closes 4 x dt of the gap each frame while the squared gap is above 2, then snaps onto
// the tank exactly; its rotation is never touched, and a parent's space is respected.
TEST_F(TankCameraIsoTest, RigEasesTowardTheTankThenSnaps)
{
    LoadReadable("object TankPlayer\n  position 2 0 1\n"
                 "object Holder\n  position 0 0 10\n"
                 "  object Rig\n    position 20 0 0\n    rotation 0.9238795 0 0.3826834 0\n"
                 "    component TankCameraIso\n");
    Step();
    const Transform* rig = FindGameObject("Rig")->GetTransform();
    const Quaternion rotation = rig->Rotation;
    const Vec3 tank{2, 0, 1};
    Vec3 at = rig->GetWorldPosition();
    int frames = 0;
    while (DistanceSquared(at, tank) > 2.0f && frames < 200)
    {
        Step();
        const Vec3 want = at + (tank - at) * (FrameTimer::DeltaTime * 4.0f);
        at = rig->GetWorldPosition();
        EXPECT_NEAR(at.x, want.x, 1e-3f);
        EXPECT_NEAR(at.z, want.z, 1e-3f);
        ++frames;
    }
    EXPECT_GT(frames, 20);
    Step(2);
    EXPECT_NEAR(DistanceSquared(rig->GetWorldPosition(), tank), 0.0f, 1e-8f) << "snapped";
    EXPECT_EQ(rig->Rotation, rotation);
}

TEST_F(TankCameraIsoTest, WithoutATankTheRigStays)
{
    LoadReadable("object Rig\n  position 5 6 7\n  component TankCameraIso\n");
    Step(3);
    EXPECT_EQ(FindGameObject("Rig")->GetTransform()->Position, (Vec3{5, 6, 7}));
}

class ShieldAnimationTest : public qwtest::ScenarioHarness
{
protected:
    void LoadShield()
    {
        LoadReadable("object InvulShieldAnim\n"
                     "  component Renderer\n"
                     "    Color = 0.3 0.8 1 0.6\n"
                     "  component ShieldAnimation\n"
                     "    PlayTime = 1\n"
                     "    MinAlpha = 0.1\n"
                     "    FlickerSpeed = 2\n"
                     "    ScrollSpeed = 0.3 -0.2\n");
        Step();
        Shield = Find<ShieldAnimation>("InvulShieldAnim");
        Render = FindGameObject("InvulShieldAnim")->GetRenderer();
    }
    ShieldAnimation* Shield = nullptr;
    Renderer* Render = nullptr;
};

// Hidden from the start; Play shows it, the alpha flickers between MinAlpha and the renderer's
// own alpha by the remaining time, the texture scrolls and wraps into [0, 1), and after PlayTime
// it hides; a Play while playing restarts the time; Stop hides at once with alpha 0.
TEST_F(ShieldAnimationTest, PlayFlickersScrollsAndHidesAfterPlayTime)
{
    LoadShield();
    EXPECT_FALSE(Render->Active);
    EXPECT_FLOAT_EQ(Shield->TopAlpha, 0.6f);
    Shield->Play();
    EXPECT_TRUE(Render->Active);
    Step();
    const float dt = FrameTimer::DeltaTime;
    EXPECT_NEAR(Render->RenderData.Colour.a, (std::sin(1.0f * 2.0f) * 0.5f + 0.5f) * 0.5f + 0.1f, 1e-5f);
    EXPECT_NEAR(Render->RenderData.UV1.x, 1.0f - 0.3f * dt, 1e-5f) << "wrapped below 0 to just under 1";
    EXPECT_NEAR(Render->RenderData.UV1.y, 0.2f * dt, 1e-5f);
    for (int i = 0; i < 40; ++i)
    {
        Step();
        EXPECT_GE(Render->RenderData.Colour.a, 0.1f - 1e-5f);
        EXPECT_LE(Render->RenderData.Colour.a, 0.6f + 1e-5f);
        EXPECT_GE(Render->RenderData.UV1.x, 0.0f);
        EXPECT_LT(Render->RenderData.UV1.x, 1.0f);
    }
    Shield->Play(); // restarts the full second
    Step(49);
    EXPECT_TRUE(Render->Active);
    Step(2);
    EXPECT_FALSE(Render->Active);
    EXPECT_EQ(Shield->Playing, 0);

    Shield->Play();
    Step();
    Shield->Stop();
    EXPECT_FALSE(Render->Active);
    EXPECT_EQ(Render->RenderData.Colour.a, 0.0f);
    Step();
    EXPECT_EQ(Render->RenderData.Colour.a, 0.0f) << "stopped: no more flicker";
}

} // namespace
