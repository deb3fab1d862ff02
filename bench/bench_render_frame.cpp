// The cost of drawing a frame.
//
// On the null GPU device: 10 000 renderers sharing 20 meshes, lit by a shadow-casting sun; the
// CPU time of the render system's frame (building the queues, sorting, the walks and their
// submission to the device) and the number of draw calls it issues, for renderers made mesh by
// mesh (as a scene file lists them) and for renderers whose meshes alternate.
//
// On the OpenGL back end under the run's display (Xvfb and llvmpipe in CI): the whole frame of
// 1 000 and of 10 000 lit, shadow-casting cubes at 1280x720 through the instanced queues, and the
// same view drawn by a plain per-object renderer that binds and draws every cube on its own in
// the shadow pass and in the main pass. The figures are printed beside the goal: the instanced
// frame of 10 000 cubes in at most half the per-object time.
//
// The yardstick (built when Irrlicht 1.8 is there): 1, 1 000 and 10 000 lit cubes of one mesh, one
// directional light and no shadows at 1280x720, drawn by our engine and by Irrlicht in alternating
// runs in one process, each frame timed whole (draw, swap and finish); ours/Irrlicht is printed
// beside its goal (at most 0.8 at 1 000 cubes, 0.4 at 10 000). Beside it, the same cubes drawn by
// hand in a GL context of their own (instanced, no engine around them) over Irrlicht's time: what
// the driver itself asks of any renderer of that scene. The floor: a bare clear and swap of our
// window, against which our empty frame (a camera and a light) should take at most 1.3 times.

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/render/RenderSystem.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/window/WindowHost.h"

#include <benchmark/benchmark.h>
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if QW_HAVE_IRRLICHT
#include "bench/PeerCubeScene.h"
#endif
// Last: the X headers behind it define words such as None and Bool.
#include <epoxy/glx.h>

namespace
{

constexpr int kFramesPerIteration = 10;

// One engine at a time, on the null window or on a real one, with an empty scene.
struct BenchEngine
{
    std::unique_ptr<platform::WindowHost> Host;
    Engine* Instance = nullptr;

    bool Start(bool realWindow)
    {
        Stop();
        if (realWindow && !std::getenv("DISPLAY"))
            return false;
        Host = realWindow ? platform::CreateSdlWindowHost("GameWindow") : platform::CreateNullWindowHost();
        if (!Host->CreateMainWindow("GameWindow", "Render benchmark", 1280, 720))
            return false;
        platform::SetWindowHost(Host.get());
        AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
        Instance = Engine::Instance();
        if (!Instance->Init(*Host))
            return false;
        Graphics::SetViewport(DisplaySettings::Width, DisplaySettings::Height, false);
        Graphics::Letterbox = false;
        Instance->Objects.ScenePath = "Assets\\Scenes\\NoSuchScene.scn";
        Instance->Frame();
        return true;
    }

    void Stop()
    {
        if (!Instance)
            return;
        Engine::Shutdown();
        platform::SetWindowHost(nullptr);
        Host->DestroyMainWindow();
        Host.reset();
        Instance = nullptr;
    }

    GameObject* Object(const char* name, const Vec3& position)
    {
        GameObject* o = Instance->Objects.Create(name);
        o->GetTransform()->SetPosition(position);
        return o;
    }

    void CameraAndSun(const Vec3& eye, float pitchDegrees)
    {
        GameObject* camera = Object("Camera", eye);
        camera->AddComponent(Camera::ClassTypeId);
        camera->GetTransform()->SetEulerDegrees(pitchDegrees, 0, 0);
        GameObject* sun = Object("Sun", {});
        sun->AddComponent(Light::ClassTypeId);
        sun->GetLight()->CastShadows = true;
        sun->GetTransform()->SetEulerDegrees(50, 30, 0);
        Graphics::ShadowArea = 400.0f;
    }

