// Start-up cost of the shader programs under the display the run has (Xvfb and llvmpipe in CI):
// every program compiled from HLSL to GLSL alone, the graphics device set up without programs,
// and the whole Graphics::Init with every program compiled and linked as a GL program. The
// figures are printed beside the start-up goal.

#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/render/DrawItem.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/models/ModelCache.h"
#include "engine/platform/gpu/ShaderCompiler.h"
#include "engine/platform/window/WindowHost.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace
{

// Compared with the first-frame benchmark alone, and strictly: a time of exactly 2000 ms prints as
// not met. The result does not change the exit code.
constexpr double kStartUpGoalMs = 2000.0;

// The window is made on the first call and shared by the benchmarks that need one; the static
// pointer keeps ownership, so callers must not delete it. Returns null without DISPLAY or when the
// window cannot be created, and in the latter case the next call tries again.
platform::WindowHost* Window()
{
    static std::unique_ptr<platform::WindowHost> host;
    if (!host && std::getenv("DISPLAY"))
    {
        host = platform::CreateSdlWindowHost("GameWindow");
        if (!host->CreateMainWindow("GameWindow", "Shader start-up benchmark", DisplaySettings::Width,
                                    DisplaySettings::Height))
            host.reset();
    }
    return host.get();
}

void BM_CompileEveryProgramFromHlsl(benchmark::State& state)
{
    auto compiler = platform::CreateHlslShaderCompiler();
    int files = 0;
    for (auto _ : state)
    {
        // Reset in each iteration, so the counter reports the files of one pass and not the sum
        // over five.
        files = 0;
        // The path is relative, so the benchmark must be started from the folder that holds
        // shaders; directory_iterator throws if it cannot open it.
        for (const auto& entry : std::filesystem::directory_iterator("shaders"))
        {
            const std::string ext = entry.path().extension().string();
            if (ext != ".vs" && ext != ".ps")
                continue;
            // The extension picks both the entry point and the stage: a .vs file compiles from VS
            // as a vertex shader, a .ps file from PS as a pixel shader.
            const bool vertex = ext == ".vs";
            platform::CompiledShader out;
            std::string log;
            if (!compiler->CompileFile(entry.path().string(), vertex ? "VS" : "PS",
                                       vertex ? platform::ShaderStage::Vertex : platform::ShaderStage::Pixel, out, log))
            {
                state.SkipWithError(("cannot compile " + entry.path().string()).c_str());
                return;
            }
            ++files;
        }
    }
    state.counters["files"] = files;
}

void BM_DeviceWithoutPrograms(benchmark::State& state)
{
    platform::WindowHost* window = Window();
    if (!window)
    {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state)
    {
        // A new device in each iteration, so its construction and release are timed too. main
        // subtracts this figure from the full Graphics::Init time to estimate the share of the
        // programs.
        GraphicsDevice device;
        if (!device.Init(window->NativeHandle(), DisplaySettings::Width, DisplaySettings::Height))
        {
            state.SkipWithError("no OpenGL device");
            return;
        }
        device.Release();
    }
}

void BM_GraphicsInitWithEveryProgram(benchmark::State& state)
{
    platform::WindowHost* window = Window();
    if (!window)
    {
        state.SkipWithError("no display");
        return;
    }
    size_t linked = 0;
    for (auto _ : state)
    {
        if (!Graphics::Init(*window))
        {
            state.SkipWithError("no OpenGL device");
            return;
        }
        // Restarted per iteration, as Init builds the programs anew after each Shutdown. Vertex
        // and pixel records are added into one number, and a record without a shader adds 0.
        linked = 0;
        for (const VertexProgramRecord& record : Graphics::Device.VertexPrograms)
            linked += bool(record.Shader);
        for (const PixelProgramRecord& record : Graphics::Device.PixelPrograms)
            linked += bool(record.Shader);
        Graphics::Shutdown();
    }
    state.counters["programs"] = double(linked);
}

// One instance with a vertex and pixel variant: GL drivers finish a program's code at its first
// draw, so the first frame pays for what the link left over.
void DrawOnce(const ShaderProgram& program, const VertexVariant& vertex, const PixelVariant& pixel)
{
    GraphicsDevice& device = Graphics::Device;
    // A negative index means the variant has no program on the device; returning here keeps it
    // from being used as an array index below.
    if (vertex.DeviceIndex < 0 || pixel.DeviceIndex < 0)
        return;
    const VertexProgramRecord& vs = device.VertexPrograms[size_t(vertex.DeviceIndex)];
    device.Gpu()->SetShader(platform::ShaderStage::Vertex, vs.Shader);
    device.Gpu()->SetInputLayout(vs.Layout);
    // The shader was set on Gpu() directly, so the device's own note of the current vertex program
    // is brought into line by hand.
    device.CurrentVertexProgram = vertex.DeviceIndex;
    device.Gpu()->SetShader(platform::ShaderStage::Pixel, device.PixelPrograms[size_t(pixel.DeviceIndex)].Shader);
    Matrix4 world;
    DrawItem item;
    // The item holds just a pointer, so world has to outlive the WriteInstance call.
    item.World = &world;
    // Cleared before the instance is written, so that a count left by an earlier draw does not
    // carry over.
    MeshInstanceCount = 0;
    if (program.WriteInstance)
        program.WriteInstance(item, Graphics::Scratch.get());
    device.UploadInstanceData(Graphics::Scratch.get(), vertex.InstanceSize);
    // The draw must match what the caller bound: a box is 6 faces of 2 triangles, so 6 * 2 * 3 =
    // 36 indices, while a program without WriteVertices draws the 4 vertices of a GUI quad.
    if (program.WriteVertices)
        device.Gpu()->DrawIndexedInstanced(36, 1);
    else
        device.Gpu()->Draw(4, 0);
}

// The whole graphics start-up: set-up with every program, then a first frame that draws with
// each program's variants (the skinned one takes the box without bones, so it draws nothing).
void BM_StartUpToFirstFrame(benchmark::State& state)
{
    platform::WindowHost* window = Window();
    if (!window)
    {
        state.SkipWithError("no display");
        return;
    }
    // Done ahead of the loop, so it is not part of the measured time.
    ModelCache::Create();
    for (auto _ : state)
    {
        if (!Graphics::Init(*window))
        {
            state.SkipWithError("no OpenGL device");
            return;
        }
        GraphicsDevice& device = Graphics::Device;
        const int32_t row = Graphics::LoadModelRow("Primitives.obj").Row;
        device.BeginFrame();
        device.BindMainTarget();
        // The loop index is both the program's slot and the type passed to GetMesh, so each mesh
        // program asks for the box under its own shader type.
        for (int32_t type = 0; type < ShaderTypeCount; ++type)
        {
            const ShaderProgram& program = Graphics::Resources.Programs[size_t(type)];
            if (program.WriteVertices)
            {
                const MeshEntry* entry = Graphics::FindMeshEntry(Graphics::GetMesh("Box", type, row, -1));
                // When the box has no entry, -1 is bound in place of a buffer and the loop carries
                // on with the draws.
                device.BindMeshBuffer(entry ? entry->MeshBuffer : -1);
                device.Gpu()->SetTopology(platform::Topology::TriangleList);
            }
            else
                device.BeginGUIQuads();
            // Plain is paired with Main and ShadowReceive with Shadow; DrawOnce drops a pair if
            // either half is absent.
            DrawOnce(program, program.Plain, program.Main);
            DrawOnce(program, program.ShadowReceive, program.Shadow);
        }
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        device.Gpu()->Present();
        // Draw calls may merely be queued by the driver. Reading the pixels back waits for the
        // rendering to finish, which brings that work, and any program code completed at the first
        // draw, into the measured time.
        device.Gpu()->ReadBackFrame(pixels, width, height);
        // Released while the device still exists, before Shutdown, so the next iteration starts by
        // loading the model row again.
        Graphics::ReleaseSceneResources();
        Graphics::Shutdown();
    }
    ModelCache::Create();
}

// Fixed counts stop the library from repeating these slow set-ups until its minimum time is
// reached.
BENCHMARK(BM_CompileEveryProgramFromHlsl)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeviceWithoutPrograms)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GraphicsInitWithEveryProgram)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the usual console table and also keeps the times, which main needs after the run for its
// summary.
class TimesReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Failed or empty runs are not stored, so main's find misses them and leaves out their
        // line. The key is the bare function name, without the iterations suffix that the full
        // benchmark name carries; the time is in the benchmark's own unit, here milliseconds.
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                Times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto device = reporter.Times.find("BM_DeviceWithoutPrograms");
    auto whole = reporter.Times.find("BM_GraphicsInitWithEveryProgram");
    auto hlsl = reporter.Times.find("BM_CompileEveryProgramFromHlsl");
    if (hlsl != reporter.Times.end())
        std::printf("HLSL to GLSL, every program: %.1f ms\n", hlsl->second);
    // Needs both figures, as the programs' share is a difference: 900 ms for the whole and 150 ms
    // for the bare device would print 750 ms. They come from separate runs, so noise in either one
    // shifts the result.
    if (device != reporter.Times.end() && whole != reporter.Times.end())
        std::printf("Graphics set-up: %.1f ms, of which the programs (compile and GL link): %.1f ms\n", whole->second,
                    whole->second - device->second);
    auto first = reporter.Times.find("BM_StartUpToFirstFrame");
    if (first != reporter.Times.end())
        std::printf("Graphics set-up and a first frame drawing with every program: %.1f ms; goal %.0f ms: %s\n",
                    first->second, kStartUpGoalMs, first->second < kStartUpGoalMs ? "met" : "NOT met");
    benchmark::Shutdown();
    return 0;
}
