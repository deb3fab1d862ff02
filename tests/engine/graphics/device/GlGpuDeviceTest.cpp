// The OpenGL back end on a real window; these tests need a display (the test run uses Xvfb)
// and skip without one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/WindowHost.h"

using namespace platform;

namespace
{

// Draws small shapes into a 64 by 32 back buffer through the GpuDevice interface and compares
// pixels read back from it. The suite shares one window and one device, so each test begins by
// resetting the device state and clearing to black, and a test that resizes the swap chain has to
// restore it. Buffers, textures, shaders and layouts are recorded in lists and released after the
// test, while state objects and samplers are released by the test that made them. The last test
// stands apart: it opens its own window and goes through GraphicsDevice.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

// Signed ints, so that a failed read can return -1, a value no real channel can have.
struct Rgba
{
    int r, g, b, a;
};

// Positions pass through unchanged, so the tests give vertices directly in clip space. The two
// input locations must match the element indices in UseColourProgram.
const char* const kColourVs = R"(#version 450
layout(location = 0) in vec4 Position;
layout(location = 1) in vec4 Colour;
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) out vec4 VertexColour;
void main() { gl_Position = Position; VertexColour = Colour; }
)";

const char* const kColourPs = R"(#version 450
layout(location = 0) in vec4 VertexColour;
layout(location = 0) out vec4 Target;
void main() { Target = VertexColour; }
)";

// The byte layout is part of the contract with UseColourProgram: position at offset 0, colour at
// 16, 32 bytes in all.
struct ColourVertex
{
    float Position[4];
    float Colour[4];
};

