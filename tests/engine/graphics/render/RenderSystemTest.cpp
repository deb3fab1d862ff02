// Renderers and the render system in the running engine on the null devices, read from the GPU
// device's call log and buffers: the field table, the pass order, the transparent sort, the
// sky, the overlay and the bad values scene files can hold.

#include "engine/graphics/render/RenderSystem.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/app/ProgramEntry.h"
#include "engine/core/settings/StartSettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class RenderSystemFrame : public qwtest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Gpu = static_cast<platform::NullGpuDevice*>(Graphics::Device.Gpu());
        // The GUI pass draws only the software cursor here; hidden, it leaves the scene's draws.
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }

    static void Set(Component* c, const char* field, const std::string& text) { qwtest::SetField(c, field, text); }
    static std::string Get(Component* c, const char* field) { return qwtest::FieldText(c, field); }

    GameObject* Camera(Vec3 position = {0, 0, -10})
    {
        GameObject* o = engine->Objects.Create("Cam");
        o->AddComponent(Camera::ClassTypeId);
        o->GetTransform()->SetPosition(position);
        return o;
    }

    void Sun()
    {
        GameObject* o = engine->Objects.Create("Sun");
        o->AddComponent(Light::ClassTypeId);
        o->GetLight()->CastShadows = true;
        o->GetTransform()->SetEulerDegrees(60, 0, 0);
    }

    // A renderer of a primitive, its fields set in table order as the scene reader does.
    Renderer* Box(Vec3 position, int style = 0, const char* mesh = "Box", const char* shader = "4")
    {
        GameObject* o = engine->Objects.Create("Box");
        o->GetTransform()->SetPosition(position);
        Component* r = o->AddComponent(Renderer::ClassTypeId);
        Set(r, "ShaderType", shader);
        Set(r, "MeshPath", "Primitives.obj");
        Set(r, "MeshName", mesh);
        Set(r, "RenderStyle", std::to_string(style));
        return static_cast<Renderer*>(r);
    }

    // The frame's calls of these kinds: draws as "draw <instances>", raster states and targets
    // by their table entry ("raster 2", "shadow target", "main target").
    std::vector<std::string> PassLog()
    {
        std::vector<std::string> log;
        for (const std::string& call : Gpu->TakeCalls())
        {
            if (call.rfind("DrawIndexedInstanced", 0) == 0)
                log.push_back("draw " + call.substr(call.rfind(' ') + 1));
            else if (call.rfind("SetRasterState ", 0) == 0)
            {
                const uint32_t id = uint32_t(std::stoul(call.substr(15)));
                for (int i = 0; i < RasterStateCount; ++i)
                    if (Graphics::Device.RasterStates[i].Id == id)
                        log.push_back("raster " + std::to_string(i));
            }
            else if (call == "SetRenderTargets none " + std::to_string(Graphics::Device.ShadowMap.Id))
                log.push_back("shadow target");
            else if (call.rfind("SetRenderTargets back", 0) == 0)
                log.push_back("main target");
            else if (call.rfind("SetShader VS ", 0) == 0)
                LastVertexShaders.push_back(uint32_t(std::stoul(call.substr(13))));
        }
        return log;
    }

    // The colours of the instances last uploaded for a vertex program (96-byte textured records).
    std::vector<float> UploadedReds(const VertexVariant& variant, int count)
    {
        const auto& record = Graphics::Device.VertexPrograms.at(size_t(variant.DeviceIndex));
        const std::vector<uint8_t>& bytes = Gpu->Objects.at(record.InstanceBuffer.Id).Bytes;
        std::vector<float> reds;
        for (int i = 0; i < count; ++i)
        {
            float r = 0;
            std::memcpy(&r, bytes.data() + 96 * i + 64, 4);
            reds.push_back(r);
        }
        return reds;
    }

    static const ShaderProgram& Diffuse() { return Graphics::Resources.Programs.at(4); }

    platform::NullGpuDevice* Gpu = nullptr;
    std::vector<uint32_t> LastVertexShaders;
};

} // namespace