    Renderer* Cube(const Vec3& position, const char* mesh, int32_t shader)
    {
        GameObject* o = Object("Cube", position);
        Renderer* r = static_cast<Renderer*>(o->AddComponent(Renderer::ClassTypeId));
        r->SetShaderType(shader);
        r->SetMeshPath("Primitives.obj");
        r->SetMeshName(mesh);
        r->RenderData.ShadowFlags = ShadowCastBits | ShadowReceiveBits;
        return r;
    }
};

BenchEngine& Bench()
{
    static BenchEngine bench;
    return bench;
}

// 20 meshes: the seven primitives in two layouts and six of them in a third.
const char* const kMeshNames[] = {"Box", "Sphere", "Teapot", "Plane", "Cylinder", "Arrow", "Viewer"};
const int32_t kLayouts[] = {int32_t(ShaderType::ColorDiffuse), int32_t(ShaderType::TextureDiffuse),
                            int32_t(ShaderType::TextureUnlit)};

void BM_RenderSystemFrame10000Renderers20Meshes(benchmark::State& state)
{
    const bool alternating = state.range(0) != 0;
    BenchEngine& bench = Bench();
    if (!bench.Start(false))
        return state.SkipWithError("no null engine");
    bench.CameraAndSun({0, 60, -160}, 20);
    constexpr int kCount = 10000, kMeshes = 20;
    for (int i = 0; i < kCount; ++i)
    {
        const int mesh = alternating ? i % kMeshes : i / (kCount / kMeshes);
        const Vec3 at(float(i % 100) * 2.0f - 100.0f, 0.5f, float(i / 100) * 2.0f);
        bench.Cube(at, kMeshNames[mesh % 7], kLayouts[mesh / 7]);
    }
    bench.Instance->Frame();
    Engine& e = *bench.Instance;
    uint32_t draws = 0;
    for (auto _ : state)
    {
        e.Cameras.Update(0.01f);
        e.Lights.Update(0.01f);
        Graphics::BeginFrame();
        Graphics::UploadLights();
        e.Renderers.Update(0.01f);
        draws = Graphics::DrawCount;
        Graphics::Present();
    }
    state.counters["draw_calls"] = draws;
    bench.Stop();
}

// Cubes in a square grid, all in view of a camera above them; the sun casts their shadows.
bool CubeScene(int count)
{
    BenchEngine& bench = Bench();
    if (!bench.Start(true))
        return false;
    const int side = int(std::ceil(std::sqrt(double(count))));
    const float spacing = 1.6f, half = side * spacing * 0.5f;
    bench.CameraAndSun({0, half * 1.1f + 8.0f, -half * 1.2f - 6.0f}, 40);
    GameObject* ground = bench.Object("Ground", {0, 0, 0});
    ground->GetTransform()->SetScale({half * 2.4f, 1, half * 2.4f});
    Renderer* g = static_cast<Renderer*>(ground->AddComponent(Renderer::ClassTypeId));
    g->SetShaderType(int32_t(ShaderType::ColorDiffuse));
    g->SetMeshPath("Primitives.obj");
    g->SetMeshName("Plane");
    g->RenderData.ShadowFlags = ShadowReceiveBits;
    for (int i = 0; i < count; ++i)
        bench.Cube({float(i % side) * spacing - half, 0.5f, float(i / side) * spacing - half}, "Box",
                   int32_t(ShaderType::ColorDiffuse));
    bench.Instance->Frame();
    bench.Instance->Frame();
    return true;
}

// Waits until the GPU has finished the frames issued so far.
void Finish()
{
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    Graphics::Device.Gpu()->ReadBackFrame(rgba, w, h);
}

template <typename DrawFrame> void TimeFrames(benchmark::State& state, DrawFrame drawFrame)
{
    for (auto _ : state)
    {
        Finish();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFramesPerIteration; ++f)
            drawFrame();
        Finish();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / kFramesPerIteration);
    }
}