// One window and one device for the whole suite: contexts are slow to make under Xvfb.
class GlGpuDeviceTest : public testing::Test
{
protected:
    // Failures here only return early. The pointers left behind tell SetUp what happened: no
    // usable window means a skip, and a window without a device means a failure.
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY"))
            return;
        // Ownership moves to a raw static pointer that lasts for the suite and is deleted in
        // TearDownTestSuite.
        Host = CreateSdlWindowHost("GameWindow").release();
        if (!Host || !Host->CreateMainWindow("GameWindow", "GL device test", kWidth, kHeight))
            return;
        Gpu = CreateGlGpuDevice().release();
        if (!Gpu->Create(Host->NativeHandle(), kWidth, kHeight))
        {
            // A device that could not be created is dropped at once, so a non-null Gpu means a
            // working one everywhere else in the fixture.
            delete Gpu;
            Gpu = nullptr;
        }
    }

    static void TearDownTestSuite()
    {
        // The device goes before the window because it was created on that window's native handle.
        delete Gpu;
        Gpu = nullptr;
        if (Host)
            Host->DestroyMainWindow();
        delete Host;
        Host = nullptr;
    }

    void SetUp() override
    {
        if (!Host || !Host->HasWindow())
            GTEST_SKIP() << "no display";
        ASSERT_NE(Gpu, nullptr) << "no OpenGL 4.5 core context on this display";
        // The device is shared, so shaders, blend states or viewports bound by the previous test
        // would otherwise still be in force.
        Gpu->ClearState();
        // Draws go to the back buffer with no depth texture. A test that needs depth attaches its
        // own.
        Gpu->SetRenderTargets(true, {});
        Gpu->SetViewport({0, 0, kWidth, kHeight, 0, 1});
        // Black is the background that the tests expect wherever nothing was drawn.
        const float black[4] = {0, 0, 0, 1};
        Gpu->ClearBackBuffer(black);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown after a skip in SetUp as well, so there may be no device. The
        // lists are empty in that case and the loops below do not touch Gpu.
        if (Gpu)
        {
            // This makes an error-free run part of each test: one that produced the right pixels
            // still fails if the device counted an error on the way.
            EXPECT_EQ(Gpu->TakeErrorCount(), 0u);
        }
        for (GpuBuffer b : Buffers)
            Gpu->ReleaseBuffer(b);
        for (GpuTexture t : Textures)
            Gpu->ReleaseTexture(t);
        for (GpuShader s : Shaders)
            Gpu->ReleaseShader(s);
        for (GpuInputLayout l : Layouts)
            Gpu->ReleaseInputLayout(l);
        Buffers.clear();
        Textures.clear();
        Shaders.clear();
        Layouts.clear();
    }

    // Compiles a shader and records it for release in TearDown; the compile log becomes the
    // failure message. It uses EXPECT because GoogleTest's ASSERT macros work only in functions
    // that return void.
    GpuShader Shader(ShaderStage stage, const char* source, const ShaderBindings& bindings = {})
    {
        std::string log;
        GpuShader shader = Gpu->CreateShader(stage, source, bindings, log);
        EXPECT_TRUE(shader) << log;
        Shaders.push_back(shader);
        return shader;
    }

    // The size is in bytes. The data may be null when a dynamic buffer is filled later through
    // UpdateBuffer.
    GpuBuffer Buffer(BufferKind kind, const void* data, uint32_t size, bool dynamic = false)
    {
        GpuBuffer buffer = Gpu->CreateBuffer(kind, size, data, dynamic);
        EXPECT_TRUE(buffer);
        Buffers.push_back(buffer);
        return buffer;
    }

    // The colour program with its layout: position and colour, 32 bytes a vertex.
    void UseColourProgram()
    {
        Gpu->SetShader(ShaderStage::Vertex, Shader(ShaderStage::Vertex, kColourVs));
        Gpu->SetShader(ShaderStage::Pixel, Shader(ShaderStage::Pixel, kColourPs));
        // Each element gives the shader location, the format and the byte offset inside
        // ColourVertex.
        const InputElement elements[] = {{0, VertexFormat::Float4, 0}, {1, VertexFormat::Float4, 16}};
        GpuInputLayout layout = Gpu->CreateInputLayout(elements);
        Layouts.push_back(layout);
        Gpu->SetInputLayout(layout);
    }

    // One triangle of one colour at depth z, corners in the given order (NDC x, y).
    void DrawTriangle(const float corners[6], const float colour[4], float z = 0.5f)
    {
        // With w = 1 the clip coordinates equal normalised device coordinates, so corner i is
        // simply (corners[2i], corners[2i + 1]) at depth z.
        ColourVertex vertices[3];
        for (int i = 0; i < 3; ++i)
            vertices[i] = {{corners[2 * i], corners[2 * i + 1], z, 1},
                           {colour[0], colour[1], colour[2], colour[3]}};
        // Each draw gets a buffer of its own, which stays alive until TearDown releases it.
        GpuBuffer buffer = Buffer(BufferKind::Vertex, vertices, sizeof vertices);
        Gpu->SetVertexBuffer(0, buffer, sizeof(ColourVertex), 0);
        Gpu->SetTopology(Topology::TriangleList);
        Gpu->Draw(3, 0);
    }

    // Reads the whole frame back for one pixel, with row 0 at the top. Pixel (10, 1) starts at
    // byte (1 * 64 + 10) * 4 = 296.
    Rgba Pixel(int x, int y)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(Gpu->ReadBackFrame(rgba, w, h));
        // On a failed read or an unexpected size the index below could run past the data, so an
        // impossible colour is returned and the caller's comparison fails instead.
        if (w != kWidth || h != kHeight)
            return {-1, -1, -1, -1};
        const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // Both are owned by the suite and shared by its tests. The lists after them belong to a single
    // test.
    static WindowHost* Host;
    static GpuDevice* Gpu;
    std::vector<GpuBuffer> Buffers;
    std::vector<GpuTexture> Textures;
    std::vector<GpuShader> Shaders;
    std::vector<GpuInputLayout> Layouts;
};

WindowHost* GlGpuDeviceTest::Host = nullptr;
GpuDevice* GlGpuDeviceTest::Gpu = nullptr;