TEST_F(RenderSystemFrame, TheFieldTableIsInItsOrderAndReadsBack)
{
    Renderer* r = Box({});
    const char* names[] = {"Active",      "ShaderType",     "MeshPath",         "MeshName", "Texture1",
                           "Texture2",    "BlendState",     "RenderStyle",      "Color",    "UV1",
                           "CastShadows", "ReceiveShadows", "DepthStencilState"};
    ASSERT_EQ(r->GetFieldCount(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_STREQ(r->GetFieldName(i), names[i]);
    EXPECT_EQ(Get(r, "MeshPath"), "Primitives.obj");
    EXPECT_EQ(Get(r, "MeshName"), "Box");
    EXPECT_EQ(Get(r, "Texture1"), "notexture.dds");
    EXPECT_EQ(r->RenderData.Texture1, 1);
    Set(r, "Texture1", "NoSuchTexture.png");
    EXPECT_EQ(r->RenderData.Texture1, 1);
    Set(r, "Texture2", "Crate.png");
    EXPECT_EQ(Get(r, "Texture2"), "Crate.png");
    Set(r, "CastShadows", "1");
    EXPECT_EQ(r->RenderData.ShadowFlags, 0x0Fu);
    Set(r, "ReceiveShadows", "1");
    EXPECT_EQ(r->RenderData.ShadowFlags, 0xFFu);
    Set(r, "CastShadows", "0");
    EXPECT_EQ(r->RenderData.ShadowFlags, 0xF0u);
    Set(r, "UV1", "0.25 0.5");
    EXPECT_EQ(Get(r, "UV1"), "0.25 0.5");
}

TEST_F(RenderSystemFrame, MeshNamesGiveBackTheOldEntryAndNeverFallBackToIt)
{
    Renderer* a = Box({});
    Renderer* b = Box({}, 0, "Sphere");
    const MeshHandle box = a->Mesh;
    auto count = [](MeshHandle h)
    { return Graphics::Resources.ModelRows.at(size_t(h.Row)).Meshes.at(size_t(h.Mesh)).ReferenceCount; };
    const int32_t boxUsers = count(box);
    Set(a, "MeshName", "Box");
    EXPECT_EQ(a->Mesh, box);
    EXPECT_EQ(count(box), boxUsers);
    Set(a, "MeshName", "Teapot");
    EXPECT_EQ(count(box), boxUsers - 1);
    EXPECT_TRUE(a->Mesh.IsValid());
    Set(b, "MeshName", "NoSuchMesh");
    EXPECT_EQ(b->Mesh, (MeshHandle{box.Row, -1}));
    // A second path gives the first row's references back.
    const int32_t rowUsers = Graphics::Resources.ModelRows.at(size_t(box.Row)).ReferenceCount;
    Set(a, "MeshPath", "Primitives.obj");
    EXPECT_EQ(Graphics::Resources.ModelRows.at(size_t(box.Row)).ReferenceCount, rowUsers);
    // Removing the renderer twice gives its references back once.
    const int32_t index = a->Index;
    engine->Renderers.Remove(index);
    engine->Renderers.Remove(index);
    EXPECT_EQ(Graphics::Resources.ModelRows.at(size_t(box.Row)).ReferenceCount, rowUsers - 1);
}

TEST_F(RenderSystemFrame, ShadowPassThenOpaqueDoubleSidedAndTransparentTwice)
{
    Camera();
    Sun();
    Box({0, 0, 0}, 0)->RenderData.ShadowFlags = 255;
    Box({2, 0, 0}, 1);
    Box({-2, 0, 0}, 2);
    Box({-4, 0, 0}, 3); // not a style: never drawn
    RunFrame();
    PassLog();
    RunFrame();
    const std::vector<std::string> expected = {
        "shadow target", "raster 2",                          // the shadow pass
        "shadow target", "draw 1",                            // queue 0's caster
        "raster 0",      "main target", "draw 1",             // queue 0: the receiver
        "raster 2",      "draw 1",                            // queue 1
        "raster 3",      "draw 1",      "raster 4", "draw 1", // queue 2, back faces then front faces
        "raster 2",                                           // the GUI pass
        "raster 1",                                           // the overlay pass
    };
    EXPECT_EQ(PassLog(), expected);
    EXPECT_EQ(Graphics::DrawCount, 5u);
}

TEST_F(RenderSystemFrame, TransparentRenderersAreDrawnBackToFrontAndTiesByDescendingPoolIndex)
{
    Camera({0, 0, -10});
    // Pool order 0..3; distances 10, 14, 10, 6 from the eye.
    const float reds[] = {0.1f, 0.2f, 0.3f, 0.4f};
    const Vec3 places[] = {{0, 0, 0}, {0, 0, 4}, {0, 0, 0}, {0, 0, -4}};
    for (int i = 0; i < 4; ++i)
        Box(places[i], 2)->RenderData.Colour = {reds[i], 0, 0, 0.5f};
    RunFrame();
    const std::vector<float> order = {0.2f, 0.3f, 0.1f, 0.4f};
    EXPECT_EQ(UploadedReds(Diffuse().Plain, 4), order);
}

TEST_F(RenderSystemFrame, ATransparentReceiverIsDrawnTwiceFromTheReceiverListOnly)
{
    Camera();
    Sun();
    Box({}, 2)->RenderData.ShadowFlags = 240;
    RunFrame();
    PassLog();
    LastVertexShaders.clear();
    RunFrame();
    const auto log = PassLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "draw 1"), 2);
    const uint32_t receive = Graphics::Device.VertexPrograms.at(size_t(Diffuse().ShadowReceive.DeviceIndex)).Shader.Id;
    // The GUI pass binds its own vertex program after the scene's.
    const uint32_t gui =
        Graphics::Device.VertexPrograms.at(size_t(Graphics::Resources.Programs.at(11).Plain.DeviceIndex)).Shader.Id;
    // So does the particle pass.
    const uint32_t particles =
        Graphics::Device.VertexPrograms.at(size_t(Graphics::Resources.ParticleVertex.DeviceIndex)).Shader.Id;
    LastVertexShaders.erase(std::remove_if(LastVertexShaders.begin(), LastVertexShaders.end(),
                                           [&](uint32_t id) { return id == gui || id == particles; }),
                            LastVertexShaders.end());
    ASSERT_FALSE(LastVertexShaders.empty());
    for (uint32_t id : LastVertexShaders)
        EXPECT_EQ(id, receive);
}

