// Loading 100 PNG and 100 DDS textures of 512x512 through the texture table, against the floor:
// decoding the same PNG files with stb_image alone (stb_image does not read DDS, so the DDS floor
// is reading the files' bytes). The table runs on the null device (decode, mip chain, device
// call) and, with a display, on the OpenGL device (the upload as well). The DDS files are BC1
// with full mip chains, as game textures usually are; one run decodes their blocks in software,
// as for a device without S3TC. Figures per texture are printed at the end.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/textures/TextureCache.h"
#include "engine/platform/assets/DdsFile.h"
#include "engine/platform/system/FileSystem.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "engine/platform/window/WindowHost.h"

namespace fs = std::filesystem;

namespace
{

constexpr int kCount = 100;
constexpr int kSize = 512;

std::string PngName(int i) { return "bench_" + std::to_string(i) + ".png"; }
std::string DdsName(int i) { return "bench_" + std::to_string(i) + ".dds"; }

// The files, written once per run into a folder of their own that becomes the working folder.
class BenchFiles
{
public:
    BenchFiles()
    {
        Previous = fs::current_path();
        Folder = fs::temp_directory_path() /
                 ("qw_bench_textures_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(Folder / "Assets" / "Textures");
        fs::current_path(Folder);
        for (int i = 0; i < kCount; ++i)
        {
            // Smooth colour waves with some grain: compresses like a real texture, not like a flat fill.
            platform::Image image{kSize, kSize, std::vector<uint8_t>(size_t(kSize) * kSize * 4)};
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    uint8_t* p = &image.Rgba[(size_t(y) * kSize + x) * 4];
                    const float u = x * (0.02f + i * 0.0003f), v = y * 0.03f;
                    const int grain = int(((uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(i) * 83492791u) >> 8) & 15);
                    p[0] = uint8_t(120 + 100 * std::sin(u) + grain);
                    p[1] = uint8_t(120 + 100 * std::cos(v + i) + grain);
                    p[2] = uint8_t(120 + 90 * std::sin(u + v));
                    p[3] = 255;
                }
            platform::WritePngFile("Assets/Textures/" + PngName(i), image);
            platform::DdsImage dds;
            dds.Width = dds.Height = kSize;
            dds.MipLevels = platform::FullMipCount(kSize, kSize);
            platform::LayoutDdsImage(dds);
            std::copy(image.Rgba.begin(), image.Rgba.end(), dds.Data.begin());
            platform::GenerateDdsMips(dds);
            std::vector<uint8_t> bytes;
            platform::WriteDds(platform::EncodeDdsBlocks(dds, platform::DdsFormat::BC1), bytes);
            platform::WriteFileAtomically("Assets/Textures/" + DdsName(i), std::string(bytes.begin(), bytes.end()));
        }
    }

    ~BenchFiles()
    {
        std::error_code error;
        fs::current_path(Previous, error);
        fs::remove_all(Folder, error);
    }

    fs::path Previous;
    fs::path Folder;
};

void EnsureFiles()
{
    static BenchFiles files;
}

void PerTexture(benchmark::State& state)
{
    state.counters["per_texture"] =
        benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PngStbOnly(benchmark::State& state)
{
    EnsureFiles();
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i)
        {
            platform::Image image;
            if (!platform::LoadImageFile("Assets\\Textures\\" + PngName(i), image))
                return state.SkipWithError("stb_image could not decode a file");
            benchmark::DoNotOptimize(image.Rgba.data());
        }
    PerTexture(state);
}

void BM_DdsFileBytesOnly(benchmark::State& state)
{
    EnsureFiles();
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i)
        {
            std::vector<uint8_t> bytes;
            if (!platform::ReadBinaryFile("Assets\\Textures\\" + DdsName(i), bytes))
                return state.SkipWithError("a file could not be read");
            benchmark::DoNotOptimize(bytes.data());
        }
    PerTexture(state);
}