// Alpha is not compared. The default tolerance of 1 leaves room for rounding between float colours
// and 8-bit channels.
void ExpectPixel(const Rgba& p, int r, int g, int b, int tolerance = 1)
{
    EXPECT_NEAR(p.r, r, tolerance);
    EXPECT_NEAR(p.g, g, tolerance);
    EXPECT_NEAR(p.b, b, tolerance);
}

const float kRed[4] = {1, 0, 0, 1};
const float kGreen[4] = {0, 1, 0, 1};
// A triangle over the top-left corner, clockwise on screen: top-left, top-middle, middle-left.
const float kTopLeftClockwise[6] = {-1, 1, 0, 1, -1, 0};
// The same three corners with the last two swapped, which reverses the winding but covers the same
// pixels.
const float kTopLeftAnticlockwise[6] = {-1, 1, -1, 0, 0, 1};
// The long edge runs from (3, 1) to (-1, -3) and passes exactly through the corner (1, -1), so a
// single triangle fills the target with no seam.
const float kFullScreen[6] = {-1, 1, 3, 1, -1, -3};  // clockwise, covers the whole target

}  // namespace

TEST_F(GlGpuDeviceTest, ClearedFramePresentsAndReadsBack)
{
    EXPECT_NE(Gpu->Description().find("4."), std::string::npos) << Gpu->Description();
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    Gpu->ClearBackBuffer(colour);
    Gpu->Present();
    // The channels are 0.25 * 255 = 63.75, 0.5 * 255 = 127.5 and 0.75 * 255 = 191.25, rounded to
    // 64, 128 and 191. The read comes after Present, so the presented image must still be
    // available.
    ExpectPixel(Pixel(0, 0), 64, 128, 191);
    ExpectPixel(Pixel(kWidth - 1, kHeight - 1), 64, 128, 191);
}

TEST_F(GlGpuDeviceTest, ClockwiseTrianglesFaceFrontAndRowZeroIsTheTop)
{
    UseColourProgram();
    DrawTriangle(kTopLeftClockwise, kRed);
    // The triangle covers part of the top-left quarter. In an image flipped vertically the red
    // would show near the bottom-left, which the third check requires to be black.
    ExpectPixel(Pixel(2, 2), 255, 0, 0);
    ExpectPixel(Pixel(kWidth - 3, kHeight - 3), 0, 0, 0);
    ExpectPixel(Pixel(2, kHeight - 3), 0, 0, 0);

    // The same triangle wound the other way is a back face and culled by the default state...
    const float black[4] = {0, 0, 0, 1};
    // Without this clear the red of the first draw would still be there and hide whether the
    // second triangle was culled.
    Gpu->ClearBackBuffer(black);
    DrawTriangle(kTopLeftAnticlockwise, kRed);
    ExpectPixel(Pixel(2, 2), 0, 0, 0);

    // ...and front-facing under a counter-clockwise raster state.
    GpuRasterState ccw = Gpu->CreateRasterState({FillMode::Solid, CullMode::Back, true, 0, true, false});
    Gpu->SetRasterState(ccw);
    DrawTriangle(kTopLeftAnticlockwise, kGreen);
    ExpectPixel(Pixel(2, 2), 0, 255, 0);
    Gpu->ReleaseRasterState(ccw);
}

TEST_F(GlGpuDeviceTest, ViewportCountsRowsFromTheTop)
{
    UseColourProgram();
    // The upper half of the target is rows 0 to 15, so row 15 must be red and row 16 untouched.
    // Counting from the bottom would fill rows 16 to 31 instead.
    Gpu->SetViewport({0, 0, kWidth, kHeight / 2, 0, 1});
    DrawTriangle(kFullScreen, kRed);
    ExpectPixel(Pixel(10, 0), 255, 0, 0);
    ExpectPixel(Pixel(10, kHeight / 2 - 1), 255, 0, 0);
    ExpectPixel(Pixel(10, kHeight / 2), 0, 0, 0);
    ExpectPixel(Pixel(10, kHeight - 1), 0, 0, 0);

    const GpuViewport band = LetterboxViewport(kWidth, kHeight, 64, 40);  // top 2, height 28
    // Nothing is cleared in between, so the row just above the band still shows red from the first
    // draw while the band's own first row turns green.
    Gpu->SetViewport(band);
    DrawTriangle(kFullScreen, kGreen);
    ExpectPixel(Pixel(10, int(band.Y) - 1), 255, 0, 0);
    ExpectPixel(Pixel(10, int(band.Y)), 0, 255, 0);
}