TEST_F(RenderSystemFrame, BadValuesFromSceneFilesDrawWithDefaultsOrNotAtAll)
{
    Camera();
    Renderer* wrongBlend = Box({});
    Set(wrongBlend, "BlendState", "9");
    Set(wrongBlend, "DepthStencilState", "-7");
    Renderer* fourteen = Box({}, 0, "Box", "14");
    EXPECT_EQ(fourteen->RenderData.ShaderType, 0);
    Renderer* thirteen = Box({}, 0, "Box", "13");
    EXPECT_EQ(thirteen->RenderData.ShaderType, 13);
    EXPECT_FALSE(thirteen->Mesh.IsValid());
    Renderer* gui = Box({}, 0, "Box", "11");
    EXPECT_FALSE(gui->Mesh.IsValid());
    // A program change the mesh cannot follow keeps the old program, with the game's line.
    testing::internal::CaptureStdout();
    wrongBlend->SetShaderType(12);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Shader change to 12 was unsuccessful.\n");
    EXPECT_EQ(wrongBlend->RenderData.ShaderType, 4);
    RunFrame();
    PassLog();
    RunFrame();
    const auto log = PassLog();
    // The blend-9 box and the ColorUnlit box; the refused ones draw nothing.
    EXPECT_EQ(std::count(log.begin(), log.end(), "draw 1"), 2);
    EXPECT_EQ(Graphics::Device.CurrentBlend, 0);
    EXPECT_EQ(Gpu->TakeErrorCount(), 0u);
}