// One scene's worth: the placeholder, the hundred files, then the unload.
void LoadScene(benchmark::State& state, GraphicsDevice& device, std::string (*name)(int))
{
    TextureCache cache(device);
    for (auto _ : state)
    {
        cache.AddPlaceholder();
        for (int i = 0; i < kCount; ++i)
        {
            int32_t index = -1;
            if (!cache.Load(name(i), index, 0))
                return state.SkipWithError("the texture table could not load a file");
        }
        device.ReleaseSceneResources();
        cache.Clear();
    }
    PerTexture(state);
}

GraphicsDevice& NullDevice(bool blockFormats)
{
    static std::map<bool, std::unique_ptr<GraphicsDevice>> devices;
    std::unique_ptr<GraphicsDevice>& device = devices[blockFormats];
    if (!device)
    {
        device = std::make_unique<GraphicsDevice>();
        auto gpu = std::make_unique<platform::NullGpuDevice>();
        gpu->BlockFormats = blockFormats;
        device->UseGpuDevice(std::move(gpu));
        device->Init(nullptr, 1280, 720);
    }
    return *device;
}

// The OpenGL device on a small window, or null without a display.
GraphicsDevice* GlDevice()
{
    static std::unique_ptr<platform::WindowHost> host;
    static std::unique_ptr<GraphicsDevice> device;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        if (!std::getenv("DISPLAY"))
            return nullptr;
        host = platform::CreateSdlWindowHost("GameWindow");
        if (!host || !host->CreateMainWindow("GameWindow", "texture bench", 64, 64))
            return nullptr;
        device = std::make_unique<GraphicsDevice>();
        if (!device->Init(host->NativeHandle(), 64, 64))
            device.reset();
    }
    return device.get();
}

void BM_PngTableNullDevice(benchmark::State& state)
{
    EnsureFiles();
    LoadScene(state, NullDevice(true), PngName);
}

void BM_DdsTableNullDevice(benchmark::State& state)
{
    EnsureFiles();
    LoadScene(state, NullDevice(true), DdsName);
}

void BM_DdsTableNullDeviceDecodingBlocks(benchmark::State& state)
{
    EnsureFiles();
    LoadScene(state, NullDevice(false), DdsName);
}

void BM_PngTableGlDevice(benchmark::State& state)
{
    EnsureFiles();
    if (GraphicsDevice* device = GlDevice())
        return LoadScene(state, *device, PngName);
    state.SkipWithError("no display for the OpenGL device");
}

void BM_DdsTableGlDevice(benchmark::State& state)
{
    EnsureFiles();
    if (GraphicsDevice* device = GlDevice())
        return LoadScene(state, *device, DdsName);
    state.SkipWithError("no display for the OpenGL device");
}

BENCHMARK(BM_PngStbOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngTableNullDevice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngTableGlDevice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DdsFileBytesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DdsTableNullDevice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DdsTableNullDeviceDecodingBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DdsTableGlDevice)->Unit(benchmark::kMillisecond)->Iterations(3);

// The console report, plus each benchmark's time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                Times[run.run_name.function_name] = run.GetAdjustedRealTime() / kCount;
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> Times;  // milliseconds per texture
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n512x512 textures, milliseconds per texture (100 per scene):\n");
    for (const auto& [name, ms] : reporter.Times)
        std::printf("  %-40s %8.3f\n", name.c_str(), ms);
    auto ratio = [&](const char* a, const char* b) {
        auto x = reporter.Times.find(a), y = reporter.Times.find(b);
        if (x != reporter.Times.end() && y != reporter.Times.end() && y->second > 0.0)
            std::printf("  %s / %s: %.2f\n", a, b, x->second / y->second);
    };
    ratio("BM_PngTableNullDevice", "BM_PngStbOnly");
    ratio("BM_PngTableGlDevice", "BM_PngStbOnly");
    benchmark::Shutdown();
    return 0;
}