TEST_F(GlGpuDeviceTest, DepthStatesDecideWhichTriangleStays)
{
    UseColourProgram();
    GpuTexture depth = Gpu->CreateTexture({kWidth, kHeight, 1, false, TextureFormat::Depth32F}, {});
    ASSERT_TRUE(depth);
    Textures.push_back(depth);
    Gpu->SetRenderTargets(true, depth);
    // A depth of 1 is the farthest value, so the first triangle at 0.5 passes.
    Gpu->ClearDepth(depth, 1.0f);

    DrawTriangle(kFullScreen, kRed, 0.5f);
    DrawTriangle(kFullScreen, kGreen, 0.7f);  // behind: the default test keeps red
    ExpectPixel(Pixel(5, 5), 255, 0, 0);

    // Testing and writing are both off, so green at 0.7 covers the nearer red and the stored depth
    // stays at 0.5.
    GpuDepthStencilState noDepth = Gpu->CreateDepthStencilState({false, false, Comparison::Less});
    Gpu->SetDepthStencilState(noDepth);
    DrawTriangle(kFullScreen, kGreen, 0.7f);
    ExpectPixel(Pixel(5, 5), 0, 255, 0);

    // Clears ignore the depth write mask, as on Direct3D.
    GpuDepthStencilState testOnly = Gpu->CreateDepthStencilState({true, false, Comparison::Less});
    Gpu->SetDepthStencilState(testOnly);
    // The bound state has depth writes off, yet the stored depth must go from 0.5 to 0.6. The two
    // draws that follow bracket the new value.
    Gpu->ClearDepth(depth, 0.6f);
    DrawTriangle(kFullScreen, kRed, 0.7f);
    ExpectPixel(Pixel(5, 5), 0, 255, 0);
    // This draw tells whether the clear took effect: 0.5 is less than 0.6 and passes, but against
    // the old depth of 0.5 the Less comparison would reject it and leave green.
    DrawTriangle(kFullScreen, kRed, 0.5f);
    ExpectPixel(Pixel(5, 5), 255, 0, 0);
    Gpu->ReleaseDepthStencilState(noDepth);
    Gpu->ReleaseDepthStencilState(testOnly);
}

TEST_F(GlGpuDeviceTest, BlendStatesMixWithTheTarget)
{
    UseColourProgram();
    // Source times its alpha plus target times one minus that alpha: red becomes 1 * 0.5 + 0 * 0.5
    // = 0.5, about 128.
    GpuBlendState alpha = Gpu->CreateBlendState({true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendOp::Add,
                                                 BlendFactor::One, BlendFactor::Zero, BlendOp::Add, 0x0F});
    // Source times its alpha is added to the unchanged target: green gives 1 * 0.5 on top of a
    // blue of 0.5, so both channels end near 128. Plain alpha blending would halve the blue.
    GpuBlendState additive = Gpu->CreateBlendState({true, BlendFactor::SrcAlpha, BlendFactor::One, BlendOp::Add,
                                                    BlendFactor::One, BlendFactor::One, BlendOp::Add, 0x0F});
    const float halfRed[4] = {1, 0, 0, 0.5f};
    Gpu->SetBlendState(alpha);
    DrawTriangle(kFullScreen, halfRed);
    ExpectPixel(Pixel(5, 5), 128, 0, 0, 2);

    const float blue[4] = {0, 0, 0.5f, 1};
    Gpu->ClearBackBuffer(blue);
    const float halfGreen[4] = {0, 1, 0, 0.5f};
    Gpu->SetBlendState(additive);
    DrawTriangle(kFullScreen, halfGreen);
    ExpectPixel(Pixel(5, 5), 0, 128, 128, 2);
    Gpu->ReleaseBlendState(alpha);
    Gpu->ReleaseBlendState(additive);
}

