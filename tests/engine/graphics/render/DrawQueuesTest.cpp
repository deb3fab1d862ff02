// The draw queues on the null GPU device, read from its call log: batching into instanced draws,
// the shadow routing of submitted items, the program variants each list draws with, and bad
// values from scene data drawing with the defaults.

#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/models/ModelCache.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class DrawQueues : public testing::Test
{
protected:
    void SetUp() override
    {
        qwtest::TestWindow().CreateMainWindow("GameWindow", "Quarrowind - Tessaport", 1280, 720);
        auto gpu = std::make_unique<platform::NullGpuDevice>();
        // The device takes ownership in the next line. This pointer only looks in, to read the
        // call log and to set device options.
        Gpu = gpu.get();
        Graphics::Device.UseGpuDevice(std::move(gpu));
        // gtest allows only one capture of stdout at a time, so TearDown has to end this one, or
        // the next SetUp would abort.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(Graphics::Init(qwtest::TestWindow()));
        ModelCache::Create();
        Graphics::LoadPrimitives();
        int32_t index = -1;
        ASSERT_TRUE(Graphics::LoadTexture("notexture.dds", index, 0));
        ASSERT_TRUE(Graphics::LoadTexture("Crate.png", Crate, 0));
        ASSERT_TRUE(Graphics::Primitives.Box.IsValid());
        Graphics::ShadowLight = 0;
        // Throws away the calls made during setup, so that each test's log begins with its own.
        Gpu->TakeCalls();
    }

    void TearDown() override
    {
        Graphics::ShadowLight = 0;
        // Queued items hold indices of texture views, so the queues are emptied before the
        // resources behind those indices are released.
        for (int q = 0; q < DrawQueueCount; ++q)
            Graphics::ClearQueue(q);
        Graphics::ReleaseSceneResources();
        Graphics::Shutdown();
        ModelCache::Create();
        testing::internal::GetCapturedStdout();
    }

    // A mesh of the given primitive row with a layout, built on demand.
    MeshHandle Mesh(const char* name, ShaderType layout)
    {
        // Every name is looked up in the row of Box, so Plane and Sphere have to be meshes of that
        // row too. The same name with another layout gives a mesh of its own.
        return Graphics::GetMesh(name, int32_t(layout), Graphics::Primitives.Box.Row, -1);
    }

    void Submit(MeshHandle mesh, const RenderData& data, int32_t queue = 0)
    {
        Graphics::Submit(World, mesh.Row, mesh.Mesh, data, queue);
    }

    static RenderData Data(ShaderType type, uint32_t shadowFlags = 0)
    {
        RenderData data;
        data.ShaderType = int32_t(type);
        data.ShadowFlags = shadowFlags;
        return data;
    }

    // The draw calls of the log, "DrawIndexedInstanced <indices> <instances>".
    std::vector<std::string> Draws()
    {
        // Taking the log empties it on the device. It is kept in Calls because
        // ShaderBeforeFirstDraw and some tests look through the same calls afterwards. Draws()
        // therefore has to run first, and each new call replaces what was kept.
        Calls = Gpu->TakeCalls();
        std::vector<std::string> draws;
        for (const std::string& call : Calls)
            if (call.rfind("Draw", 0) == 0)
                draws.push_back(call);
        return draws;
    }

    // The last "SetShader <stage>" before the first draw of the log taken by Draws().
    uint32_t ShaderBeforeFirstDraw(const char* stage) const
    {
        // Stays zero if this stretch of the log has no SetShader for the stage before its first
        // draw, and is also zero if the stage was set to no program. A program still bound from an
        // earlier stretch is not seen.
        uint32_t id = 0;
        const std::string prefix = std::string("SetShader ") + stage + " ";
        for (const std::string& call : Calls)
        {
            if (call.rfind("Draw", 0) == 0)
                break;
            if (call.rfind(prefix, 0) == 0)
                id = uint32_t(std::stoul(call.substr(prefix.size())));
        }
        return id;
    }

    static uint32_t VertexShader(const VertexVariant& v)
    {
        // The log names shaders by id, so a variant is followed through its device index to the
        // program stored there. at() throws on a bad index, which fails the test instead of
        // reading outside the table.
        return Graphics::Device.VertexPrograms.at(size_t(v.DeviceIndex)).Shader.Id;
    }
    static uint32_t PixelShader(const PixelVariant& v)
    {
        return Graphics::Device.PixelPrograms.at(size_t(v.DeviceIndex)).Shader.Id;
    }

    static const ShaderProgram& Program(ShaderType type) { return Graphics::Resources.Programs.at(size_t(type)); }

    platform::NullGpuDevice* Gpu = nullptr;
    std::vector<std::string> Calls;
    Matrix4 World = Matrix4Identity();
    int32_t Crate = -1;
};

} // namespace

