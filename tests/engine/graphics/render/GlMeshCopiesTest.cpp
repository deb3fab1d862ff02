// Small meshes drawn as copies of themselves on a software rasteriser: a lit, shadowed field of
// boxes of many colours, sizes and turns (more than a batch holds) and three textured boxes
// is drawn with the copies and then as instanced draws of the first copy, and the two read-backs
// are the same picture. Needs a display (the test run uses Xvfb) and skips without one, or on a
// device that draws instances without copies; the read-backs are saved under TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Graphics.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/GlBoxScene.h"

#include <gtest/gtest.h>

namespace
{

class GlMeshCopies : public qwtest::GlBoxScene
{
protected:
    GlMeshCopies() : GlBoxScene("Mesh copies") {}
};

} // namespace

TEST_F(GlMeshCopies, TheSamePictureAsInstancedDraws)
{
    if (!Graphics::Device.Gpu()->PrefersMeshCopies())
        GTEST_SKIP() << "the device draws instances without copies";
    CameraAt({0, 14, -26}, 30);
    ShadowSun(45, -40);
    const uint32_t both = ShadowCastBits | ShadowReceiveBits;
    Box({0, 0, 0}, {80, 1, 80}, Color(0.8f, 0.8f, 0.75f, 1), ShadowReceiveBits, "Plane");
    // 513 boxes, more than a batch holds and than the box's 287 copies, each its own colour, size
    // and turn.
    GameObject* first = nullptr;
    for (int i = 0; i < 513; ++i)
    {
        const float x = float(i % 27) * 1.4f - 18.0f, z = float(i / 27) * 1.4f - 10.0f;
        const float size = 0.5f + 0.08f * float(i % 7);
        GameObject* box = Box({x, size * 0.5f, z}, {size, size, size},
                              Color(float(i % 5) / 4.0f, float(i % 11) / 10.0f, float(i % 3) / 2.0f, 1), both);
        box->GetTransform()->SetEulerDegrees(0, float(i * 17 % 90), 0);
        if (!first)
            first = box;
    }
    for (int i = 0; i < 3; ++i)
    {
        Renderer* crate = Box({float(i) * 3.0f - 3.0f, 3, -14}, {2, 2, 2}, Color(1, 1, 1, 1), both)->GetRenderer();
        crate->SetShaderType(int32_t(ShaderType::TextureDiffuse));
        crate->SetTexture1("Crate.png");
    }

    DrawStillFrames();
    const MeshEntry* box = Graphics::FindMeshEntry(first->GetRenderer()->Mesh);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(Graphics::Device.MeshBuffers.at(size_t(box->MeshBuffer)).Copies, 287u);
    const platform::Image copies = qwtest::ReadBackAndSave("mesh_copies_on");
    for (MeshBuffer& buffer : Graphics::Device.MeshBuffers)
        buffer.Copies = 1;
    DrawStillFrames();
    const platform::Image instanced = qwtest::ReadBackAndSave("mesh_copies_off");
    ASSERT_FALSE(copies.Rgba.empty());
    EXPECT_EQ(qwtest::DifferingBytes(copies, instanced), 0u);
}
