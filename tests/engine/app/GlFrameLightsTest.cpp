// The engine's frame lights a scene with the lights of that same frame: the first frame that
// sees a new sun (and its shadow camera) draws the picture every later frame draws, rather than
// the previous frame's lighting. Needs a display (the test run uses Xvfb) and skips without one;
// the read-backs are saved under TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/GlBoxScene.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

class GlFrameLights : public qwtest::GlBoxScene
{
protected:
    GlFrameLights() : GlBoxScene("FrameLights") {}
};

} // namespace

TEST_F(GlFrameLights, TheFirstFrameOfANewSunIsLitAndShadowedAsTheNext)
{
    CameraAt({0, 6, -14}, 20);
    Box({0, 0, 0}, {60, 1, 60}, Color(0.8f, 0.8f, 0.75f, 1), ShadowReceiveBits, "Plane");
    Box({0, 1, 0}, {2, 2, 2}, Color(0.9f, 0.2f, 0.2f, 1), ShadowCastBits | ShadowReceiveBits, "Box");
    ASSERT_TRUE(Window.Frame(1.0 / 60.0));
    const platform::Image unlit = qwtest::ReadBackAndSave("frame_lights_none");

    ShadowSun(50, -30);
    ASSERT_TRUE(Window.Frame(1.0 / 60.0));
    const platform::Image first = qwtest::ReadBackAndSave("frame_lights_first");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Window.Frame(1.0 / 60.0));
    const platform::Image later = qwtest::ReadBackAndSave("frame_lights_later");

    ASSERT_FALSE(first.Rgba.empty());
    EXPECT_EQ(qwtest::DifferingBytes(first, later), 0u)
        << "the first frame with the sun differs from the frames after it";
    // The sun does change the picture, so the comparison above says something.
    EXPECT_GT(qwtest::DifferingBytes(first, unlit), first.Rgba.size() / 10);
}