TEST_F(DrawQueues, RunsOfEqualItemsBecomeInstancedDrawsOfAtMost512)
{
    const MeshHandle box = Graphics::Primitives.Box; // TextureDiffuse layout, 36 indices
    const MeshHandle colourBox = Mesh("Box", ShaderType::ColorUnlit);
    const MeshHandle terrainBox = Mesh("Box", ShaderType::Terrain);
    struct Case
    {
        const char* Name;
        std::vector<std::pair<MeshHandle, RenderData>> Items;
        std::vector<std::string> Draws;
    };
    // All three start out equal and then differ only in values that are stored per instance, so
    // they can share a draw. The alpha of 0.5 does not split them either, because the blend state
    // stays the same.
    RenderData red = Data(ShaderType::TextureDiffuse), green = red, blue = red;
    red.Colour = {1, 0, 0, 1};
    green.Colour = {0, 1, 0, 1};
    blue.Colour = {0, 0, 1, 0.5f};
    blue.UV1 = {0.25f, 0};
    RenderData crate = red;
    crate.Texture1 = Crate;
    RenderData noDepthWrite = red;
    // Depth state is no reason to end a batch. An item that differs from its neighbour in nothing
    // else joins the same draw.
    noDepthWrite.DepthStencilState = 1;
    // 600 items exceed one batch: 512 go into the first draw and the other 88 into a second.
    std::vector<std::pair<MeshHandle, RenderData>> six(600, {colourBox, Data(ShaderType::ColorUnlit)});
    // Only neighbours in the queue are joined. Red, crate, red takes three draws although the
    // first and the last item would fit together, because items are not regrouped by texture.
    const std::vector<Case> cases = {
        {"colours, UVs and matrices travel per instance",
         {{box, red}, {box, green}, {box, blue}},
         {"DrawIndexedInstanced 36 3"}},
        {"600 colour items", six, {"DrawIndexedInstanced 36 512", "DrawIndexedInstanced 36 88"}},
        {"terrain draws one at a time",
         {{terrainBox, Data(ShaderType::Terrain)}, {terrainBox, Data(ShaderType::Terrain)}},
         {"DrawIndexedInstanced 36 1", "DrawIndexedInstanced 36 1"}},
        {"another texture ends the batch",
         {{box, red}, {box, crate}, {box, red}},
         {"DrawIndexedInstanced 36 1", "DrawIndexedInstanced 36 1", "DrawIndexedInstanced 36 1"}},
        {"another mesh or program ends the batch",
         {{box, red}, {colourBox, Data(ShaderType::ColorUnlit)}, {box, red}},
         {"DrawIndexedInstanced 36 1", "DrawIndexedInstanced 36 1", "DrawIndexedInstanced 36 1"}},
        {"depth alone does not", {{box, red}, {box, noDepthWrite}}, {"DrawIndexedInstanced 36 2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        for (const auto& [mesh, data] : c.Items)
            Submit(mesh, data);
        Graphics::DrawCount = 0;
        Graphics::DrawQueue(0);
        // DrawQueue leaves the items in the queue, so without this the next case would draw them
        // again.
        Graphics::ClearQueue(0);
        EXPECT_EQ(Draws(), c.Draws);
        // Counts draws sent to the device and not items: the 600 colour items add 2.
        EXPECT_EQ(Graphics::DrawCount, c.Draws.size());
    }
}

// Where the device runs instanced draws instance by instance, a small mesh of the mesh programs is
// laid out as copies of itself (a batch's worth, or what a quarter megabyte holds) and a batch is
// one draw of that many copies.
TEST_F(DrawQueues, SmallMeshesDrawAsOneDrawOfCopiesWhereTheDevicePrefersIt)
{
    // Built before MeshCopies is switched on. The number of copies is settled when a mesh is
    // built, so this one keeps a single copy and is still drawn instanced later, while the option
    // is on.
    const MeshHandle plainBox = Mesh("Box", ShaderType::ColorDiffuse);
    Gpu->MeshCopies = true;
    const MeshHandle box = Mesh("Box", ShaderType::ColorUnlit);
    const MeshHandle plane = Mesh("Plane", ShaderType::ColorUnlit);
    const MeshHandle sphere = Mesh("Sphere", ShaderType::ColorUnlit);
    const MeshHandle terrainBox = Mesh("Box", ShaderType::Terrain);
    const auto buffer = [](MeshHandle mesh) -> const MeshBuffer&
    { return Graphics::Device.MeshBuffers.at(size_t(Graphics::FindMeshEntry(mesh)->MeshBuffer)); };
    EXPECT_EQ(buffer(plainBox).Copies, 1u);
    EXPECT_EQ(buffer(sphere).Copies, 1u);
    EXPECT_EQ(buffer(terrainBox).Copies, 1u);
    // The plane is small enough that the batch size of 512 is its limit, not the memory. More
    // copies than a batch has items would never be drawn.
    EXPECT_EQ(buffer(plane).Copies, 512u);

    // The copies, 287 of the box (24 vertices of 32 bytes and 36 indices in a quarter megabyte):
    // each vertex of copy c as in the mesh but for its position's w (c + 1), each index of copy c
    // the mesh's moved on by c times its vertex count.
    const MeshBuffer& copied = buffer(box);
    // One box takes 24 * 32 + 36 * 4 = 912 bytes, and 262144 / 912 = 287.4, rounded down. This is
    // below 512, so batches of boxes end at 287 items.
    ASSERT_EQ(copied.Copies, 287u);
    EXPECT_EQ(copied.IndexCount, 36u);
    const std::vector<uint8_t>& vertexBytes = Gpu->Objects.at(copied.VertexBuffer.Id).Bytes;
    const std::vector<uint8_t>& indexBytes = Gpu->Objects.at(copied.IndexBuffer.Id).Bytes;
    const size_t copyBytes = vertexBytes.size() / 287, vertices = copyBytes / copied.Stride;
    ASSERT_EQ(vertices, 24u);
    ASSERT_EQ(indexBytes.size(), 287u * 36u * 4u);
    const auto floatAt = [&](size_t at)
    {
        float f;
        std::memcpy(&f, vertexBytes.data() + at, sizeof f);
        return f;
    };
    const auto indexAt = [&](size_t i)
    {
        uint32_t v;
        std::memcpy(&v, indexBytes.data() + 4 * i, sizeof v);
        return v;
    };
    for (size_t c : {size_t(0), size_t(1), size_t(286)})
        for (size_t v = 0; v < vertices; ++v)
        {
            SCOPED_TRACE(testing::Message() << "copy " << c << " vertex " << v);
            const size_t at = c * copyBytes + v * copied.Stride;
            EXPECT_EQ(floatAt(at + 12), float(c + 1));
            // The other seven floats of the 32-byte vertex have to match copy 0. Offset 12 is left
            // out, as it holds the w that differs.
            for (size_t k : {size_t(0), size_t(4), size_t(8), size_t(16), size_t(20), size_t(24), size_t(28)})
                EXPECT_EQ(floatAt(at + k), floatAt(v * copied.Stride + k));
        }
    // Copy 286 starts at vertex 286 * 24 = 6864. Without the shift, all copies would draw the
    // vertices of the first one, with its w.
    for (size_t c : {size_t(0), size_t(1), size_t(286)})
        for (size_t i = 0; i < 36; ++i)
            EXPECT_EQ(indexAt(c * 36 + i), indexAt(i) + c * 24) << "copy " << c << " index " << i;

    const std::string sphereIndices = std::to_string(buffer(sphere).IndexCount);
    struct Case
    {
        const char* Name;
        MeshHandle Mesh;
        ShaderType Type;
        int Count;
        std::vector<std::string> Draws;
    };
    // The index count is the number of items times the indices of one mesh, with a single
    // instance. 512 planes of 6 indices make 3072, and the 88 left make 528. 287 boxes of 36 make
    // 10332; after two such batches 26 boxes remain, which make 936. A single box draws only the
    // first copy.
    const std::vector<Case> cases = {
        {"600 planes", plane, ShaderType::ColorUnlit, 600, {"DrawIndexedInstanced 3072 1", "DrawIndexedInstanced 528 1"}},
        {"600 boxes, batches of their copies", box, ShaderType::ColorUnlit, 600,
         {"DrawIndexedInstanced 10332 1", "DrawIndexedInstanced 10332 1", "DrawIndexedInstanced 936 1"}},
        {"one box", box, ShaderType::ColorUnlit, 1, {"DrawIndexedInstanced 36 1"}},
        {"a mesh of many vertices stays instanced", sphere, ShaderType::ColorUnlit, 3,
         {"DrawIndexedInstanced " + sphereIndices + " 3"}},
        {"a mesh made before stays instanced", plainBox, ShaderType::ColorDiffuse, 2, {"DrawIndexedInstanced 36 2"}},
        {"terrain draws one at a time", terrainBox, ShaderType::Terrain, 2,
         {"DrawIndexedInstanced 36 1", "DrawIndexedInstanced 36 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        for (int i = 0; i < c.Count; ++i)
            Submit(c.Mesh, Data(c.Type));
        Graphics::DrawQueue(0);
        Graphics::ClearQueue(0);
        EXPECT_EQ(Draws(), c.Draws);
    }
}

TEST_F(DrawQueues, AWalkBindsOnlyWhatChangesBetweenItems)
{
    RenderData plain = Data(ShaderType::TextureDiffuse), crate = plain;
    crate.Texture1 = Crate;
    Submit(Graphics::Primitives.Box, plain);
    Submit(Graphics::Primitives.Box, crate);
    Graphics::DrawQueue(0);
    // The result is not needed; the call moves the log into Calls for the loop below.
    Draws();
    int meshBinds = 0, vertexBinds = 0, textureBinds = 0;
    for (const std::string& call : Calls)
    {
        // Each comparison adds 1 if the call begins with the given text. The space after the slot
        // number in the texture line keeps other slots that start with 0 from matching.
        meshBinds += call.rfind("SetIndexBuffer", 0) == 0;
        vertexBinds += call.rfind("SetShader VS", 0) == 0;
        textureBinds += call.rfind("SetTexture PS 0 ", 0) == 0;
    }
    EXPECT_EQ(meshBinds, 1);
    EXPECT_EQ(vertexBinds, 1);
    // The texture is all that differs, so it is bound once per item, while mesh and vertex program
    // carry over from the first draw to the second.
    EXPECT_EQ(textureBinds, 2);
}

TEST_F(DrawQueues, ShadowFlagsRouteItemsOnlyWhileAShadowLightExists)
{
    struct Case
    {
        uint32_t Flags;
        uint8_t ShadowLight;
        size_t Main, Casters, Receivers;
    };
    // With a shadow light, only the exact values 15, 240 and 255 are routed. 15 adds the item to
    // the casters and keeps it in the main list, 240 moves it to the receivers, and 255 makes it
    // caster and receiver. 7 lacks a bit, and 0xF1 and 0x1F0 have one too many, so they stay in
    // the main list alone. Without a shadow light the flags change nothing.
    const Case cases[] = {
        {0, 0, 1, 0, 0},   {7, 0, 1, 0, 0},   {15, 0, 1, 0, 0},   {240, 0, 1, 0, 0},
        {255, 0, 1, 0, 0}, {0, 1, 1, 0, 0},   {7, 1, 1, 0, 0},    {15, 1, 1, 1, 0},
        {240, 1, 0, 0, 1}, {255, 1, 0, 1, 1}, {0xF1, 1, 1, 0, 0}, {0x1F0, 1, 1, 0, 0},
    };
    const DrawQueueLists& lists = Graphics::Resources.Queues[1];
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << c.Flags << " shadow light " << int(c.ShadowLight));
        // Set before Submit, because the list is chosen when an item is submitted and not when the
        // queue is drawn.
        Graphics::ShadowLight = c.ShadowLight;
        Submit(Graphics::Primitives.Box, Data(ShaderType::TextureDiffuse, c.Flags), 1);
        EXPECT_EQ(lists.Main.size(), c.Main);
        EXPECT_EQ(lists.Casters.size(), c.Casters);
        EXPECT_EQ(lists.Receivers.size(), c.Receivers);
        Graphics::ClearQueue(1);
    }
}

TEST_F(DrawQueues, EachListDrawsWithItsProgramVariants)
{
    const ShaderProgram& diffuse = Program(ShaderType::TextureDiffuse);
    Graphics::ShadowLight = 1;

    // 240 sends the item to the receivers only, so this one draw shows which variants DrawQueue
    // uses for that list.
    Submit(Graphics::Primitives.Box, Data(ShaderType::TextureDiffuse, 240));
    Graphics::DrawQueue(0);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(ShaderBeforeFirstDraw("VS"), VertexShader(diffuse.ShadowReceive));
    EXPECT_EQ(ShaderBeforeFirstDraw("PS"), PixelShader(diffuse.Shadow));
    Graphics::ClearQueue(0);

    // Casters draw into the shadow map with no pixel program.
    Submit(Graphics::Primitives.Box, Data(ShaderType::TextureDiffuse, 15));
    Graphics::DrawShadowCasters(0);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(ShaderBeforeFirstDraw("VS"), VertexShader(diffuse.ShadowCast));
    EXPECT_EQ(ShaderBeforeFirstDraw("PS"), 0u);
    // No colour target and the shadow map as the other one: the pass writes depth alone, which is
    // why it can do without a pixel program.
    EXPECT_NE(
        std::find(Calls.begin(), Calls.end(), "SetRenderTargets none " + std::to_string(Graphics::Device.ShadowMap.Id)),
        Calls.end());
    // The same item went to the main list too: plain variant and main pixel program.
    Graphics::DrawQueue(0);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(ShaderBeforeFirstDraw("VS"), VertexShader(diffuse.Plain));
    EXPECT_EQ(ShaderBeforeFirstDraw("PS"), PixelShader(diffuse.Main));
    Graphics::ClearQueue(0);

    // An empty caster list leaves the targets alone.
    Graphics::DrawShadowCasters(0);
    // The log was emptied by the last Draws(), so even a single target change made for the empty
    // list would show here.
    EXPECT_TRUE(Gpu->TakeCalls().empty());

    Graphics::ShadowLight = 0;
    Submit(Graphics::Primitives.Box, Data(ShaderType::TextureDiffuse));
    // The overlay pass draws the item from queue 0 with the vertex variant of its own program, but
    // with the pixel program of ColorUnlit in place of the lit one.
    Graphics::DrawOverlayQueue();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(ShaderBeforeFirstDraw("VS"), VertexShader(diffuse.Plain));
    EXPECT_EQ(ShaderBeforeFirstDraw("PS"), PixelShader(Program(ShaderType::ColorUnlit).Main));
}

TEST_F(DrawQueues, LitProgramsDrawWithTheirSunVariantsOnlyInFramesOfOneDirectionalLightAlone)
{
    struct Case
    {
        int32_t Directional, Points, Spots;
        bool ScrollLight;
        bool Sun;
    };
    // Just the first row counts as sun only. Each other row breaks one condition: no directional
    // light, two of them, a point light, a spot light, or a bound scrolling light.
    const Case cases[] = {
        {1, 0, 0, false, true},  {0, 0, 0, false, false}, {2, 0, 0, false, false},
        {1, 1, 0, false, false}, {1, 0, 1, false, false}, {1, 0, 0, true, false},
    };
    const ShaderProgram& lit = Program(ShaderType::TextureDiffuse);
    const ShaderProgram& unlit = Program(ShaderType::TextureUnlit);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Directional << " directional, " << c.Points << " point, " << c.Spots
                                        << " spot, scrolling light " << c.ScrollLight);
        FrameConstants& frame = Graphics::Device.FrameData;
        frame.DirectionalCount = c.Directional;
        frame.PointCount = c.Points;
        frame.SpotCount = c.Spots;
        Graphics::Device.BindScrollLightView(c.ScrollLight ? Graphics::Textures.ViewIndex(Crate) : -1);
        // BeginFrame works out SunOnly from the light counts and the scrolling light, so both have
        // to be in place before it. A later change would not count until the next frame.
        Graphics::BeginFrame();
        EXPECT_EQ(Graphics::SunOnly, c.Sun);
        Gpu->TakeCalls();
        // Flags of 0 draw from the main list and 240 from the receivers, which also needs a shadow
        // light. That covers both pairs of variants: Main with SunMain, and Shadow with SunShadow.
        for (uint32_t flags : {0u, 240u})
        {
            Graphics::ShadowLight = flags ? 1 : 0;
            Submit(Graphics::Primitives.Box, Data(ShaderType::TextureDiffuse, flags));
            Graphics::DrawQueue(0);
            ASSERT_EQ(Draws().size(), 1u);
            const PixelVariant& general = flags ? lit.Shadow : lit.Main;
            const PixelVariant& sun = flags ? lit.SunShadow : lit.SunMain;
            EXPECT_EQ(ShaderBeforeFirstDraw("PS"), PixelShader(c.Sun ? sun : general)) << "shadow flags " << flags;
            Graphics::ClearQueue(0);
        }
        // Unlit programs have only the one.
        Graphics::ShadowLight = 0;
        Submit(Graphics::Primitives.Box, Data(ShaderType::TextureUnlit));
        Graphics::DrawQueue(0);
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(ShaderBeforeFirstDraw("PS"), PixelShader(unlit.Main));
        Graphics::ClearQueue(0);
    }
    // These values are static and outlive the fixture, and TearDown does not touch them. Left as
    // they are, they could change the pixel variants in a later test.
    Graphics::Device.BindScrollLightView(-1);
    Graphics::Device.FrameData = {};
    Graphics::SunOnly = false;
}

