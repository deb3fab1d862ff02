// The shader programs on the OpenGL back end: start-up compiles and links every one, and meshes
// drawn with them show what the constants, instance data and textures say. Needs a display
// (the test run uses Xvfb) and skips without one. Read-backs are saved under TestOutput/.

#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/render/DrawItem.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/models/ModelCache.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/window/WindowHost.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace platform;

namespace
{

// One texel of a read-back, as 0 to 255 per channel. Alpha is dropped, so no test here checks it.
struct Rgb
{
    int r, g, b;
};

// Graphics on a real window for the whole suite: contexts are slow to make under Xvfb.
class GlShaderPrograms : public testing::Test
{
protected:
    // Runs once before the suite's first test. Both early returns leave Started false; without a
    // display Host also stays null, and SetUp tests Host and its window before anything else. The
    // host is released from its smart pointer into a static raw pointer, so TearDownTestSuite has
    // to delete it.
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY"))
            return;
        Host = CreateSdlWindowHost("GameWindow").release();
        if (!Host->CreateMainWindow("GameWindow", "Shader programs test", DisplaySettings::Width,
                                    DisplaySettings::Height))
            return;
        // Start-up output is captured so that SetUp can show it when Init fails and the first test
        // can search it for failure lines.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Started = Graphics::Init(*Host);
        StartOutput = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        // The start-up errors are taken into their own variable because SetUp discards the
        // device's count before each test.
        if (Started)
            StartErrors = Graphics::Device.Gpu()->TakeErrorCount();
        ModelCache::Create();
    }

    // Graphics goes before the window, since its GL objects need the context that was made on that
    // window. This also runs when no display was found, hence the check on Host.
    static void TearDownTestSuite()
    {
        Graphics::ReleaseSceneResources();
        Graphics::Shutdown();
        ModelCache::Create();
        if (Host)
            Host->DestroyMainWindow();
        delete Host;
        Host = nullptr;
    }