TEST_F(GlGpuDeviceTest, TexturesSamplersAndPixelConstantsMeetTheirSlots)
{
    const char* vs = R"(#version 450
layout(location = 0) in vec4 Position;
layout(location = 1) in vec2 Uv;
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) out vec2 VertexUv;
void main() { gl_Position = Position; VertexUv = Uv; }
)";
    const char* ps = R"(#version 450
layout(std140) uniform FrameConstants { vec4 Tint; };
uniform sampler2D Texture1;
layout(location = 0) in vec2 VertexUv;
layout(location = 0) out vec4 Target;
void main() { Target = texture(Texture1, VertexUv) * Tint; }
)";
    ShaderBindings pixelBindings;
    // The block is matched by its GLSL name and tied to slot 1, the slot the constant buffer is
    // bound to below.
    pixelBindings.Blocks = {{"FrameConstants", 1}};
    pixelBindings.Textures = {{"Texture1", 0, 1}};  // resource t0 with sampler s1
    Gpu->SetShader(ShaderStage::Vertex, Shader(ShaderStage::Vertex, vs));
    Gpu->SetShader(ShaderStage::Pixel, Shader(ShaderStage::Pixel, ps, pixelBindings));
    const InputElement elements[] = {{0, VertexFormat::Float4, 0}, {1, VertexFormat::Float2, 16}};
    GpuInputLayout layout = Gpu->CreateInputLayout(elements);
    Layouts.push_back(layout);
    Gpu->SetInputLayout(layout);

    // Rows from the top: red, green / blue, white. The engine's v = 0 is the top row.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The pitch is 8 bytes: two texels of four bytes in each row.
    const TextureData data{texels, 8};
    GpuTexture texture = Gpu->CreateTexture({2, 2, 1, false, TextureFormat::RGBA8}, {&data, 1});
    ASSERT_TRUE(texture);
    Textures.push_back(texture);
    GpuSampler point = Gpu->CreateSampler({Filter::Point});
    GpuSampler linear = Gpu->CreateSampler({Filter::Linear});
    Gpu->SetTexture(ShaderStage::Pixel, 0, texture);
    Gpu->SetSampler(ShaderStage::Pixel, 0, linear);  // a sampler in the wrong slot would blur the texels
    Gpu->SetSampler(ShaderStage::Pixel, 1, point);
    // The buffer starts with a white tint and is updated before the draw, so the halved red in the
    // results shows that the new contents were used.
    const float tint[4] = {1, 1, 1, 1};
    GpuBuffer constants = Buffer(BufferKind::Constant, tint, sizeof tint, true);
    const float halfTint[4] = {0.5f, 1, 1, 1};
    ASSERT_TRUE(Gpu->UpdateBuffer(constants, halfTint, sizeof halfTint));
    Gpu->SetConstantBuffer(ShaderStage::Pixel, 1, constants);

    // Each vertex takes 24 bytes, four floats of position and two of texture coordinate. The top
    // edge has v = 0, which puts the first texel row at the top of the screen.
    const float quad[4][6] = {{-1, 1, 0.5f, 1, 0, 0}, {1, 1, 0.5f, 1, 1, 0}, {-1, -1, 0.5f, 1, 0, 1},
                              {1, -1, 0.5f, 1, 1, 1}};
    Gpu->SetVertexBuffer(0, Buffer(BufferKind::Vertex, quad, sizeof quad), 24, 0);
    const uint32_t indices[6] = {0, 1, 2, 2, 1, 3};  // clockwise on screen
    Gpu->SetIndexBuffer(Buffer(BufferKind::Index, indices, sizeof indices));
    Gpu->SetTopology(Topology::TriangleList);
    Gpu->DrawIndexedInstanced(6, 1);
    // The texel's red of 255 is halved by the tint to about 128. Green and blue keep full
    // strength, and the white texel becomes 128, 255, 255.
    ExpectPixel(Pixel(1, 1), 128, 0, 0, 2);
    ExpectPixel(Pixel(kWidth - 2, 1), 0, 255, 0);
    ExpectPixel(Pixel(1, kHeight - 2), 0, 0, 255);
    ExpectPixel(Pixel(kWidth - 2, kHeight - 2), 128, 255, 255, 2);
    // The fixture keeps no list of samplers, so the test releases its own.
    Gpu->ReleaseSampler(point);
    Gpu->ReleaseSampler(linear);
}