void BM_GlWholeFrameInstanced(benchmark::State& state)
{
    if (!CubeScene(int(state.range(0))))
        return state.SkipWithError("no display");
    TimeFrames(state, [] { Bench().Instance->Frame(); });
    state.counters["draw_calls"] = Graphics::DrawCount;
    Bench().Stop();
}

// A renderer without batching: every renderer is bound and drawn alone, as a caster and then
// as a receiver, with the same programs and the same frame around it.
void DrawEachRenderer(RenderSystem& renderers, bool casters)
{
    GraphicsDevice& device = Graphics::Device;
    platform::GpuDevice& gpu = *device.Gpu();
    for (int32_t i = renderers.Count(); i-- > 0;)
    {
        Renderer& r = *renderers.GetAt(i);
        const MeshEntry* entry = Graphics::FindMeshEntry(r.Mesh);
        if (!r.IsAliveAndActive() || !entry || (casters && !(r.RenderData.ShadowFlags & ShadowCastBits)))
            continue;
        const ShaderProgram& program = Graphics::Resources.Programs[size_t(r.RenderData.ShaderType)];
        const VertexVariant& vertex = casters ? program.ShadowCast : program.ShadowReceive;
        const VertexProgramRecord& vs = device.VertexPrograms[size_t(vertex.DeviceIndex)];
        gpu.SetShader(platform::ShaderStage::Vertex, vs.Shader);
        gpu.SetInputLayout(vs.Layout);
        device.CurrentVertexProgram = vertex.DeviceIndex;
        if (!casters)
        {
            gpu.SetShader(platform::ShaderStage::Pixel,
                          device.PixelPrograms[size_t(program.Shadow.DeviceIndex)].Shader);
            device.BindTextureView(0, Graphics::Textures.ViewIndex(r.RenderData.Texture1));
        }
        device.BindMeshBuffer(entry->MeshBuffer);
        DrawItem item;
        item.World = &r.GetOwner()->GetTransform()->GetWorldMatrix();
        std::memcpy(item.Colour, &r.RenderData.Colour, sizeof item.Colour);
        MeshInstanceCount = 0;
        program.WriteInstance(item, Graphics::Scratch.get());
        device.UploadInstanceData(Graphics::Scratch.get(), vertex.InstanceSize);
        gpu.DrawIndexedInstanced(device.MeshBuffers[size_t(entry->MeshBuffer)].IndexCount, 1);
        ++Graphics::DrawCount;
    }
    MeshInstanceCount = 0;
}

void PerObjectFrame()
{
    Engine& e = *Bench().Instance;
    Graphics::ApplyPendingResolution();
    e.Transforms.Update();
    e.Cameras.Update(0.01f);
    e.Lights.Update(0.01f);
    Graphics::BeginFrame();
    Graphics::UploadLights();
    Graphics::BeginShadowPass();
    Graphics::SetRasterState(2);
    DrawEachRenderer(e.Renderers, true);
    Graphics::SetRasterState(0);
    Graphics::BeginMainPass();
    DrawEachRenderer(e.Renderers, false);
    Graphics::Present();
}

void BM_GlFramePerObject(benchmark::State& state)
{
    if (!CubeScene(int(state.range(0))))
        return state.SkipWithError("no display");
    TimeFrames(state, PerObjectFrame);
    state.counters["draw_calls"] = Graphics::DrawCount;
    Bench().Stop();
}

// The yardstick's scene: cubes of one mesh in a square grid on the ground, all in view of a camera
// looking down at kViewPitch degrees; one directional light, no shadows.
constexpr float kViewPitch = 40.0f;
constexpr float kCubeSpacing = 1.6f;
constexpr int kYardstickRounds = 6;
constexpr int kYardstickFrames = 20;
constexpr float kSunPitch = 50.0f, kSunYaw = 30.0f;

struct GridView
{
    int Side = 1;
    float Half = 0.0f;
    Vec3 Eye;
};