TEST_F(DrawQueues, OpaqueRunsDrawNearestFirstWhileBlendedAndDepthlessRunsKeepTheirOrder)
{
    // The camera looks along +z from z = -10, so the items at z 30, 10, 20 and 0 lie 40, 20, 30
    // and 10 in front of it.
    Graphics::CameraPosition = {0, 0, -10};
    Graphics::CameraForward = {0, 0, 1};
    // Submitted far to near.
    std::vector<Matrix4> worlds;
    for (float z : {30.0f, 10.0f, 20.0f, 0.0f})
        worlds.push_back(Matrix4Translation({1, 2, z}));
    struct Case
    {
        int32_t Blend, Depth, Queue;
        bool NearFirst;
    };
    // Near first needs all of these: no blending, the default depth state, and queue 0 or 1. The
    // last three rows each change one of them and have to keep the order of submission.
    const Case cases[] = {
        {int32_t(BlendState::None), int32_t(DepthStencilState::Default), 0, true},
        {int32_t(BlendState::None), int32_t(DepthStencilState::Default), 1, true},
        {int32_t(BlendState::AlphaBlend), int32_t(DepthStencilState::Default), 0, false},
        {int32_t(BlendState::None), int32_t(DepthStencilState::NoDepth), 0, false},
        {int32_t(BlendState::None), int32_t(DepthStencilState::Default), 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "blend " << c.Blend << ", depth " << c.Depth << ", queue " << c.Queue);
        RenderData data = Data(ShaderType::TextureDiffuse);
        data.BlendState = c.Blend;
        data.DepthStencilState = c.Depth;
        const MeshHandle box = Graphics::Primitives.Box;
        for (const Matrix4& world : worlds)
            Graphics::Submit(world, box.Row, box.Mesh, data, c.Queue);
        Graphics::DrawQueue(c.Queue);
        // All four items share one draw, so the log cannot show their order. It is read from the
        // main list instead, which DrawQueue reorders in place.
        EXPECT_EQ(Draws().size(), 1u);
        std::vector<float> order;
        for (const DrawItem& item : Graphics::Resources.Queues[c.Queue].Main)
            order.push_back(Matrix4GetTranslation(*item.World).z);
        const std::vector<float> expected =
            c.NearFirst ? std::vector<float>{0, 10, 20, 30} : std::vector<float>{30, 10, 20, 0};
        EXPECT_EQ(order, expected);
        Graphics::ClearQueue(c.Queue);
    }
    // Runs stay in their order: only the items within each are reordered.
    RenderData plain = Data(ShaderType::TextureDiffuse), crate = plain;
    crate.Texture1 = Crate;
    const MeshHandle box = Graphics::Primitives.Box;
    // The plain run holds z 30 and 0, the crate run 20 and 10. Sorting inside the runs gives 0,
    // 30, 10, 20 in two draws. Sorting across them would give 0, 10, 20, 30 and split the plain
    // items, which takes three draws.
    Graphics::Submit(worlds[0], box.Row, box.Mesh, plain, 0);
    Graphics::Submit(worlds[3], box.Row, box.Mesh, plain, 0);
    Graphics::Submit(worlds[2], box.Row, box.Mesh, crate, 0);
    Graphics::Submit(worlds[1], box.Row, box.Mesh, crate, 0);
    Graphics::DrawQueue(0);
    EXPECT_EQ(Draws().size(), 2u);
    std::vector<float> order;
    for (const DrawItem& item : Graphics::Resources.Queues[0].Main)
        order.push_back(Matrix4GetTranslation(*item.World).z);
    EXPECT_EQ(order, (std::vector<float>{0, 30, 10, 20}));
}