TEST_F(RenderSystemFrame, WithoutACameraOnlyTheClearColourIsDrawnWithNoErrors)
{
    Box({});
    engine->Sky.SetTexture("Sky_Cube.dds");
    ASSERT_NE(engine->Sky.RenderData.Texture1, -1);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i)
        RunFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const auto calls = Gpu->TakeCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Draw", 0) == 0; }),
              0);
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "SetRenderTargets back " + std::to_string(Graphics::Device.DepthBuffer.Id)),
              calls.end());
    EXPECT_EQ(Gpu->TakeErrorCount(), 0u);
}

TEST_F(RenderSystemFrame, TheSkyIsDrawnFirstAroundTheEye)
{
    Camera({1, 2, 3});
    Box({});
    engine->Sky.SetTexture("Sky_Cube.dds");
    RunFrame();
    PassLog();
    LastVertexShaders.clear();
    RunFrame();
    const auto log = PassLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "raster 2");
    EXPECT_EQ(log[1], "draw 1");
    const ShaderProgram& sky = Graphics::Resources.Programs.at(size_t(ShaderType::Skymap));
    EXPECT_EQ(LastVertexShaders.at(0), Graphics::Device.VertexPrograms.at(size_t(sky.Plain.DeviceIndex)).Shader.Id);
    EXPECT_EQ(Matrix4GetTranslation(engine->Sky.World), Vec3(1, 2, 3));
    // Unloading takes the sky away.
    engine->ClearScene();
    EXPECT_EQ(engine->Sky.RenderData.Texture1, -1);
}

TEST_F(RenderSystemFrame, DestroyingARenderedObjectOrTheCameraObjectIsSafe)
{
    GameObject* cam = Camera();
    Renderer* r = Box({});
    const MeshHandle box = r->Mesh;
    const int32_t users = Graphics::Resources.ModelRows.at(size_t(box.Row)).Meshes.at(size_t(box.Mesh)).ReferenceCount;
    RunFrame();
    r->GetOwner()->Destroy();
    RunFrame(); // still drawn this frame, removed at its end
    EXPECT_EQ(Graphics::Resources.ModelRows.at(size_t(box.Row)).Meshes.at(size_t(box.Mesh)).ReferenceCount, users - 1);
    Box({});
    cam->Destroy();
    RunFrame(); // the camera goes at the frame's end
    Gpu->TakeCalls();
    RunFrame();
    const auto calls = Gpu->TakeCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Draw", 0) == 0; }),
              0);
    EXPECT_EQ(Gpu->TakeErrorCount(), 0u);
}

TEST_F(RenderSystemFrame, ResizesAndTheStartSizeKeepTheShadowSamplerAndScrollTextureBound)
{
    engine->Lights.SetScrollTexture("Crate.png");
    const int32_t scrollView = Graphics::Device.ScrollLightView;
    ASSERT_NE(scrollView, -1);
    const uint32_t scrollId = Graphics::Device.TextureViews.at(size_t(scrollView)).Id;
    auto check = [&](const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(Gpu->Bound.Samplers[1][2].Id, Graphics::Device.Samplers[2].Id);
        EXPECT_EQ(Gpu->Bound.Resources[1][5], scrollId);
    };
    EXPECT_TRUE(Graphics::Device.Resize(1024, 576));
    check("resize");
    EXPECT_FALSE(Graphics::Device.Resize(0, 0));
    check("zero size");
    // As after start-up, where the program entry has cleared the letterbox flag: the swap chain
    // takes the start size and the window goes full screen; the game resolution stays.
    Graphics::Letterbox = false;
    StartWindowSize() = {1600, 900};
    RunFrame();
    check("start size");
    EXPECT_EQ(Gpu->SwapWidth, 1600);
    EXPECT_EQ(DisplaySettings::Width, 1280);
    EXPECT_EQ(DisplaySettings::FullScreen, 1);
    EXPECT_FALSE(StartWindowSize().Requested());
    SetDisplayMode(1280, 720, false);
    // The shadow map is bound again by the next main pass.
    Camera();
    RunFrame();
    EXPECT_EQ(Gpu->Bound.Resources[1][2], Graphics::Device.ShadowMap.Id);
}