GridView GridFor(int count)
{
    GridView view;
    view.Side = int(std::ceil(std::sqrt(double(count))));
    view.Half = view.Side * kCubeSpacing * 0.5f;
    view.Eye = {0, view.Half * 1.1f + 8.0f, -view.Half * 1.2f - 6.0f};
    return view;
}

Vec3 GridCell(const GridView& view, int i)
{
    return {float(i % view.Side) * kCubeSpacing - view.Half, 0.5f, float(i / view.Side) * kCubeSpacing - view.Half};
}

bool PlainCubeScene(int count)
{
    BenchEngine& bench = Bench();
    if (!bench.Start(true))
        return false;
    const GridView view = GridFor(count);
    GameObject* camera = bench.Object("Camera", view.Eye);
    camera->AddComponent(Camera::ClassTypeId);
    camera->GetTransform()->SetEulerDegrees(kViewPitch, 0, 0);
    GameObject* sun = bench.Object("Sun", {});
    sun->AddComponent(Light::ClassTypeId);
    sun->GetTransform()->SetEulerDegrees(kSunPitch, kSunYaw, 0);
    for (int i = 0; i < count; ++i)
    {
        Renderer* r = bench.Cube(GridCell(view, i), "Box", int32_t(ShaderType::ColorDiffuse));
        r->RenderData.ShadowFlags = 0;
    }
    bench.Instance->Frame();
    bench.Instance->Frame();
    return true;
}

// Our window's context made current again after another library's: SDL skips the call when it
// believes its context is still current, so it is let go first.
struct OurContext
{
    SDL_Window* Window = SDL_GL_GetCurrentWindow();
    SDL_GLContext Context = SDL_GL_GetCurrentContext();
    void Use() const
    {
        SDL_GL_MakeCurrent(Window, nullptr);
        SDL_GL_MakeCurrent(Window, Context);
    }
};

