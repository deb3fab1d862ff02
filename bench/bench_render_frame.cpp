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

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/render/RenderSystem.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/window/WindowHost.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
    std::map<std::string, double> Draws;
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
    benchmark::Shutdown();
    return 0;
}