TEST_F(GlGpuDeviceTest, InstanceBuffersAndVertexConstantsReachTheVertexProgram)
{
    // Each instance takes two consecutive texels, its place and then its colour, so instance 1
    // reads texels 2 and 3.
    const char* vs = R"(#version 450
layout(location = 0) in vec4 Position;
layout(std140) uniform ViewConstants { vec4 Offset; };
uniform samplerBuffer Instances;
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) out vec4 VertexColour;
void main()
{
    vec4 place = texelFetch(Instances, gl_InstanceID * 2);
    VertexColour = texelFetch(Instances, gl_InstanceID * 2 + 1);
    gl_Position = vec4(Position.xy * 0.25 + place.xy + Offset.xy, 0.5, 1.0);
}
)";
    ShaderBindings vertexBindings;
    vertexBindings.Blocks = {{"ViewConstants", 0}};
    // The sampler slot is -1 because texelFetch reads the buffer directly and needs no sampler.
    vertexBindings.Textures = {{"Instances", 0, -1}};
    Gpu->SetShader(ShaderStage::Vertex, Shader(ShaderStage::Vertex, vs, vertexBindings));
    Gpu->SetShader(ShaderStage::Pixel, Shader(ShaderStage::Pixel, kColourPs));
    // Only the position comes from the vertex buffer. The colour comes from the instance buffer.
    const InputElement elements[] = {{0, VertexFormat::Float4, 0}};
    GpuInputLayout layout = Gpu->CreateInputLayout(elements);
    Layouts.push_back(layout);
    Gpu->SetInputLayout(layout);

    const float offset[4] = {0, 0, 0, 0};
    Gpu->SetConstantBuffer(ShaderStage::Vertex, 0, Buffer(BufferKind::Constant, offset, sizeof offset, true));
    // Two instances: top-left quadrant red, bottom-right quadrant green.
    const float instances[16] = {-0.5f, 0.5f, 0, 0, 1, 0, 0, 1, 0.5f, -0.5f, 0, 0, 0, 1, 0, 1};
    // Created empty and larger than needed: 512 bytes, of which the two instances fill 64. The
    // update must therefore accept less than the full size.
    GpuBuffer instanceBuffer = Buffer(BufferKind::Instance, nullptr, 512, true);
    ASSERT_TRUE(Gpu->UpdateBuffer(instanceBuffer, instances, sizeof instances));
    Gpu->SetShaderBuffer(ShaderStage::Vertex, 0, instanceBuffer);

    // The quad of the particle and GUI passes: a strip, drawn with culling off as they are.
    const float quad[4][4] = {{-1, -1, 0, 1}, {1, -1, 0, 1}, {-1, 1, 0, 1}, {1, 1, 0, 1}};
    Gpu->SetVertexBuffer(0, Buffer(BufferKind::Vertex, quad, sizeof quad), 16, 0);
    // The strip starts bottom-left, bottom-right, top-left, which is anticlockwise on screen, so
    // the default state would cull it.
    GpuRasterState noCull = Gpu->CreateRasterState({FillMode::Solid, CullMode::None, false, 0, false, false});
    Gpu->SetRasterState(noCull);
    Gpu->SetTopology(Topology::TriangleStrip);
    Gpu->DrawInstanced(4, 2);
    // The quad is scaled to a quarter and moved to (-0.5, 0.5), so the first instance covers
    // columns 8 to 23 and rows 4 to 11, and pixel (16, 8) is near its middle. The last check looks
    // at the top-right quarter, where no instance lies.
    ExpectPixel(Pixel(kWidth / 4, kHeight / 4), 255, 0, 0);
    ExpectPixel(Pixel(3 * kWidth / 4, 3 * kHeight / 4), 0, 255, 0);
    ExpectPixel(Pixel(3 * kWidth / 4, kHeight / 4), 0, 0, 0);
    Gpu->ReleaseRasterState(noCull);
}

