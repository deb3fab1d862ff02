#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/graphics/render/Renderer.h"
#include "game/presentation/scenery/GroundScroller.h"
#include "game/presentation/scenery/ObjectBoxRepeater.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using SceneryTest = qwtest::ScenarioHarness;

// The plane stands under the eye and its texture offset keeps the pattern fixed in the world;
// small scales are floored with their sign, the default too.
TEST_F(SceneryTest, GroundScrollerFollowsTheEye)
{
    LoadReadable("object Ground\n  component Renderer\n    Active = 1\n  component GroundScroller\n    GroundY = -1\n"
                 "    WorldToUV = 10 10\nobject Default\n  component Renderer\n    Active = 1\n"
                 "  component GroundScroller\nobject Small\n  component GroundScroller\n    WorldToUV = 0 0.005\n");
    Step();
    EXPECT_FLOAT_EQ(Find<GroundScroller>("Small")->WorldToUV.x, -0.01f);
    EXPECT_FLOAT_EQ(Find<GroundScroller>("Small")->WorldToUV.y, 0.01f);
    EXPECT_FLOAT_EQ(Find<GroundScroller>("Default")->WorldToUV.x, -0.01f);
    engine->Cameras.View.Eye = {25, 7, -3};
    Step();
    const Transform* ground = TransformOf("Ground");
    EXPECT_FLOAT_EQ(ground->Position.x, 25.0f);
    EXPECT_FLOAT_EQ(ground->Position.y, -1.0f);
    EXPECT_FLOAT_EQ(ground->Position.z, -3.0f);
    const Vec2 uv = FindGameObject("Ground")->GetRenderer()->GetUV1();
    EXPECT_NEAR(uv.x, 0.5f, 1e-5f);
    EXPECT_NEAR(uv.y, 0.7f, 1e-5f);
    const Vec2 d = FindGameObject("Default")->GetRenderer()->GetUV1();
    EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
}

// Children leave the repeater as roots and wrap by one box size per axis a frame; the scroll
// repeater pulls a child back to sqrt(d^2 - T^2).
TEST_F(SceneryTest, RepeatersWrapAndPullBack)
{
    LoadReadable("object Box\n  position 500 0 0\n  component ObjectBoxRepeater\n  object Far\n    position 0 0 151\n"
                 "  object Left\n    position -76 0 10\n  object Inside\n    position 10 10 10\n"
                 "  object VeryFar\n    position 0 0 400\n"
                 "object Scroll\n  position 0 5 0\n  component ObjectScrollRepeat\n  object Out\n    position 0 0 31\n"
                 "  object Edge\n    position 0 30 0\n");
    engine->Cameras.View.Eye = {0, 0, 0};
    engine->Cameras.View.Forward = {0, 0, 1};
    Step();
    EXPECT_EQ(TransformOf("Far")->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(TransformOf("Far")->Position.z, 1.0f);
    EXPECT_FLOAT_EQ(TransformOf("Left")->Position.x, 74.0f);
    EXPECT_FLOAT_EQ(TransformOf("Inside")->Position.x, 10.0f);
    EXPECT_FLOAT_EQ(TransformOf("VeryFar")->Position.z, 250.0f) << "one box size a frame";
    Step();
    EXPECT_FLOAT_EQ(TransformOf("VeryFar")->Position.z, 100.0f);
    EXPECT_NEAR(TransformOf("Out")->Position.z, std::sqrt(61.0f), 1e-5f);
    EXPECT_FLOAT_EQ(TransformOf("Edge")->Position.y, 30.0f);
    EXPECT_EQ(TransformOf("Out")->GetParent(), TransformOf("Scroll"));
}

} // namespace
