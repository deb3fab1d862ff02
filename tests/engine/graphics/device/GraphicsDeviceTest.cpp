/*
 * Checks the graphics device without a window or a GPU: it runs on a null GPU device that records
 * bindings, buffer contents and a text log of calls. The fixture installs that device, the tests
 * run Init with its output captured, then compare the graphics device's public fields with what
 * was recorded. TakeCalls empties the log, so tests that compare a call sequence take it once
 * beforehand to drop the calls of Init. Failures are armed with FailCall before the step that
 * should fail, and counts of live objects taken before and after show whether anything was leaked
 * or released too early.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "tests/support/HeapInUse.h"

using platform::NullGpuDevice;

namespace
{

// A graphics device on the null GPU device, which the test keeps a view of.
class GraphicsDeviceTest : public testing::Test
{
protected:
    // The graphics device takes ownership of the null device; Gpu is only a borrowed view and
    // dangles once Device.Release has run.
    void SetUp() override
    {
        auto gpu = std::make_unique<NullGpuDevice>();
        Gpu = gpu.get();
        Device.UseGpuDevice(std::move(gpu));
    }

    // Runs Init without a window and keeps what it printed in Output. Window sizes and failures
    // that Init should meet must be set on Gpu before this call.
    bool InitQuietly()
    {
        testing::internal::CaptureStdout();
        bool ok = Device.Init(nullptr, 1280, 720);
        Output = testing::internal::GetCapturedStdout();
        return ok;
    }

    // Looks a texture up by handle. A released or empty handle fails the expectation, so this also
    // proves that the texture is still alive.
    platform::TextureDesc TextureOf(platform::GpuTexture texture) const
    {
        platform::TextureDesc desc;
        EXPECT_TRUE(Gpu->GetTextureDesc(texture, desc));
        return desc;
    }

    GraphicsDevice Device;
    NullGpuDevice* Gpu = nullptr;
    std::string Output;
};

// Compares exactly, since the expected edges are whole pixels. The depth range must be 0 to 1 in
// every viewport, letterboxed or not.
void ExpectViewport(const platform::GpuViewport& v, float x, float y, float w, float h)
{
    EXPECT_EQ(v.X, x);
    EXPECT_EQ(v.Y, y);
    EXPECT_EQ(v.Width, w);
    EXPECT_EQ(v.Height, h);
    EXPECT_EQ(v.MinDepth, 0.0f);
    EXPECT_EQ(v.MaxDepth, 1.0f);
}

}  // namespace

TEST(Letterbox, BandMakesUpForTheWindowAspectAndNeverLeavesTheTarget)
{
    struct Case
    {
        int WindowWidth, WindowHeight;
        float Top, Height;
    };
    // The first rows fit g = 1 + 9/16 - height / width, with g limited to 1. For 1920 x 1200 that
    // is 1.5625 - 0.625 = 0.9375, so the band is 720 * 0.9375 = 675 high and starts at (720 - 675)
    // / 2 = 22.5, cut to 22. For 1080 x 1920 g would be negative, and the plain ratio of the
    // aspects, 0.5625 / 1.7778 = 0.316, gives 227 instead.
    const Case cases[] = {
        {1296, 759, 8, 703},     // a framed 1280 x 720 window: g = 0.9769
        {1920, 1080, 0, 720},    // the game's own aspect
        {1280, 720, 0, 720},
        {1920, 1200, 22, 675},   // 16:10, g = 0.9375
        {1280, 1024, 85, 549},   // 5:4, g = 0.7625
        {2560, 1080, 0, 720},    // relatively wider: the full viewport, never a negative top
        {3840, 1080, 0, 720},
        {1080, 1920, 246, 227},  // a portrait screen: the exact aspect band, never a negative height
        {1, 100000, 359, 0},
        {0, 0, 0, 720},          // no window
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.WindowWidth) + "x" + std::to_string(c.WindowHeight));
        platform::GpuViewport v = LetterboxViewport(1280, 720, c.WindowWidth, c.WindowHeight);
        ExpectViewport(v, 0, c.Top, 1280, c.Height);
        // Stated apart from the table so that the bounds hold for any row added later.
        EXPECT_GE(v.Y, 0.0f);
        EXPECT_LE(v.Y + v.Height, 720.0f);
    }
}

TEST_F(GraphicsDeviceTest, InitMakesTheTablesBuffersAndShadowMap)
{
    ASSERT_TRUE(InitQuietly());
    // A successful Init prints nothing; the failure test below relies on the printed line being
    // the only output.
    EXPECT_EQ(Output, "");
    EXPECT_TRUE(Device.HasBackBuffer);
    platform::TextureDesc depth = TextureOf(Device.DepthBuffer);
    EXPECT_EQ(depth.Width, 1280);
    EXPECT_EQ(depth.Height, 720);
    EXPECT_EQ(depth.Format, platform::TextureFormat::Depth32F);
    platform::TextureDesc shadow = TextureOf(Device.ShadowMap);
    EXPECT_EQ(shadow.Width, 1024);
    EXPECT_EQ(shadow.Height, 1024);
    EXPECT_EQ(shadow.Format, platform::TextureFormat::Depth32F);
    ExpectViewport(Device.ShadowViewport, 0, 0, 1024, 1024);

    // Entry 0 of every state table is the default state; the others exist.
    EXPECT_FALSE(Device.RasterStates[0]);
    // An empty handle stands for the default state, so entry 0 is valid although it holds no
    // object.
    EXPECT_FALSE(Device.BlendStates[0]);
    EXPECT_FALSE(Device.DepthStencilStates[0]);
    for (int i = 1; i < RasterStateCount; ++i)
        EXPECT_TRUE(Device.RasterStates[i]) << i;
    EXPECT_TRUE(Device.BlendStates[1] && Device.BlendStates[2]);
    EXPECT_TRUE(Device.DepthStencilStates[1] && Device.DepthStencilStates[2] && Device.DepthStencilStates[3]);
    // Init also binds the three samplers, to slots 0 to 2 in the order of the table.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Gpu->Bound.Samplers[1][i].Id, Device.Samplers[i].Id) << i;

    EXPECT_EQ(Device.FrameData.SpecularPower, 10.0f);
    EXPECT_EQ(Device.FrameData.SpecularStrength, 4.0f);
    EXPECT_EQ(Device.FrameData.ShadowBias, 0.0005f);
    EXPECT_EQ(Device.FrameData.ShadowMapWidth, 1024.0f);
    EXPECT_EQ(Device.FrameData.ShadowMapHeight, 1024.0f);
    // The shaders declare the same blocks, so a change of size here means that they must change
    // too. Both sizes are multiples of 16, as constant buffers require: 38 * 16 and 15 * 16.
    EXPECT_EQ(Gpu->Objects.at(Device.FrameBuffer.Id).Bytes.size(), 608u);
    EXPECT_EQ(Gpu->Objects.at(Device.ViewBuffer.Id).Bytes.size(), 240u);
    // Six floats per GUI vertex and four per particle vertex.
    EXPECT_EQ(Device.GUIQuad.Stride, 24u);
    EXPECT_EQ(Device.ParticleQuad.Stride, 16u);
    // GUI quad vertex 1 is (1, -1, 1, 1, 1, 0).
    const std::vector<uint8_t>& quad = Gpu->Objects.at(Device.GUIQuad.VertexBuffer.Id).Bytes;
    // Four vertices of 24 bytes. Read as floats, vertex 1 therefore starts at element 6.
    ASSERT_EQ(quad.size(), 96u);
    EXPECT_EQ(reinterpret_cast<const float*>(quad.data())[6], 1.0f);
    EXPECT_EQ(reinterpret_cast<const float*>(quad.data())[7], -1.0f);
}

// Fails one creation call per case and expects Init to return false. Comparing the whole output,
// not searching it, shows that no later step ran and printed a line of its own.
TEST_F(GraphicsDeviceTest, EachFailingInitStepPrintsItsLineAndStops)
{
    struct Case
    {
        const char* Operation;
        int Nth;
        const char* Line;
    };
    // Nth counts calls of the same operation, so the order of the steps matters: the first
    // CreateTexture is the depth buffer and the second the shadow map. Adding a buffer or texture
    // earlier in Init shifts these numbers.
    const Case cases[] = {
        {"Create", 1, "Failed to create d3d11 device and swap chain.\n"},
        {"CreateTexture", 1, "Failed to initialize depth stencil views.\n"},
        {"CreateDepthStencilState", 2, "Failed to initialize depth stencil states.\n"},
        {"CreateRasterState", 5, "Failed to initialize raster states.\n"},
        {"CreateSampler", 3, "Failed to initialize sampler states.\n"},
        {"CreateBlendState", 1, "Failed to initialize blend states.\n"},
        {"CreateBuffer", 4, "Failed to initialize per frame buffers.\n"},  // after the two quads
        {"CreateTexture", 2, "Failed to initialize shadow map.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Line);
        // Each case gets its own device, so nothing made or armed in one case reaches the next.
        GraphicsDevice device;
        auto gpu = std::make_unique<NullGpuDevice>();
        gpu->FailCall(c.Operation, c.Nth);
        device.UseGpuDevice(std::move(gpu));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(device.Init(nullptr, 1280, 720));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.Line);
    }
}

// The first buffer made is the GUI quad's. Its failure leaves an empty handle, and the particle
// quad is still made after it.
TEST_F(GraphicsDeviceTest, QuadFailuresDoNotStopInit)
{
    Gpu->FailCall("CreateBuffer", 1);
    EXPECT_TRUE(InitQuietly());
    EXPECT_FALSE(Device.GUIQuad.VertexBuffer);
    EXPECT_TRUE(Device.ParticleQuad.VertexBuffer);
}

TEST_F(GraphicsDeviceTest, SetViewportLetterboxesFromTheWindowAndKeepsTheClearColour)
{
    Gpu->HasWindowSize = true;
    Gpu->WindowWidth = 1296;
    Gpu->WindowHeight = 759;
    ASSERT_TRUE(InitQuietly());
    // The same case as the first row of the letterbox table. The viewport is both stored for later
    // target switches and bound at once.
    ExpectViewport(Device.MainViewport, 0, 8, 1280, 703);
    ExpectViewport(Gpu->Bound.Viewport, 0, 8, 1280, 703);

    Device.ClearColour = {0.1f, 0.2f, 0.3f, 1.0f};
    // With false as the last argument the window's shape is ignored and the whole target is used.
    Device.SetViewport(1280, 720, false);
    ExpectViewport(Device.MainViewport, 0, 0, 1280, 720);
    EXPECT_EQ(Device.ClearColour, Color(0.1f, 0.2f, 0.3f, 1.0f));

    Gpu->HasWindowSize = false;  // no window to measure: the full viewport
    Device.SetViewport(1280, 720, true);
    ExpectViewport(Device.MainViewport, 0, 0, 1280, 720);
}

TEST_F(GraphicsDeviceTest, ShadowMapFollowsItsSizeAndReplacesTheOldOne)
{
    ASSERT_TRUE(InitQuietly());
    // Taken with one shadow map alive. The count must not move in the loop, which shows that each
    // new map replaces the old one and does not add to it.
    const size_t live = Gpu->LiveObjects();
    // Sizes up and down, one not a power of two and one with a fraction: 100.9 is cut to 100, not
    // rounded. Only the width field is changed, and both sides of the map follow it.
    for (float size : {1500.0f, 64.0f, 4096.0f, 100.9f})
    {
        Device.FrameData.ShadowMapWidth = size;
        ASSERT_TRUE(Device.CreateShadowMap());
        const int side = int(size);
        platform::TextureDesc shadow = TextureOf(Device.ShadowMap);
        EXPECT_EQ(shadow.Width, side);
        EXPECT_EQ(shadow.Height, side);
        ExpectViewport(Device.ShadowViewport, 0, 0, float(side), float(side));
        EXPECT_EQ(Gpu->LiveObjects(), live);
    }
    // 0.5 is cut to 0, which makes no texture. The old map is already gone by then, so the handle
    // is empty and one object fewer is alive.
    Device.FrameData.ShadowMapWidth = 0.5f;
    EXPECT_FALSE(Device.CreateShadowMap());
    EXPECT_FALSE(Device.ShadowMap);
    EXPECT_EQ(Gpu->LiveObjects(), live - 1);
    // InitShadowMap does not depend on the bad width left above; it brings back the 1024 map.
    EXPECT_TRUE(Device.InitShadowMap());
    EXPECT_EQ(TextureOf(Device.ShadowMap).Width, 1024);
}

// Releasing a mesh buffer frees its slot but does not move the others, so indices held elsewhere
// stay valid. With slots 0 and 1 free the next two meshes get 1, then 0, and the table stays at
// three entries.
TEST_F(GraphicsDeviceTest, MeshBufferSlotsReuseTheHighestFreeOne)
{
    ASSERT_TRUE(InitQuietly());
    const float vertices[12] = {};
    const uint32_t indices[3] = {0, 1, 2};
    int32_t index[3] = {-1, -1, -1};
    for (int32_t& i : index)
        ASSERT_TRUE(Device.CreateMeshBuffers(vertices, 16, 3, indices, 3, i));
    EXPECT_EQ(index[0], 0);
    EXPECT_EQ(index[2], 2);
    Device.ReleaseMeshBuffers(0);
    Device.ReleaseMeshBuffers(1);
    Device.ReleaseMeshBuffers(7);  // unknown: nothing
    int32_t reused = -1;
    ASSERT_TRUE(Device.CreateMeshBuffers(vertices, 16, 3, indices, 3, reused));
    EXPECT_EQ(reused, 1);
    ASSERT_TRUE(Device.CreateMeshBuffers(vertices, 16, 3, indices, 3, reused));
    EXPECT_EQ(reused, 0);
    EXPECT_EQ(Device.MeshBuffers.size(), 3u);
    EXPECT_EQ(Device.MeshBuffers[0].Stride, 16u);
    EXPECT_EQ(Device.MeshBuffers[0].IndexCount, 3u);

    // An index buffer that cannot be made takes its vertex buffer with it.
    const size_t live = Gpu->LiveObjects();
    // The count starts when the failure is armed: the first buffer from here is the vertex buffer,
    // the second the index buffer.
    Gpu->FailCall("CreateBuffer", 2);
    // 42 is no slot in use, so it shows that a failed call leaves the caller's index alone.
    int32_t untouched = 42;
    EXPECT_FALSE(Device.CreateMeshBuffers(vertices, 16, 3, indices, 3, untouched));
    EXPECT_EQ(untouched, 42);
    EXPECT_EQ(Gpu->LiveObjects(), live);
    // 0x10000 * 0x10000 is 2^32 bytes, which would wrap to 0 in 32 bits. Such a size must be
    // refused.
    EXPECT_FALSE(Device.CreateMeshBuffers(vertices, 0x10000, 0x10000, indices, 3, untouched));
}

TEST_F(GraphicsDeviceTest, OutOfRangeStateIndicesBindEntryZero)
{
    ASSERT_TRUE(InitQuietly());
    // A state other than the default is bound first, so that falling back to entry 0 is a visible
    // change. The raster and depth checks below do the same.
    Device.SetBlendState(2);
    EXPECT_EQ(Gpu->Bound.Blend.Id, Device.BlendStates[2].Id);
    // The first index past each table, and others far outside.
    const int32_t pastEnd[3] = {BlendStateCount, RasterStateCount, DepthStencilStateCount};
    // 0 is a placeholder here: it is swapped for the first index past each table, which differs
    // between the tables. The last value is the smallest int32_t, written as a difference because
    // 2147483648 does not fit an int.
    for (int32_t bad : {0, -1, 9, 1 << 30, -2147483647 - 1})
    {
        SCOPED_TRACE(bad);
        Device.SetBlendState(bad ? bad : pastEnd[0]);
        EXPECT_FALSE(Gpu->Bound.Blend);
        EXPECT_EQ(Device.CurrentBlend, 0);
        Device.SetRasterState(2);
        Device.SetRasterState(bad ? bad : pastEnd[1]);
        EXPECT_FALSE(Gpu->Bound.Raster);
        EXPECT_EQ(Device.CurrentRaster, 0);
        Device.SetDepthStencilState(1);
        Device.SetDepthStencilState(bad ? bad : pastEnd[2]);
        EXPECT_FALSE(Gpu->Bound.DepthStencil);
    }
    // A valid index still binds its own entry after all the refused ones.
    Device.SetRasterState(5);
    EXPECT_EQ(Device.CurrentRaster, 5);
    EXPECT_EQ(Gpu->Bound.Raster.Id, Device.RasterStates[5].Id);
}

TEST_F(GraphicsDeviceTest, BeginFrameClearsUploadsAndBindsInOrder)
{
    ASSERT_TRUE(InitQuietly());
    Device.ClearColour = {0.25f, 0.5f, 0.75f, 1.0f};
    Device.FrameData.PointCount = 3;
    Gpu->TakeCalls();
    Device.BeginFrame();
    const std::string frame = std::to_string(Device.FrameBuffer.Id), view = std::to_string(Device.ViewBuffer.Id);
    // The order counts: both constant buffers are filled before they are bound, and the clears
    // come first. The frame constants go to the pixel stage and the view constants to the vertex
    // stage.
    EXPECT_EQ(Gpu->TakeCalls(), (std::vector<std::string>{
                                    "ClearBackBuffer 0.25 0.5 0.75 1",
                                    "ClearDepth " + std::to_string(Device.DepthBuffer.Id) + " 1",
                                    "UpdateBuffer " + frame + " 608",
                                    "SetConstantBuffer PS 1 " + frame,
                                    "SetDepthStencilState 0",
                                    "UpdateBuffer " + view + " 240",
                                    "SetConstantBuffer VS 0 " + view,
                                    "SetTopology list",
                                }));
    const std::vector<uint8_t>& uploaded = Gpu->Objects.at(Device.FrameBuffer.Id).Bytes;
    // Byte 560 is where PointCount lies in the frame constants, so this checks the layout as well
    // as the upload.
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(&uploaded[560]), 3);

    // The cleared frame reads back in the clear colour.
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(Gpu->ReadBackFrame(pixels, w, h));
    EXPECT_EQ(w, 1280);
    // 0.25 * 255 = 63.75 and 0.5 * 255 = 127.5, both rounded up.
    EXPECT_EQ(pixels[0], 64);
    EXPECT_EQ(pixels[1], 128);
}

TEST_F(GraphicsDeviceTest, ViewProjectionPutsAPointAheadInsideTheDepthRange)
{
    ASSERT_TRUE(InitQuietly());
    Device.SetView({0, 0, -5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    Device.SetProjection(1.0471976f, 16.0f / 9.0f, 0.1f, 100.0f);
    Device.BeginFrame();
    const Matrix4& m = Device.ViewData.ViewProjection;
    // One component of M p for a point with w = 1, a row of the matrix times the point.
    auto clip = [&m](float x, float y, float z, int row) {
        return m.At(row, 0) * x + m.At(row, 1) * y + m.At(row, 2) * z + m.At(row, 3);
    };
    // Straight ahead, 10 units in front of the eye.
    EXPECT_NEAR(clip(0, 0, 5, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(clip(0, 0, 5, 1), 0.0f, 1e-5f);
    const float w = clip(0, 0, 5, 3);
    // w is the distance along the view direction: from z = -5 to z = 5 is 10. Dividing z by it
    // must give a depth between 0 and 1.
    EXPECT_NEAR(w, 10.0f, 1e-4f);
    EXPECT_GT(clip(0, 0, 5, 2) / w, 0.0f);
    EXPECT_LT(clip(0, 0, 5, 2) / w, 1.0f);
    // Right of the view is +x, above it +y.
    EXPECT_GT(clip(1, 0, 5, 0), 0.0f);
    EXPECT_GT(clip(0, 1, 5, 1), 0.0f);
    // The eye is kept in both constant blocks, so the vertex and the pixel stage see the same
    // position.
    EXPECT_EQ(Device.ViewData.Eye[2], -5.0f);
    EXPECT_EQ(Device.ViewData.Eye[3], 1.0f);
    EXPECT_EQ(Device.FrameData.Eye[2], -5.0f);

    // The shadow camera sets the flag and maps its eye's forward point to the centre.
    Device.SetShadowCamera({0, 30, 0}, {0, -1, 0}, {0, 0, 1}, 0.1f, 40.0f, 40.0f, 40.0f);
    EXPECT_EQ(Device.FrameData.ShadowOn, 1);
    const Matrix4& l = Device.ViewData.LightViewProjection;
    auto light = [&l](float x, float y, float z, int row) {
        return l.At(row, 0) * x + l.At(row, 1) * y + l.At(row, 2) * z + l.At(row, 3);
    };
    EXPECT_NEAR(light(0, 10, 0, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(light(0, 10, 0, 1), 0.0f, 1e-5f);
    // The light's projection is orthographic, so depth grows evenly with distance and needs no
    // division by w. From height 30 down to 10 is 20, which gives (20 - 0.1) / (40 - 0.1) = 0.499.
    EXPECT_NEAR(light(0, 10, 0, 2), (20.0f - 0.1f) / 39.9f, 1e-5f);
}

// Each target is bound twice in a row. The second call repeats the bindings but not SetViewport,
// so the viewport changes only when the target does.
TEST_F(GraphicsDeviceTest, ShadowAndMainTargetsSwapViewportsOnce)
{
    ASSERT_TRUE(InitQuietly());
    Device.CurrentVertexProgram = 4;
    Gpu->TakeCalls();
    Device.BindShadowTarget();
    Device.BindShadowTarget();
    const std::string shadow = std::to_string(Device.ShadowMap.Id);
    // The map leaves texture slot 2 before it becomes the depth target, because one texture may
    // not be read and written at once. The empty pixel shader makes it a depth-only pass.
    EXPECT_EQ(Gpu->TakeCalls(), (std::vector<std::string>{
                                    "SetTexture PS 2 0", "SetViewport 0 0 1024 1024",
                                    "SetRenderTargets none " + shadow, "SetDepthStencilState 0", "SetShader PS 0",
                                    "SetTexture PS 2 0", "SetRenderTargets none " + shadow,
                                    "SetDepthStencilState 0", "SetShader PS 0"}));

    Device.BindMainTarget();
    Device.BindMainTarget();
    const std::string depth = std::to_string(Device.DepthBuffer.Id);
    EXPECT_EQ(Gpu->TakeCalls(), (std::vector<std::string>{"SetViewport 0 0 1280 720", "SetRenderTargets back " + depth,
                                                          "SetRenderTargets back " + depth}));
    // After the switches no program or mesh counts as current, although 4 was set above, so code
    // that skips repeated bindings has to bind again.
    EXPECT_EQ(Device.CurrentVertexProgram, -1);
    EXPECT_EQ(Device.CurrentMeshBuffer, -1);
}

// Quads are four vertices drawn as a strip, so no index buffer may stay bound. The two passes
// differ in vertex buffer, stride and depth state: entry 3 for the GUI and entry 1 for particles.
TEST_F(GraphicsDeviceTest, QuadPassesBindTheirQuadsAndDepthStates)
{
    ASSERT_TRUE(InitQuietly());
    Device.BeginGUIQuads();
    EXPECT_EQ(Gpu->Bound.PrimitiveTopology, platform::Topology::TriangleStrip);
    EXPECT_EQ(Gpu->Bound.VertexBuffers[0].Id, Device.GUIQuad.VertexBuffer.Id);
    EXPECT_EQ(Gpu->Bound.Strides[0], 24u);
    EXPECT_FALSE(Gpu->Bound.IndexBuffer);
    EXPECT_EQ(Gpu->Bound.DepthStencil.Id, Device.DepthStencilStates[3].Id);
    Device.BeginParticleQuads();
    EXPECT_EQ(Gpu->Bound.VertexBuffers[0].Id, Device.ParticleQuad.VertexBuffer.Id);
    EXPECT_EQ(Gpu->Bound.Strides[0], 16u);
    EXPECT_EQ(Gpu->Bound.DepthStencil.Id, Device.DepthStencilStates[1].Id);
}

TEST_F(GraphicsDeviceTest, InstanceDataGoesToTheCurrentProgramOnlyWhenItFits)
{
    ASSERT_TRUE(InitQuietly());
    const uint8_t data[200] = {7};
    Device.UploadInstanceData(data, 96);  // no current program: nothing
    // The record is built by hand, since only its instance buffer matters here. Its index 0 is
    // right only because the table was empty before.
    VertexProgramRecord program;
    program.Name = "shaders/GUIQuadVtx";
    program.InstanceBuffer = Gpu->CreateBuffer(platform::BufferKind::Instance, 96, nullptr, true);
    Device.VertexPrograms.push_back(program);
    Device.CurrentVertexProgram = 0;
    Gpu->TakeCalls();
    Device.UploadInstanceData(data, 96);
    Device.UploadInstanceData(data, 200);  // larger than the buffer: refused
    const std::string id = std::to_string(program.InstanceBuffer.Id);
    // Only the 96-byte upload appears, followed by its binding to the vertex stage. The refused
    // one neither updates nor binds.
    EXPECT_EQ(Gpu->TakeCalls(), (std::vector<std::string>{"UpdateBuffer " + id + " 96", "SetShaderBuffer VS 0 " + id}));
    EXPECT_EQ(Gpu->Objects.at(program.InstanceBuffer.Id).Bytes[0], 7);
}

TEST_F(GraphicsDeviceTest, ResizeRemakesTargetsRebindsAllSamplersAndKeepsTheOldChainOnFailure)
{
    ASSERT_TRUE(InitQuietly());
    // Non-default states are set first, so that the reset inside Resize can be seen below.
    Device.SetRasterState(2);
    Device.SetBlendState(1);
    ASSERT_TRUE(Device.Resize(1920, 1080));
    int w = 0, h = 0;
    Gpu->GetSwapChainSize(w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    EXPECT_EQ(Device.Width, 1920);
    EXPECT_EQ(TextureOf(Device.DepthBuffer).Width, 1920);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Gpu->Bound.Samplers[1][i].Id, Device.Samplers[i].Id) << i;
    // The device reset bound the default states again.
    EXPECT_EQ(Device.CurrentRaster, 0);
    EXPECT_EQ(Device.CurrentBlend, 0);
    ExpectViewport(Device.MainViewport, 0, 0, 1920, 1080);

    // A failed resize must leave something to draw on: the swap chain keeps 1920 and the back
    // buffer remains.
    Gpu->FailCall("ResizeSwapChain");
    EXPECT_FALSE(Device.Resize(800, 600));
    Gpu->GetSwapChainSize(w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_TRUE(Device.HasBackBuffer);
}

TEST_F(GraphicsDeviceTest, TextureViewsAndGlyphsGoAtSceneUnloadAndEverythingAtRelease)
{
    ASSERT_TRUE(InitQuietly());
    const size_t live = Gpu->LiveObjects();
    const uint8_t pixels[4 * 3] = {};
    platform::GpuTexture glyph;
    // A 3 x 3 glyph with a pitch of 4, so each row has one byte of padding and the pixel array is
    // 4 * 3 bytes.
    ASSERT_TRUE(Device.CreateGlyphTexture({3, 3, 4, pixels}, glyph));
    EXPECT_EQ(TextureOf(glyph).Format, platform::TextureFormat::A8);
    Device.GlyphTextures.push_back({glyph});
    platform::GpuTexture a = Gpu->CreateTexture({4, 4}, {}), b = Gpu->CreateTexture({4, 4}, {});
    EXPECT_EQ(Device.AddTextureView(a), 0);
    EXPECT_EQ(Device.AddTextureView(b), 1);
    // Emptying an entry frees its index, and the next view added takes it before the table grows.
    Device.TextureViews[0] = {};
    EXPECT_EQ(Device.AddTextureView(a), 0);
    Device.BindTextureView(0, 1);
    EXPECT_EQ(Gpu->Bound.Resources[1][0], b.Id);
    Device.BindTextureView(0, 5);  // unknown view: none
    EXPECT_EQ(Gpu->Bound.Resources[1][0], 0u);
    const float vertices[12] = {};
    const uint32_t indices[3] = {0, 1, 2};
    int32_t mesh = -1;
    ASSERT_TRUE(Device.CreateMeshBuffers(vertices, 16, 3, indices, 3, mesh));
    Device.BindMeshBuffer(mesh);
    EXPECT_EQ(Device.CurrentMeshBuffer, mesh);

    Device.ReleaseSceneResources();
    EXPECT_TRUE(Device.TextureViews.empty());
    EXPECT_TRUE(Device.GlyphTextures.empty());
    EXPECT_TRUE(Device.MeshBuffers.empty());
    // Back to the count taken after Init: the glyph, both textures and the mesh's two buffers are
    // gone, while the device's own objects survive the scene.
    EXPECT_EQ(Gpu->LiveObjects(), live);

    // Gpu cannot be asked once Release has destroyed it, so the null device writes its last count
    // here. 99 would remain if it were never destroyed.
    size_t leftAtRelease = 99;
    Gpu->LiveAtDestruction = &leftAtRelease;
    Device.Release();
    EXPECT_EQ(Device.Gpu(), nullptr);
    EXPECT_EQ(leftAtRelease, 0u);
}

TEST_F(GraphicsDeviceTest, ALongRunKeepsTheLatestCallsCountsEveryOneAndItsMemoryStaysFlat)
{
    ASSERT_TRUE(InitQuietly());
    Gpu->TakeCalls();
    // CallCount runs on from Init and is not reset by TakeCalls, so the later check compares with
    // this starting value.
    const uint64_t viewports = Gpu->CallCount("SetViewport");
    const size_t live = Gpu->LiveObjects();
    constexpr int frames = 100000;
    size_t heapAfterATenth = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        // About the calls of an engine frame without a scene.
        Device.BindShadowTarget();
        Device.BindMainTarget();
        Gpu->Draw(4, 0);
        Gpu->Present();
        // The heap is measured only after 10000 frames, when the call log has long reached its
        // limit and no longer grows.
        if (frame == frames / 10)
            heapAfterATenth = qwtest::HeapInUse();
    }
    // About 90000 frames follow the measurement, so even one byte lost per frame would exceed the
    // 64 KiB of slack.
    EXPECT_LT(qwtest::HeapInUse(), heapAfterATenth + 64 * 1024);
    EXPECT_EQ(Gpu->CallCount("Present"), uint64_t(frames));
    // Two viewport changes per frame, one for the shadow target and one for the main target.
    EXPECT_EQ(Gpu->CallCount("SetViewport"), viewports + 2 * frames);
    EXPECT_EQ(Gpu->CallCount("NoSuchCall"), 0u);
    EXPECT_EQ(Gpu->LiveObjects(), live);
    const std::vector<std::string> latest = Gpu->TakeCalls();
    // The log keeps only the newest calls up to its limit, while the counts above cover all of
    // them.
    ASSERT_EQ(latest.size(), NullGpuDevice::MaxLoggedCalls);
    EXPECT_EQ(latest.back(), "Present");
    EXPECT_EQ(latest[latest.size() - 2], "Draw 4 0");
    EXPECT_TRUE(Gpu->TakeCalls().empty()) << "taking empties the log";
    // Logging goes on after the full log was taken, starting from an empty one.
    Gpu->Present();
    EXPECT_EQ(Gpu->TakeCalls(), std::vector<std::string>{"Present"});
}
