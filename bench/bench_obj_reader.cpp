// Our OBJ reader against Assimp's on the same generated file of about one million triangles,
// reported as a ratio of their times. Both weld equal corners and compute tangents, which is the
// work a model load does.

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/graphics/ModelCache.h"
#include "engine/graphics/ObjReader.h"

namespace fs = std::filesystem;

namespace
{

constexpr int kGrid = 708;  // 708 x 708 quads = 1 002 528 triangles

// A wavy grid with positions, texture coordinates and normals, written once per run.
class BenchFile
{
public:
    BenchFile()
    {
        Folder = fs::temp_directory_path() /
                 ("qw_bench_obj_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(Folder);
        Path = (Folder / "grid.obj").string();
        std::ofstream out(Path);
        out << "g Grid\n";
        char line[128];
        for (int pass = 0; pass < 3; ++pass)
            for (int y = 0; y <= kGrid; ++y)
                for (int x = 0; x <= kGrid; ++x)
                {
                    float u = float(x) / kGrid, v = float(y) / kGrid;
                    if (pass == 0)
                        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", u * 100.0f,
                                      std::sin(u * 20.0f) * std::cos(v * 20.0f), v * 100.0f);
                    else if (pass == 1)
                        std::snprintf(line, sizeof line, "vt %.6f %.6f 0\n", u, v);
                    else
                        std::snprintf(line, sizeof line, "vn %.6f 1 %.6f\n", -std::cos(u * 20.0f) * 0.2f,
                                      std::sin(v * 20.0f) * 0.2f);
                    out << line;
                }
        auto corner = [](int x, int y) { return y * (kGrid + 1) + x + 1; };
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
            {
                int a = corner(x, y), b = corner(x + 1, y), c = corner(x + 1, y + 1), d = corner(x, y + 1);
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c);
                out << line;
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, c, c, c, d, d, d);
                out << line;
            }
    }

    ~BenchFile()
    {
        std::error_code error;
        fs::remove_all(Folder, error);
    }

    fs::path Folder;
    std::string Path;
};

const BenchFile& File()
{
    static BenchFile file;
    return file;
}

void BM_ObjReaderOurs(benchmark::State& state)
{
    const std::string& path = File().Path;
    size_t triangles = 0;
    for (auto _ : state)
    {
        ModelData model;
        std::string mtl;
        if (!LoadObj(path, model, mtl))
        {
            state.SkipWithError("our reader could not open the file");
            return;
        }
        ComputeTangents(model);
        triangles = model.Meshes.empty() ? 0 : model.Meshes[0].Indices.size() / 3;
        benchmark::DoNotOptimize(model.Meshes.data());
    }
    state.counters["triangles"] = double(triangles);
}

void BM_ObjReaderAssimp(benchmark::State& state)
{
    const std::string& path = File().Path;
    size_t triangles = 0;
    for (auto _ : state)
    {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, aiProcess_JoinIdenticalVertices | aiProcess_CalcTangentSpace);
        if (!scene || scene->mNumMeshes == 0)
        {
            state.SkipWithError("Assimp could not read the file");
            return;
        }
        triangles = scene->mMeshes[0]->mNumFaces;
        benchmark::DoNotOptimize(scene);
    }
    state.counters["triangles"] = double(triangles);
}

BENCHMARK(BM_ObjReaderOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ObjReaderAssimp)->Unit(benchmark::kMillisecond)->Iterations(3);

// The console report, plus the mean time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                Times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.Times.find("BM_ObjReaderOurs");
    auto theirs = reporter.Times.find("BM_ObjReaderAssimp");
    if (ours != reporter.Times.end() && theirs != reporter.Times.end() && theirs->second > 0.0)
        std::printf("OBJ reader time ratio, ours / Assimp: %.3f (below 1 means ours is faster)\n",
                    ours->second / theirs->second);
    benchmark::Shutdown();
    return 0;
}