double SecondsOf(int frames, void (*frame)())
{
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        frame();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void OurFrame()
{
    Bench().Instance->Frame();
}

#if QW_HAVE_IRRLICHT
// A plain instanced GL renderer of the yardstick's scene: the same cubes drawn by hand in a
// context of its own on our window, with nothing of an engine around them. One
// mesh of 24 vertices, the instance records (world rows and colour) in a buffer texture, 512
// instances a draw, a pixel program reading a normal and a colour, the depth cleared with its
// stencil; our conventions (clip origin, depth range, clockwise fronts, mirrored z).
class BareGlCubes
{
public:
    bool Start(const std::vector<float>& cells, const Matrix4& viewProjection)
    {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        Context = SDL_GL_CreateContext(window);
        if (!Context)
            return false;
        SDL_GL_MakeCurrent(window, Context);
        SDL_GL_SetSwapInterval(0);
        Count = int(cells.size() / 3);
        std::memcpy(ViewProjection, viewProjection.m, sizeof ViewProjection);
        Program = Link();
        std::vector<float> vertices;
        std::vector<uint32_t> indices;
        BuildCube(vertices, indices);
        IndexCount = GLsizei(indices.size());
        glCreateBuffers(1, &Vertices);
        glNamedBufferData(Vertices, GLsizeiptr(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
        glCreateBuffers(1, &Indices);
        glNamedBufferData(Indices, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        std::vector<float> records;
        for (size_t i = 0; i + 2 < cells.size(); i += 3)
            records.insert(records.end(), {1, 0, 0, cells[i], 0, 1, 0, cells[i + 1], 0, 0, 1, cells[i + 2], 0, 0, 0,
                                           1, 0.8f, 0.8f, 0.8f, 1});
        glCreateBuffers(1, &Records);
        glNamedBufferData(Records, GLsizeiptr(std::max<size_t>(records.size(), 4) * 4), records.data(), GL_STATIC_DRAW);
        glCreateTextures(GL_TEXTURE_BUFFER, 1, &RecordView);
        glTextureBuffer(RecordView, GL_RGBA32F, Records);
        glCreateVertexArrays(1, &Layout);
        for (GLuint a = 0; a < 2; ++a)
        {
            glEnableVertexArrayAttrib(Layout, a);
            glVertexArrayAttribFormat(Layout, a, 4, GL_FLOAT, GL_FALSE, a * 16);
            glVertexArrayAttribBinding(Layout, a, 0);
        }
        glVertexArrayVertexBuffer(Layout, 0, Vertices, 0, 32);
        glVertexArrayElementBuffer(Layout, Indices);
        Base = glGetUniformLocation(Program, "base");
        glProgramUniformMatrix4fv(Program, glGetUniformLocation(Program, "viewProjection"), 1, GL_TRUE, ViewProjection);
        glProgramUniform1i(Program, glGetUniformLocation(Program, "records"), 0);
        return Program != 0;
    }

    void Use() const { SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), Context); }

    void Frame() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1280, 720);
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(Program);
        glBindVertexArray(Layout);
        glBindTextureUnit(0, RecordView);
        for (int first = 0; first < Count; first += 512)
        {
            glUniform1i(Base, first);
            glDrawElementsInstanced(GL_TRIANGLES, IndexCount, GL_UNSIGNED_INT, nullptr, std::min(512, Count - first));
        }
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
    }

    // Leaves no context current.
    void Stop()
    {
        if (!Context)
            return;
        Use();
        glDeleteProgram(Program);
        glDeleteVertexArrays(1, &Layout);
        glDeleteTextures(1, &RecordView);
        const GLuint buffers[3] = {Vertices, Indices, Records};
        glDeleteBuffers(3, buffers);
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
        SDL_GL_DeleteContext(Context);
        Context = nullptr;
    }

private:
    static GLuint Link()
    {
        static const char* const vertexText = R"(#version 450 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 normal;
uniform samplerBuffer records;
uniform mat4 viewProjection;
uniform int base;
out vec3 worldNormal;
out vec4 colour;
void main()
{
    int at = (gl_InstanceID + base) * 5;
    mat4 world = transpose(mat4(texelFetch(records, at), texelFetch(records, at + 1), texelFetch(records, at + 2),
                                texelFetch(records, at + 3)));
    gl_Position = viewProjection * (world * vec4(position.xyz, 1.0));
    worldNormal = mat3(world) * normal.xyz;
    colour = texelFetch(records, at + 4);
})";
        static const char* const pixelText = R"(#version 450 core
in vec3 worldNormal;
in vec4 colour;
out vec4 result;
void main()
{
    float sun = max(dot(normalize(worldNormal), normalize(vec3(0.4, 0.8, -0.4))), 0.0);
    result = vec4(colour.rgb * (0.2 + 0.8 * sun), colour.a);
})";
        const GLuint program = glCreateProgram();
        const char* const texts[2] = {vertexText, pixelText};
        const GLenum stages[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
        for (int s = 0; s < 2; ++s)
        {
            const GLuint shader = glCreateShader(stages[s]);
            glShaderSource(shader, 1, &texts[s], nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

    // The unit cube as the model reader makes it: faces wound counter-clockwise seen from
    // outside in the file's right-handed space, then z mirrored; position and normal as float4.
    static void BuildCube(std::vector<float>& vertices, std::vector<uint32_t>& indices)
    {
        const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& n : normals)
        {
            // u along the face, w = n x u, so (u, w, n) is right-handed and the corners run
            // counter-clockwise seen from outside.
            const float u[3] = {n[0] != 0 ? 0.0f : 1.0f, n[0] != 0 ? 1.0f : 0.0f, 0};
            const float w[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
            const uint32_t first = uint32_t(vertices.size() / 8);
            for (const auto& c : corners)
            {
                float p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = 0.5f * (n[k] + c[0] * u[k] + c[1] * w[k]);
                vertices.insert(vertices.end(), {p[0], p[1], -p[2], 0, n[0], n[1], -n[2], 0});
            }
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }

    SDL_GLContext Context = nullptr;
    GLuint Program = 0, Vertices = 0, Indices = 0, Records = 0, RecordView = 0, Layout = 0;
    GLint Base = -1;
    GLsizei IndexCount = 0;
    int Count = 0;
    float ViewProjection[16] = {};
};

BareGlCubes gBare;
void BareFrame() { gBare.Frame(); }

// Ours and Irrlicht's frames of the same scene in alternating runs; the manual time is ours.
void BM_GlYardstick(benchmark::State& state)
{
    const int count = int(state.range(0));
    if (!PlainCubeScene(count))
        return state.SkipWithError("no display");
    const OurContext ours;
    const GridView view = GridFor(count);
    std::vector<float> cells;
    for (int i = 0; i < count; ++i)
    {
        const Vec3 at = GridCell(view, i);
        cells.insert(cells.end(), {at.x, at.y, at.z});
    }
    const float pitch = kViewPitch * 3.14159265f / 180.0f;
    const float eye[3] = {view.Eye.x, view.Eye.y, view.Eye.z}, forward[3] = {0, -std::sin(pitch), std::cos(pitch)};
    const float sun[3] = {kSunPitch, kSunYaw, 0};
    if (!PeerCubeScene::Start(cells.data(), count, eye, forward, sun, Camera::DefaultFieldOfView,
                              Camera::DefaultNearClip, Camera::DefaultFarClip))
    {
        ours.Use();
        Bench().Stop();
        return state.SkipWithError("no Irrlicht OpenGL device");
    }
    const bool bare = gBare.Start(cells, Graphics::Device.ViewData.ViewProjection);
    double ourSeconds = 0, peerSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
    {
        double mine = 0;
        for (int round = 0; round < kYardstickRounds; ++round)
        {
            ours.Use();
            mine += SecondsOf(kYardstickFrames, OurFrame);
            PeerCubeScene::Use();
            peerSeconds += SecondsOf(kYardstickFrames, PeerCubeScene::Frame);
            if (bare)
            {
                gBare.Use();
                bareSeconds += SecondsOf(kYardstickFrames, BareFrame);
            }
        }
        ourSeconds += mine;
        state.SetIterationTime(mine / (kYardstickRounds * kYardstickFrames));
    }
    state.counters["draw_calls"] = Graphics::DrawCount;
    state.counters["peer_ms"] = 1000.0 * peerSeconds / double(state.iterations() * kYardstickRounds * kYardstickFrames);
    state.counters["ratio"] = peerSeconds > 0 ? ourSeconds / peerSeconds : 0.0;
    if (bare)
        state.counters["bare_ratio"] = peerSeconds > 0 ? bareSeconds / peerSeconds : 0.0;
    gBare.Stop();
    PeerCubeScene::Stop();
    ours.Use();
    Bench().Stop();
}
BENCHMARK(BM_GlYardstick)->Arg(1)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
#endif

// The floor: the bare clear and swap of our window, in alternating runs with our empty frame (a
// camera and a light); the manual time is the empty frame's. The clear sets its own write masks:
// our frame ends with depth writes off, and a clear under that mask would leave the depth buffer
// alone and time a colour-only frame. Depth goes with the stencil, the window's cheapest way to
// clear its packed depth buffer, as our frame clears it.
void BareClearAndSwap()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1280, 720);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
}

void BM_GlEmptyFrameOverFloor(benchmark::State& state)
{
    if (!PlainCubeScene(0))
        return state.SkipWithError("no display");
    double ourSeconds = 0, floorSeconds = 0;
    for (auto _ : state)
    {
        double mine = 0;
        for (int round = 0; round < kYardstickRounds; ++round)
        {
            mine += SecondsOf(kYardstickFrames, OurFrame);
            floorSeconds += SecondsOf(kYardstickFrames, BareClearAndSwap);
        }
        ourSeconds += mine;
        state.SetIterationTime(mine / (kYardstickRounds * kYardstickFrames));
    }
    state.counters["floor_ms"] = 1000.0 * floorSeconds / double(state.iterations() * kYardstickRounds * kYardstickFrames);
    state.counters["ratio"] = floorSeconds > 0 ? ourSeconds / floorSeconds : 0.0;
    Bench().Stop();
}
BENCHMARK(BM_GlEmptyFrameOverFloor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RenderSystemFrame10000Renderers20Meshes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlWholeFrameInstanced)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlFramePerObject)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

class FiguresReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
            {
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
                auto draws = run.counters.find("draw_calls");
                if (draws != run.counters.end())
                    Draws[run.benchmark_name()] = draws->second.value;
                for (const auto& [key, counter] : run.counters)
                    Counters[run.benchmark_name()][key] = counter.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
    std::map<std::string, double> Draws;
    std::map<std::string, std::map<std::string, double>> Counters;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto figure = [&](const std::string& name, const char* what)
    {
        auto t = reporter.Times.find(name);
        if (t == reporter.Times.end())
            return -1.0;
        std::printf("%s: %.2f ms, %.0f draw calls\n", what, t->second, reporter.Draws[name]);
        return t->second;
    };
    figure("BM_RenderSystemFrame10000Renderers20Meshes/0",
           "Render system frame, 10 000 renderers of 20 meshes made mesh by mesh (null device, CPU)");
    figure("BM_RenderSystemFrame10000Renderers20Meshes/1",
           "Render system frame, 10 000 renderers of 20 meshes alternating (null device, CPU)");
    figure("BM_GlWholeFrameInstanced/1000/iterations:3/manual_time", "Whole frame, 1 000 cubes, instanced (GL)");
    const double instanced =
        figure("BM_GlWholeFrameInstanced/10000/iterations:3/manual_time", "Whole frame, 10 000 cubes, instanced (GL)");
    figure("BM_GlFramePerObject/1000/iterations:3/manual_time", "Frame, 1 000 cubes, one draw per object (GL)");
    const double plain =
        figure("BM_GlFramePerObject/10000/iterations:3/manual_time", "Frame, 10 000 cubes, one draw per object (GL)");
    if (instanced > 0 && plain > 0)
        std::printf("10 000 cubes: instanced %.1f ms against %.1f ms per object (%.0f %%); goal at most 50 %%: %s\n",
                    instanced, plain, 100.0 * instanced / plain, instanced <= 0.5 * plain ? "met" : "NOT met");
    // Ours over the peer's (or the floor's) time, against its goal.
    auto ratio = [&](const std::string& name, const char* what, const char* other, double goal)
    {
        auto t = reporter.Times.find(name);
        if (t == reporter.Times.end())
            return;
        auto& c = reporter.Counters[name];
        const double theirs = c.count("peer_ms") ? c["peer_ms"] : c["floor_ms"];
        std::printf("%s: ours %.2f ms, %s %.2f ms, ours/%s %.2f", what, t->second, other, theirs, other, c["ratio"]);
        if (goal > 0)
            std::printf("; goal at most %.1f: %s", goal, c["ratio"] <= goal ? "met" : "NOT met");
        std::printf("\n");
        if (c.count("bare_ratio"))
            std::printf("%s: bare instanced GL/%s %.2f (the same cubes drawn by hand, no engine)\n", what, other,
                        c["bare_ratio"]);
    };
    ratio("BM_GlYardstick/1/iterations:2/manual_time", "Yardstick, 1 cube", "Irrlicht", 0);
    ratio("BM_GlYardstick/1000/iterations:2/manual_time", "Yardstick, 1 000 cubes", "Irrlicht", 0.8);
    ratio("BM_GlYardstick/10000/iterations:2/manual_time", "Yardstick, 10 000 cubes", "Irrlicht", 0.4);
    ratio("BM_GlEmptyFrameOverFloor/iterations:3/manual_time", "Empty frame against a bare clear and swap", "floor",
          1.3);
    benchmark::Shutdown();
    return 0;
}