TEST_F(DrawQueues, ValuesOutsideTheirTablesDrawWithTheDefaultsOrNotAtAll)
{
    const int32_t defaultView = Graphics::Textures.ViewIndex(1);
    const uint32_t defaultTexture = Graphics::Device.TextureViews.at(size_t(defaultView)).Id;
    RenderData data = Data(ShaderType::TextureDiffuse);
    // Each of these four values lies outside its table. The item is still queued, with a default
    // in the place of each bad value.
    data.Texture1 = 99;
    data.Texture2 = -5;
    data.BlendState = 9;
    data.DepthStencilState = -3;
    Submit(Graphics::Primitives.Box, data);
    ASSERT_EQ(Graphics::Resources.Queues[0].Main.size(), 1u);
    const DrawItem& item = Graphics::Resources.Queues[0].Main[0];
    // The default view stands in both texture fields of the packed state, one at bit 0 and the
    // other at bit 12, so neither 99 nor -5 has reached the item.
    EXPECT_EQ(item.State, (3u << 30) | uint32_t(defaultView) << 12 | uint32_t(defaultView));
    EXPECT_EQ(item.Depth, 0u);
    Graphics::DrawQueue(0);
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_NE(std::find(Calls.begin(), Calls.end(), "SetTexture PS 0 " + std::to_string(defaultTexture)), Calls.end());
    Graphics::ClearQueue(0);

    // No mesh entry, a program that draws no meshes, or no such queue: nothing is queued.
    for (int32_t type : {-1, 11, 12, 13, 400})
        Submit(Graphics::Primitives.Box, Data(ShaderType(type)));
    // One bad argument at a time: mesh -1, mesh 77, row 5, and then queue 3, one past the last.
    // Each call has to return without queueing anything.
    Graphics::Submit(World, Graphics::Primitives.Box.Row, -1, Data(ShaderType::TextureDiffuse), 0);
    Graphics::Submit(World, Graphics::Primitives.Box.Row, 77, Data(ShaderType::TextureDiffuse), 0);
    Graphics::Submit(World, 5, 0, Data(ShaderType::TextureDiffuse), 0);
    Graphics::Submit(World, Graphics::Primitives.Box.Row, Graphics::Primitives.Box.Mesh,
                     Data(ShaderType::TextureDiffuse), 3);
    for (const DrawQueueLists& lists : Graphics::Resources.Queues)
        EXPECT_TRUE(lists.Main.empty() && lists.Casters.empty() && lists.Receivers.empty());
}

TEST_F(DrawQueues, PresentEmptiesEveryListAndTheShadowLightFlag)
{
    Graphics::ShadowLight = 1;
    for (int32_t q = 0; q < DrawQueueCount; ++q)
        for (uint32_t flags : {0u, 240u, 255u})
            Submit(Graphics::Primitives.Box, Data(ShaderType::TextureDiffuse, flags), q);
    Graphics::Present();
    // The flag lasts for one frame, so it has to be set again before the items of the next frame
    // are submitted, or they all go to the main list.
    EXPECT_EQ(Graphics::ShadowLight, 0);
    for (const DrawQueueLists& lists : Graphics::Resources.Queues)
        EXPECT_TRUE(lists.Main.empty() && lists.Casters.empty() && lists.Receivers.empty());
}