TEST_F(GlGpuDeviceTest, GlyphTexturesSampleAsAlpha)
{
    const char* vs = R"(#version 450
layout(location = 0) in vec4 Position;
out gl_PerVertex { vec4 gl_Position; };
void main() { gl_Position = Position; }
)";
    // The output separates the channels: red shows the sampled alpha, and green shows the sum of
    // the colour channels, which has to be zero for an alpha-only texture.
    const char* ps = R"(#version 450
uniform sampler2D Glyph;
layout(location = 0) out vec4 Target;
void main() { vec4 t = texture(Glyph, vec2(0.5, 0.5)); Target = vec4(t.a, t.r + t.g + t.b, 0, 1); }
)";
    ShaderBindings bindings;
    bindings.Textures = {{"Glyph", 0, 0}};
    Gpu->SetShader(ShaderStage::Vertex, Shader(ShaderStage::Vertex, vs));
    Gpu->SetShader(ShaderStage::Pixel, Shader(ShaderStage::Pixel, ps, bindings));
    const InputElement elements[] = {{0, VertexFormat::Float4, 0}};
    GpuInputLayout layout = Gpu->CreateInputLayout(elements);
    Layouts.push_back(layout);
    Gpu->SetInputLayout(layout);
    // One 3 x 1 glyph row stored with a padded pitch, as FreeType hands them out.
    const uint8_t pixels[4] = {200, 200, 200, 0};
    // The pitch is 4 bytes although the row holds three one-byte texels.
    const TextureData data{pixels, 4};
    GpuTexture glyph = Gpu->CreateTexture({3, 1, 1, false, TextureFormat::A8}, {&data, 1});
    ASSERT_TRUE(glyph);
    Textures.push_back(glyph);
    GpuSampler point = Gpu->CreateSampler({Filter::Point});
    Gpu->SetTexture(ShaderStage::Pixel, 0, glyph);
    Gpu->SetSampler(ShaderStage::Pixel, 0, point);
    const float triangle[3][4] = {{-1, 1, 0.5f, 1}, {3, 1, 0.5f, 1}, {-1, -3, 0.5f, 1}};
    Gpu->SetVertexBuffer(0, Buffer(BufferKind::Vertex, triangle, sizeof triangle), 16, 0);
    Gpu->Draw(3, 0);
    // Sampling at the centre hits the middle texel, so alpha comes back as 200 and the colour
    // channels add nothing.
    ExpectPixel(Pixel(5, 5), 200, 0, 0);
    Gpu->ReleaseSampler(point);
}

TEST_F(GlGpuDeviceTest, DrawsWithoutAVertexProgramProduceNothingAndRaiseNoError)
{
    // SetUp has cleared the device state and nothing has been bound since, so these draws must be
    // dropped. TearDown's error count checks that this happens without an error.
    Gpu->Draw(3, 0);
    Gpu->DrawInstanced(4, 10);
    Gpu->DrawIndexedInstanced(6, 1);
    ExpectPixel(Pixel(5, 5), 0, 0, 0);
    std::string log;
    // This calls the device directly because the Shader helper expects success. A failed compile
    // must return an empty handle and explain itself in the log.
    EXPECT_FALSE(Gpu->CreateShader(ShaderStage::Pixel, "#version 450\nnot glsl", {}, log));
    EXPECT_FALSE(log.empty());
}

