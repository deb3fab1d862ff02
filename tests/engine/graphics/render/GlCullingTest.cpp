// Frustum culling on the OpenGL back end: a lit, shadowed scene with boxes inside, straddling and
// outside the view (one of them, beside the view, throwing its shadow into it) is drawn with the
// culling and without it, and the two read-backs are the same picture. Needs a display (the test
// run uses Xvfb) and skips without one; the read-backs are saved under TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/GlBoxScene.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

class GlCulling : public qwtest::GlBoxScene
{
protected:
    GlCulling() : GlBoxScene("Culling") {}
};

} // namespace

TEST_F(GlCulling, TheSamePictureWithAndWithoutCulling)
{
    CameraAt({0, 6, -14}, 20);
    // Low from the right, so a pillar right of the view throws its shadow across the ground.
    ShadowSun(35, -70);
    const uint32_t both = ShadowCastBits | ShadowReceiveBits;
    Box({0, 0, 0}, {60, 1, 60}, Color(0.8f, 0.8f, 0.75f, 1), ShadowReceiveBits, "Plane");
    Box({0, 1, 0}, {2, 2, 2}, Color(0.9f, 0.2f, 0.2f, 1), both);          // inside
    Box({-15, 1.5f, 2}, {3, 3, 3}, Color(0.2f, 0.8f, 0.2f, 1), both);     // straddling the left edge
    GameObject* pillar = Box({24, 6, 2}, {1.5f, 12, 1.5f}, Color(0.2f, 0.3f, 0.9f, 1), both); // casting in
    Box({0, 1, -30}, {2, 2, 2}, Color(0.9f, 0.9f, 0.2f, 1), both);        // behind the camera
    Box({0, 1, 600}, {2, 2, 2}, Color(0.9f, 0.2f, 0.9f, 1), ShadowCastBits); // past the shadow box

    DrawStillFrames(false);
    const platform::Image every = qwtest::ReadBackAndSave("culling_off");
    DrawStillFrames(true);
    const platform::Image culled = qwtest::ReadBackAndSave("culling_on");
    ASSERT_FALSE(every.Rgba.empty());
    EXPECT_EQ(qwtest::DifferingBytes(every, culled), 0u);

    // The scene does test the culling: the pillar is outside the view but inside the shadow box,
    // the box behind the camera outside the view.
    const Matrix4& world = pillar->GetTransform()->GetWorldMatrix();
    const MeshEntry* cube = Graphics::FindMeshEntry(pillar->GetRenderer()->Mesh);
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(Graphics::ViewCull.Outside(world, cube->Centre, cube->HalfExtents));
    EXPECT_FALSE(Graphics::ShadowCull.Outside(world, cube->Centre, cube->HalfExtents));
}