    // Googletest calls TearDown even after a skip or a failed assertion here. Gpu is still null in
    // both cases, which is what TearDown looks at.
    void SetUp() override
    {
        if (!Host || !Host->HasWindow())
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Started) << StartOutput;
        Gpu = Graphics::Device.Gpu();
        // Errors left over from suite-level work or an earlier test are dropped, so that the count
        // in TearDown belongs to this test alone.
        Gpu->TakeErrorCount();
        FrameConstants& frame = Graphics::Device.FrameData;
        // FrameData lives in the static graphics device and outlasts a test. Full ambient and no
        // lights is the common start; a test that needs other light writes it before BeginFrame,
        // which uploads the constants.
        frame.Ambient[0] = frame.Ambient[1] = frame.Ambient[2] = frame.Ambient[3] = 1.0f;
        frame.DirectionalCount = frame.PointCount = frame.SpotCount = 0;
    }

    void TearDown() override
    {
        if (Gpu)
        {
            // Every test that got a device also fails on a GL error, even when its pixels are
            // right.
            EXPECT_EQ(Gpu->TakeErrorCount(), 0u);
        }
        for (GpuTexture t : Textures)
            Gpu->ReleaseTexture(t);
        Textures.clear();
    }

    // Creates a texture and lists it for release in TearDown. A test that passes the texture to
    // the view table must take it off the list again, or it would be released here while the table
    // still holds it.
    GpuTexture Texture(const TextureDesc& desc, std::span<const TextureData> data)
    {
        GpuTexture texture = Gpu->CreateTexture(desc, data);
        EXPECT_TRUE(texture);
        Textures.push_back(texture);
        return texture;
    }

    // Camera at eye looking along forward, 60 degrees, then the frame's clears and uploads.
    void BeginFrame(const Vec3& eye, const Vec3& forward, const Vec3& up, const Vec3& right)
    {
        GraphicsDevice& device = Graphics::Device;
        // SetView takes right, up, forward, while this helper takes forward, up, right. View and
        // projection must be set before the device's BeginFrame, because that call uploads them.
        device.SetView(eye, right, up, forward);
        // 1.0471976 radians is pi / 3, the 60 degrees.
        device.SetProjection(1.0471976f, 16.0f / 9.0f, 0.1f, 100.0f);
        device.SetScreenMatrix(DisplaySettings::Width, DisplaySettings::Height);
        // Blue 0.25 reads back as 64 (0.25 * 255 = 63.75), the background value the tests look
        // for.
        device.ClearColour = {0.0f, 0.0f, 0.25f, 1.0f};
        device.BeginFrame();
        device.BindMainTarget();
        // Each frame starts from the default states, so a test that needs others, such as the sky,
        // sets them after this helper.
        device.SetRasterState(0);
        device.SetBlendState(0);
        device.SetDepthStencilState(0);
    }

    // Selects the program variants in Draw: Main takes the plain vertex and main pixel variant,
    // ShadowReceive the shadow pair, and ShadowCast a vertex variant only, since it writes nothing
    // but depth.
    enum class Pass
    {
        Main,
        ShadowCast,
        ShadowReceive
    };

    // One instance of a mesh entry with the variants of a type's program that a pass uses.
    void Draw(ShaderType type, MeshHandle mesh, const Matrix4& world, int32_t texture1View, Pass pass = Pass::Main)
    {
        GraphicsDevice& device = Graphics::Device;
        const ShaderProgram& program = Graphics::Resources.Programs[size_t(type)];
        const VertexVariant& variant = pass == Pass::Main         ? program.Plain
                                       : pass == Pass::ShadowCast ? program.ShadowCast
                                                                  : program.ShadowReceive;
        const VertexProgramRecord& vs = device.VertexPrograms[size_t(variant.DeviceIndex)];
        Gpu->SetShader(ShaderStage::Vertex, vs.Shader);
        Gpu->SetInputLayout(vs.Layout);
        // The shader is set on the GPU device directly, so the graphics device has to be told
        // which program is current: UploadInstanceData writes to that program's buffer and does
        // nothing without one.
        device.CurrentVertexProgram = variant.DeviceIndex;
        // A caster pass leaves the pixel stage alone; BindShadowTarget has already emptied it.
        if (pass != Pass::ShadowCast)
        {
            const PixelVariant& pixel = pass == Pass::Main ? program.Main : program.Shadow;
            Gpu->SetShader(ShaderStage::Pixel, device.PixelPrograms[size_t(pixel.DeviceIndex)].Shader);
        }
        const MeshEntry* entry = Graphics::FindMeshEntry(mesh);
        ASSERT_NE(entry, nullptr);
        device.BindMeshBuffer(entry->MeshBuffer);
        device.BindTextureView(0, texture1View);
        DrawItem item;
        item.World = &world;
        // The count is zeroed so that the instance is written at the start of the scratch memory.
        // After WriteInstance it gives the number of instances, and times InstanceSize the bytes
        // to upload.
        MeshInstanceCount = 0;
        program.WriteInstance(item, Graphics::Scratch.get());
        device.UploadInstanceData(Graphics::Scratch.get(), uint32_t(MeshInstanceCount) * variant.InstanceSize);
        Gpu->DrawIndexedInstanced(device.MeshBuffers[size_t(entry->MeshBuffer)].IndexCount, 1);
        Gpu->Present();
    }

    // Colour at column x, row y, four bytes per pixel, row after row. In a 1280 wide frame (640,
    // 360) starts at byte (360 * 1280 + 640) * 4 = 1845760. The point must lie inside the frame;
    // there is no range check.
    Rgb Pixel(int x, int y)
    {
        ReadBack();
        const uint8_t* p = &Frame.Rgba[(size_t(y) * size_t(Frame.Width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    // Reads the frame once and keeps it, so Save and several Pixel calls share one copy. A test
    // that draws a second frame must empty Frame first, or it would go on looking at the old
    // pixels.
    void ReadBack()
    {
        if (!Frame.Rgba.empty())
            return;
        ASSERT_TRUE(Gpu->ReadBackFrame(Frame.Rgba, Frame.Width, Frame.Height));
    }

    void Save(const std::string& name)
    {
        ReadBack();
        std::filesystem::create_directories("TestOutput");
        EXPECT_TRUE(WritePngFile("TestOutput/" + name + ".png", Frame));
    }

    // Shared by the whole suite. The members from Gpu on belong to one test, because googletest
    // makes a new fixture object for each.
    static WindowHost* Host;
    static bool Started;
    static std::string StartOutput;
    static uint32_t StartErrors;
    GpuDevice* Gpu = nullptr;
    std::vector<GpuTexture> Textures;
    Image Frame;
};

WindowHost* GlShaderPrograms::Host = nullptr;
bool GlShaderPrograms::Started = false;
std::string GlShaderPrograms::StartOutput;
uint32_t GlShaderPrograms::StartErrors = 0;

// A channel may be off by 3 of 255, which absorbs rounding such as 127.5 becoming 127 or 128.
void ExpectColour(const Rgb& p, int r, int g, int b, int tolerance = 3)
{
    EXPECT_NEAR(p.r, r, tolerance);
    EXPECT_NEAR(p.g, g, tolerance);
    EXPECT_NEAR(p.b, b, tolerance);
}

// Uniform scale on the diagonal and the offset in the last column, to match the row-major M p
// convention that ScreenPoint uses.
Matrix4 Translation(float x, float y, float z, float scale = 1.0f)
{
    Matrix4 m;
    m.m[0] = m.m[5] = m.m[10] = scale;
    m.m[3] = x;
    m.m[7] = y;
    m.m[11] = z;
    return m;
}

// Where a world point lands on the 1280 x 720 target through the camera's constants.
void ScreenPoint(const Vec3& p, int& x, int& y)
{
    const Matrix4& vp = Graphics::Device.ViewData.ViewProjection; // row_major: clip = M p
    float clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = vp.m[4 * r] * p.x + vp.m[4 * r + 1] * p.y + vp.m[4 * r + 2] * p.z + vp.m[4 * r + 3];
    // Divides by w and maps -1..1 to pixels, with y turned round because row 0 is the top: a point
    // on the view axis lands on (640, 360), and y / w = 1 on row 0. The point must be in front of
    // the camera, since w is not checked.
    x = int((clip[0] / clip[3] * 0.5f + 0.5f) * 1280.0f);
    y = int((0.5f - clip[1] / clip[3] * 0.5f) * 720.0f);
}

} // namespace

// Uses what SetUpTestSuite saved instead of starting again. The failing steps of device start-up
// print lines that begin with "Failed", so searching for that word finds them. The names in the
// loops tell which program has no shader or layout.
TEST_F(GlShaderPrograms, StartUpCompilesAndLinksEveryProgram)
{
    EXPECT_EQ(StartOutput.find("Failed"), std::string::npos) << StartOutput;
    EXPECT_EQ(StartErrors, 0u) << "GL errors during start-up";
    EXPECT_EQ(Graphics::Device.VertexPrograms.size(), 17u);
    EXPECT_EQ(Graphics::Device.PixelPrograms.size(), 22u + 14u); // 14 sun variants of the lit programs
    for (const VertexProgramRecord& record : Graphics::Device.VertexPrograms)
    {
        EXPECT_TRUE(record.Shader) << record.Name;
        EXPECT_TRUE(record.Layout) << record.Name;
    }
    for (const PixelProgramRecord& record : Graphics::Device.PixelPrograms)
        EXPECT_TRUE(record.Shader) << record.Name;
}

TEST_F(GlShaderPrograms, ATexturedBoxShowsItsTextureLitByAmbientAndADirectionalLight)
{
    // 8 x 8 texels: orange inside a white frame, a red mark at the top-left corner.
    uint8_t texels[8][8][4];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // The frame is two texels wide: columns and rows 0, 1, 6 and 7. Texels 2 to 5 are
            // orange, so the centre of the face is orange whichever way the texture is turned.
            bool frame = x < 2 || y < 2 || x > 5 || y > 5;
            bool mark = x < 2 && y < 2;
            uint8_t* t = texels[y][x];
            t[0] = 255;
            // The mark is tested first because its texels also count as frame.
            t[1] = mark ? 0 : frame ? 255 : 128;
            t[2] = mark ? 0 : frame ? 255 : 0;
            t[3] = 255;
        }
    // 32 is the row pitch: 8 texels of 4 bytes.
    const TextureData data{texels, 32};
    const int32_t view = Graphics::Device.AddTextureView(Texture({8, 8, 1, false, TextureFormat::RGBA8}, {&data, 1}));
    Textures.pop_back(); // the view table owns it now

    const MeshHandle row = Graphics::LoadModelRow("Primitives.obj");
    const MeshHandle box = Graphics::GetMesh("Box", int32_t(ShaderType::TextureDiffuse), row.Row, -1);
    ASSERT_TRUE(box.IsValid());

    // Half from the ambient light, half from a light shining straight at the face the camera sees.
    FrameConstants& frame = Graphics::Device.FrameData;
    // The light travels along +z, straight into the face turned to the camera at z = -3, so it
    // counts in full: 0.5 ambient + 1.0 * 0.5 = 1, and the orange texel shows unchanged.
    frame.Ambient[0] = frame.Ambient[1] = frame.Ambient[2] = 0.5f;
    frame.DirectionalCount = 1;
    frame.Directional[0] = {{0.0f, 0.0f, 1.0f}, 1.0f, {1.0f, 1.0f, 1.0f}, 0.5f};
    BeginFrame({0, 0, -3}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    Draw(ShaderType::TextureDiffuse, box, Matrix4(), view);
    Save("TextureDiffuseBox");
    ExpectColour(Pixel(640, 360), 255, 128, 0);
    ExpectColour(Pixel(5, 5), 0, 0, 64); // the clear colour around the box

    // Without the light the same face is half as bright.
    frame.DirectionalCount = 0;
    // Forces a new read-back; otherwise Pixel would answer from the lit frame.
    Frame = {};
    BeginFrame({0, 0, -3}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    Draw(ShaderType::TextureDiffuse, box, Matrix4(), view);
    // Ambient alone halves the texel: 255 * 0.5 = 127.5 and 128 * 0.5 = 64.
    ExpectColour(Pixel(640, 360), 128, 64, 0);
    Graphics::ReleaseModelRow(box.Row, box.Mesh);
}

TEST_F(GlShaderPrograms, TheSkyShowsTheCubeFaceTheCameraLooksAt)
{
    // One colour per face: +x, -x, +y, -y, +z, -z.
    const uint8_t colours[6][4] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                   {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}};
    static uint8_t faces[6][16][16][4];
    TextureData data[6];
    for (int f = 0; f < 6; ++f)
    {
        // i runs over the 256 texels of a face: i / 16 is the row and i % 16 the column. A row is
        // 16 * 4 = 64 bytes, the pitch given below.
        for (int i = 0; i < 256; ++i)
            std::memcpy(faces[f][i / 16][i % 16], colours[f], 4);
        data[f] = {faces[f], 64};
    }
    const int32_t view = Graphics::Device.AddTextureView(Texture({16, 16, 1, true, TextureFormat::RGBA8}, data));
    // As with the box texture, the view table now owns the cube and TearDown must not release it
    // too.
    Textures.pop_back();

    const MeshHandle row = Graphics::LoadModelRow("Primitives.obj");
    const MeshHandle sphere = Graphics::GetMesh("Sphere", int32_t(ShaderType::Skymap), row.Row, -1);
    ASSERT_TRUE(sphere.IsValid());

    // One view direction with the index of the colour it must show. Right is the cross product of
    // Up and Forward; a flipped sign would mirror the view.
    struct Look
    {
        const char* Name;
        Vec3 Forward, Up, Right;
        int Face;
    } looks[] = {
        {"SkyPlusZ", {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, 4},
        {"SkyPlusX", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 0},
        {"SkyMinusZ", {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}, 5},
        {"SkyPlusY", {0, 1, 0}, {0, 0, -1}, {1, 0, 0}, 2},
    };
    // An eye away from the origin and different on each axis, so a sky that depended on the
    // camera's position would show.
    const Vec3 eye{3, 1, 2};
    for (const Look& look : looks)
    {
        SCOPED_TRACE(look.Name);
        Frame = {};
        BeginFrame(eye, look.Forward, look.Up, look.Right);
        // The sky sphere sits on the camera, is seen from inside and lands on the far plane. Near
        // the screen's left and right edges the view crosses into the neighbouring faces.
        Graphics::Device.SetRasterState(2);
        // The sky's depth equals the cleared depth of 1, so a strict less-than test would reject
        // all of it.
        Graphics::Device.SetDepthStencilState(int32_t(DepthStencilState::LessEqual));
        Draw(ShaderType::Skymap, sphere, Translation(eye.x, eye.y, eye.z), view);
        Save(look.Name);
        const uint8_t* c = colours[look.Face];
        ExpectColour(Pixel(640, 360), c[0], c[1], c[2]);
        // An off-centre point that still belongs to the same face. With 60 degrees over the height
        // it lies about 0.42 to the right and 0.34 up per unit forward; a cube face ends at 1.
        ExpectColour(Pixel(900, 150), c[0], c[1], c[2]);
    }
    Graphics::ReleaseModelRow(sphere.Row, sphere.Mesh);
}

TEST_F(GlShaderPrograms, AShadowCasterDarkensTheReceiverBelowIt)
{
    const MeshHandle row = Graphics::LoadModelRow("Primitives.obj");
    const MeshHandle box = Graphics::GetMesh("Box", int32_t(ShaderType::ColorDiffuse), row.Row, -1);
    const MeshHandle plane = Graphics::GetMesh("Plane", int32_t(ShaderType::ColorDiffuse), row.Row, -1);
    ASSERT_TRUE(box.IsValid() && plane.IsValid());

    // Sunlight straight down; the shadow camera looks down on the plane from above.
    FrameConstants& frame = Graphics::Device.FrameData;
    frame.Ambient[0] = frame.Ambient[1] = frame.Ambient[2] = 0.2f;
    frame.DirectionalCount = 1;
    // The light meets the plane head on, so a lit point gets 0.2 + 0.8 = 1 and a shadowed one only
    // 0.2, which is 51 of 255.
    frame.Directional[0] = {{0.0f, -1.0f, 0.0f}, 1.0f, {1.0f, 1.0f, 1.0f}, 0.8f};
    // Set before BeginFrame so that the light's matrix and the shadow flag are in the constants it
    // uploads.
    Graphics::Device.SetShadowCamera({0, 10, 0}, {0, -1, 0}, {0, 0, 1}, 0.1f, 20.0f, 12.0f, 12.0f);
    const Vec3 forward{0.0f, -0.6f, 0.8f};
    BeginFrame({0, 8, -8}, forward, {0.0f, 0.8f, 0.6f}, {1, 0, 0});

    const Matrix4 boxWorld = Translation(0, 3, 0, 2.0f);
    const Matrix4 planeWorld = Translation(0, 0, 0, 12.0f);
    // BeginFrame clears only the main depth buffer. The shadow map is cleared here to the far
    // value, where nothing casts a shadow.
    Gpu->ClearDepth(Graphics::Device.ShadowMap, 1.0f);
    Graphics::Device.BindShadowTarget();
    Draw(ShaderType::ColorDiffuse, box, boxWorld, -1, Pass::ShadowCast);

    // The map must stop being the render target before the pixel stage may sample it, so the main
    // target is bound first and slot 2 filled afterwards.
    Graphics::Device.BindMainTarget();
    Gpu->SetTexture(ShaderStage::Pixel, 2, Graphics::Device.ShadowMap);
    Draw(ShaderType::ColorDiffuse, plane, planeWorld, -1, Pass::ShadowReceive);
    Draw(ShaderType::ColorDiffuse, box, boxWorld, -1, Pass::Main);
    // Slot 2 is emptied so that the map does not stay bound for sampling when a later pass renders
    // into it.
    Gpu->SetTexture(ShaderStage::Pixel, 2, {});
    Save("ShadowOnPlane");

    // Below the box only the ambient light is left; beside its shadow the sun adds to it.
    int x = 0, y = 0;
    ScreenPoint({0, 0, -0.5f}, x, y);
    ExpectColour(Pixel(x, y), 51, 51, 51);
    ScreenPoint({4, 0, -0.5f}, x, y);
    ExpectColour(Pixel(x, y), 255, 255, 255);
    Graphics::ReleaseModelRow(box.Row, box.Mesh);
    Graphics::ReleaseMeshEntry(plane.Row, plane.Mesh);
}

// Draw would bind a pixel program, so its steps are repeated by hand with an empty pixel stage.
// The centre, which the box would cover, must keep the clear colour, and TearDown adds that the
// draw raises no GL error.
TEST_F(GlShaderPrograms, ADrawWhosePixelProgramIsMissingLeavesTheFrameAsItWas)
{
    const MeshHandle row = Graphics::LoadModelRow("Primitives.obj");
    const MeshHandle box = Graphics::GetMesh("Box", int32_t(ShaderType::ColorUnlit), row.Row, -1);
    ASSERT_TRUE(box.IsValid());
    BeginFrame({0, 0, -3}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    const ShaderProgram& program = Graphics::Resources.Programs[0];
    const VertexProgramRecord& vs = Graphics::Device.VertexPrograms[size_t(program.Plain.DeviceIndex)];
    Gpu->SetShader(ShaderStage::Vertex, vs.Shader);
    Gpu->SetInputLayout(vs.Layout);
    Graphics::Device.CurrentVertexProgram = program.Plain.DeviceIndex;
    Gpu->SetShader(ShaderStage::Pixel, {});  // as a program entered without its pixel shader
    Graphics::Device.BindMeshBuffer(Graphics::FindMeshEntry(box)->MeshBuffer);
    Matrix4 world;
    DrawItem item;
    item.World = &world;
    MeshInstanceCount = 0;
    WriteColorInstance(item, Graphics::Scratch.get());
    Graphics::Device.UploadInstanceData(Graphics::Scratch.get(), 80);
    // 36 indices are the box's 6 faces of 2 triangles each.
    Gpu->DrawIndexedInstanced(36, 1);
    Gpu->Present();
    ExpectColour(Pixel(640, 360), 0, 0, 64);
    Graphics::ReleaseModelRow(box.Row, box.Mesh);
}