TEST_F(RenderSystemFrame, TheStartSizeIsTriedTwiceAndThenCleared)
{
    Graphics::Letterbox = false;
    Gpu->FailCall("ResizeSwapChain");
    StartWindowSize() = {1024, 768};
    RunFrame();
    EXPECT_EQ(Gpu->SwapWidth, 1024);
    EXPECT_EQ(Gpu->SwapHeight, 768);
    EXPECT_EQ(Gpu->CallCount("ResizeSwapChain"), 2u);
    EXPECT_FALSE(StartWindowSize().Requested());
    RunFrame();
    EXPECT_EQ(Gpu->CallCount("ResizeSwapChain"), 2u);
    SetDisplayMode(1280, 720, false);
}

// The camera at (0, 0, -10) looks along +z; the right edge of its view at z = 0 lies at the
// half-width. A box wholly outside the view is not drawn in the main pass, yet still casts into
// the shadow map while it lies in the shadow camera's box (100 across, centred on the camera).
TEST_F(RenderSystemFrame, RenderersOutsideTheViewOrTheShadowBoxAreNotDrawnThere)
{
    Camera();
    Sun();
    Renderer* box = Box({});
    const MeshEntry* entry = Graphics::FindMeshEntry(box->Mesh);
    ASSERT_NE(entry, nullptr);
    const float edge = std::tan(Camera::DefaultFieldOfView * 0.5f) * DisplaySettings::Aspect * 10.0f;
    const float clear = edge + std::fabs(entry->Centre.x) + std::fabs(entry->HalfExtents.x) + 1.0f;
    struct Case
    {
        const char* What;
        Vec3 Position;
        uint32_t ShadowFlags;
        int MainDraws, CasterDraws;
    };
    const Case cases[] = {
        {"inside", {0, 0, 0}, 0, 1, 0},
        {"straddling the right edge", {edge, 0, 0}, 0, 1, 0},
        {"behind the camera", {0, 0, -20}, 0, 0, 0},
        {"right of the view", {clear, 0, 0}, 0, 0, 0},
        {"left of the view, receiving", {-clear, 0, 0}, ShadowReceiveBits, 0, 0},
        {"inside, casting and receiving", {0, 0, 0}, ShadowCastBits | ShadowReceiveBits, 1, 1},
        {"behind the camera, casting", {0, 0, -20}, ShadowCastBits, 0, 1},
        {"behind the camera, casting and receiving", {0, 0, -20}, ShadowCastBits | ShadowReceiveBits, 0, 1},
        {"outside the shadow box, casting", {0, 0, -210}, ShadowCastBits, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        box->GetOwner()->GetTransform()->SetPosition(c.Position);
        box->RenderData.ShadowFlags = c.ShadowFlags;
        // The shadow camera the programs see is placed a frame late.
        RunFrame();
        PassLog();
        RunFrame();
        int main = 0, casters = 0;
        bool inShadowPass = false;
        for (const std::string& call : PassLog())
        {
            if (call == "shadow target")
                inShadowPass = true;
            else if (call == "main target")
                inShadowPass = false;
            else if (call.rfind("draw ", 0) == 0)
                ++(inShadowPass ? casters : main);
        }
        EXPECT_EQ(main, c.MainDraws);
        EXPECT_EQ(casters, c.CasterDraws);
        EXPECT_EQ(Graphics::DrawCount, uint32_t(c.MainDraws + c.CasterDraws));
    }
}