TEST_F(GlGpuDeviceTest, SwapChainResizesAndRefusesImpossibleSizes)
{
    ASSERT_TRUE(Gpu->ResizeSwapChain(100, 50));
    int w = 0, h = 0;
    Gpu->GetSwapChainSize(w, h);
    EXPECT_EQ(w, 100);
    // Both a width of 1048576 and a width of zero are refused, and a refusal has to leave the size
    // at 100 by 50.
    EXPECT_FALSE(Gpu->ResizeSwapChain(1 << 20, 10));
    EXPECT_FALSE(Gpu->ResizeSwapChain(0, 10));
    Gpu->GetSwapChainSize(w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    // The size is put back because the device is shared: later tests and the Pixel helper expect
    // 64 by 32.
    ASSERT_TRUE(Gpu->ResizeSwapChain(kWidth, kHeight));
    // An oversized texture must give an empty handle and, through the check in TearDown, must not
    // count as a device error.
    EXPECT_FALSE(Gpu->CreateTexture({1 << 20, 4}, {}));
}

// The device wrapper on the GL back end: a cleared, presented frame reads back black after
// SetViewport, whatever clear colour a scene header had set.
TEST(GlGraphicsDevice, FrameKeepsItsClearColourAfterSetViewport)
{
    // Declared before the device, so on an early return the device is destroyed first, while the
    // window host still exists.
    std::unique_ptr<WindowHost> host;
    if (std::getenv("DISPLAY"))
        host = CreateSdlWindowHost("GameWindow");
    if (!host || !host->CreateMainWindow("GameWindow", "graphics device test", 320, 180))
        GTEST_SKIP() << "no display";
    GraphicsDevice device;
    // A successful Init must print nothing. The captured text is fetched before the ASSERT on the
    // result, so a failed Init does not leave the capture running.
    testing::internal::CaptureStdout();
    bool ok = device.Init(host->NativeHandle(), 320, 180);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(ok);
    // Red is told apart from a black default, and BeginFrame is the call that clears with it.
    device.ClearColour = {1, 0, 0, 1};
    device.BeginFrame();
    device.Gpu()->Present();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(device.Gpu()->ReadBackFrame(rgba, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(rgba[0], 255);

    // The clear colour is not set again, so red in the next frame shows that SetViewport left it
    // alone.
    device.SetViewport(320, 180, true);
    device.BeginFrame();
    device.Gpu()->Present();
    ASSERT_TRUE(device.Gpu()->ReadBackFrame(rgba, w, h));
    EXPECT_EQ(rgba[0], 255);
    // This is the red channel of the last pixel, at byte ((180 - 1) * 320 + 319) * 4 = 230396.
    // Together with the first pixel it shows that the clear reached opposite corners of the frame.
    EXPECT_EQ(rgba[(size_t(h - 1) * w + w - 1) * 4 + 0], 255);
    EXPECT_EQ(rgba[3], 255);

    // A shadow map of another size, and the targets bound around it.
    device.FrameData.ShadowMapWidth = 1500;
    // Only the width is set, yet both dimensions must come out as 1500: the shadow map is square.
    ASSERT_TRUE(device.CreateShadowMap());
    TextureDesc shadow;
    ASSERT_TRUE(device.Gpu()->GetTextureDesc(device.ShadowMap, shadow));
    EXPECT_EQ(shadow.Width, 1500);
    EXPECT_EQ(shadow.Height, 1500);
    // Switching to the shadow target and back before the resize lets the error count below cover
    // the target changes as well.
    device.BindShadowTarget();
    device.BindMainTarget();
    EXPECT_TRUE(device.Resize(640, 360));
    EXPECT_EQ(device.Gpu()->TakeErrorCount(), 0u);
    // The device has to give up its resources while the window it was created on still exists.
    device.Release();
    host->DestroyMainWindow();
}
