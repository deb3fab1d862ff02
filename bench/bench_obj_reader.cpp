// Our OBJ reader on one generated file of about one million triangles, beside tinyobjloader (when
// its package is installed), Assimp, and the floor of reading the file and counting its lines.
// Prints each reader's time and peak memory and the ratios the reader is held to: faster than
// tinyobjloader, within 6x of the floor, less peak memory than tinyobjloader. Ours and Assimp
// weld equal corners; the runs with tangents add the work a model load does after the read.

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if QW_HAVE_TINYOBJLOADER
#include <tiny_obj_loader.h>
#endif

#include "engine/graphics/models/ModelCache.h"
#include "engine/graphics/models/ObjReader.h"

namespace fs = std::filesystem;

namespace
{

// Grid points per side are one more than this, 709, so each of the three attribute passes writes
// 709 x 709 = 502 681 lines.
constexpr int kGrid = 708;  // 708 x 708 quads = 1 002 528 triangles

// A wavy grid with positions, texture coordinates and normals, written once per run.
class BenchFile
{
public:
    // Writes all v lines, then all vt, then all vn, walking the grid in the same order each time,
    // so one index names the same grid point in all three lists and a face corner can repeat it.
    BenchFile()
    {
        // The clock count in the name gives each run a folder of its own, which the destructor can
        // remove whole.
        Folder = fs::temp_directory_path() /
                 ("qw_bench_obj_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(Folder);
        Path = (Folder / "grid.obj").string();
        std::ofstream out(Path);
        out << "g Grid\n";
        // The longest line is a face with three corners of six-digit indices, such as
        // 502681/502681/502681: 65 characters with the newline, well inside the buffer.
        char line[128];
        for (int pass = 0; pass < 3; ++pass)
            for (int y = 0; y <= kGrid; ++y)
                for (int x = 0; x <= kGrid; ++x)
                {
                    // The casts keep the division in floating point; u and v run from 0 to 1
                    // inclusive, since x and y reach kGrid.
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
        // OBJ indices start at 1 and a row holds kGrid + 1 points: corner(0, 0) is 1, corner(0, 1)
        // is 710 and corner(708, 708) is 502 681, the last point.
        auto corner = [](int x, int y) { return y * (kGrid + 1) + x + 1; };
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
            {
                // The quad is split along its a-c diagonal, so both triangles share those two
                // corners and inner points recur in several faces, which gives welding something
                // to do.
                int a = corner(x, y), b = corner(x + 1, y), c = corner(x + 1, y + 1), d = corner(x, y + 1);
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c);
                out << line;
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, c, c, c, d, d, d);
                out << line;
            }
    }

    ~BenchFile()
    {
        // The error_code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code error;
        fs::remove_all(Folder, error);
    }

    fs::path Folder;
    std::string Path;
};

const BenchFile& File()
{
    // Built on the first call and removed at normal process exit; every reader gets the same file.
    static BenchFile file;
    return file;
}

// Each reader once; the triangle count it read, 0 when it failed.
size_t ReadFloor(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    // Seeking to the end gives the size, so the file is read in one call into one buffer.
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(size)]);
    const size_t read = std::fread(bytes.get(), 1, static_cast<size_t>(size), f);
    std::fclose(f);
    const size_t lines = static_cast<size_t>(std::count(bytes.get(), bytes.get() + read, '\n'));
    benchmark::DoNotOptimize(lines);
    return lines;
}

// With tangents set, the tangent pass is inside the timed and measured work, which makes the
// result comparable with Assimp's.
size_t ReadOurs(const std::string& path, bool tangents)
{
    ModelData model;
    std::string mtl;
    if (!LoadObj(path, model, mtl) || model.Meshes.empty())
        return 0;
    if (tangents)
        ComputeTangents(model);
    benchmark::DoNotOptimize(model.Meshes.data());
    // The file has one group, so the first mesh holds all the triangles, three indices each.
    return model.Meshes[0].Indices.size() / 3;
}

size_t ReadAssimp(const std::string& path)
{
    Assimp::Importer importer;
    // The importer owns the scene and frees it on return, so the release counts towards the time
    // as well.
    const aiScene* scene = importer.ReadFile(path, aiProcess_JoinIdenticalVertices | aiProcess_CalcTangentSpace);
    if (!scene || scene->mNumMeshes == 0)
        return 0;
    benchmark::DoNotOptimize(scene);
    return scene->mMeshes[0]->mNumFaces;
}

#if QW_HAVE_TINYOBJLOADER
size_t ReadTinyObj(const std::string& path)
{
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    // The null argument gives no material folder, and the final true asks for triangulated faces.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str(), nullptr, true) || shapes.empty())
        return 0;
    benchmark::DoNotOptimize(attrib.vertices.data());
    return shapes[0].mesh.indices.size() / 3;
}
#endif

struct Reader
{
    const char* Name;
    std::function<size_t(const std::string&)> Read;
};

const std::vector<Reader>& Readers()
{
    // The floor must stay first, because BM_ObjRead recognises it by its address. The vector is
    // static since the registered benchmarks keep pointers to its elements.
    static const std::vector<Reader> readers = {
        {"floor", ReadFloor},
        {"ours", [](const std::string& p) { return ReadOurs(p, false); }},
#if QW_HAVE_TINYOBJLOADER
        {"tinyobjloader", ReadTinyObj},
#endif
        {"Assimp", ReadAssimp},
        {"ours with tangents", [](const std::string& p) { return ReadOurs(p, true); }},
    };
    return readers;
}

void BM_ObjRead(benchmark::State& state, const Reader* reader)
{
    const std::string& path = File().Path;
    // One untimed read first, so no reader pays for what the one before it left behind.
    size_t count = reader->Read(path);
    for (auto _ : state)
    {
        count = reader->Read(path);
        if (count == 0)
        {
            // A failed read ends the run here, before any counter is set.
            state.SkipWithError("the file could not be read");
            return;
        }
    }
    state.counters[reader == &Readers()[0] ? "lines" : "triangles"] = double(count);
}

// The peak resident memory of a child process that runs the reader once, in MB; -1 on failure.
double PeakMegabytes(const std::function<size_t(const std::string&)>& read)
{
    const std::string& path = File().Path;
    // Empties the output buffer before the fork, so the child does not inherit text still waiting
    // to be printed.
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0)
        return -1.0;
    // A null reader measures an empty child. The child leaves through _exit, which skips static
    // destructors; a normal exit would delete the folder the parent still needs.
    if (child == 0)
    {
        const bool ok = !read || read(path) > 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, so an earlier, larger child cannot hide a smaller
    // peak.
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    // Linux reports ru_maxrss in kilobytes: 204 800 becomes 200 MB.
    return double(usage.ru_maxrss) / 1024.0;
}

class TimeReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Failed runs are left out, so main finds no entry for them and prints no row.
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> Times;
};

std::string BenchmarkName(const Reader& reader)
{
    // "ours with tangents" becomes BM_ObjRead/ours_with_tangents. Registration and the later
    // look-up both use this name, so they agree.
    std::string name = std::string("BM_ObjRead/") + reader.Name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

}  // namespace

int main(int argc, char** argv)
{
    // Makes the file before any fork; otherwise each child would generate its own, and that work
    // would enter its peak.
    File();
    // Peaks first, while this process is still small: each child starts from its footprint.
    std::map<std::string, double> peak;
    const double base = PeakMegabytes(nullptr);
    for (const Reader& reader : Readers())
        peak[reader.Name] = PeakMegabytes(reader.Read);
    for (const Reader& reader : Readers())
        benchmark::RegisterBenchmark(BenchmarkName(reader).c_str(), BM_ObjRead, &reader)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::map<std::string, double> time;
    std::printf("\n%-20s %10s %12s\n", "reader", "time ms", "peak MB");
    for (const Reader& reader : Readers())
    {
        // The library appends the fixed iteration count to the name, so this suffix must change
        // together with the Iterations call above.
        auto it = reporter.Times.find(BenchmarkName(reader) + "/iterations:3");
        if (it == reporter.Times.end())
            continue;
        time[reader.Name] = it->second;
        std::printf("%-20s %10.1f %12.1f\n", reader.Name, it->second, peak[reader.Name]);
    }
    // The empty child's peak is printed for reference and is not subtracted from the others.
    std::printf("%-20s %10s %12.1f\n", "(empty child)", "", base);

    // Gives -1 when either figure is missing or the divisor is not positive. A failed peak of -1
    // also yields a negative ratio, so the tests for above zero drop both cases.
    auto ratio = [&](const char* name, const std::map<std::string, double>& of, const char* over) {
        auto a = of.find(name), b = of.find(over);
        return a != of.end() && b != of.end() && b->second > 0.0 ? a->second / b->second : -1.0;
    };
    const double vsFloor = ratio("ours", time, "floor");
    const double vsTiny = ratio("ours", time, "tinyobjloader");
    const double memoryVsTiny = ratio("ours", peak, "tinyobjloader");
    if (vsFloor > 0.0)
        std::printf("time, ours / floor:          %6.2f  (goal at most 6: %s)\n", vsFloor, vsFloor <= 6.0 ? "met" : "NOT met");
    if (vsTiny > 0.0)
        std::printf("time, ours / tinyobjloader:  %6.2f  (goal below 1: %s)\n", vsTiny, vsTiny < 1.0 ? "met" : "NOT met");
    else
        std::printf("time, ours / tinyobjloader:  not measured (libtinyobjloader-dev is not installed)\n");
    if (memoryVsTiny > 0.0)
        std::printf("peak memory, ours / tinyobjloader: %6.2f  (goal below 1: %s)\n", memoryVsTiny,
                    memoryVsTiny < 1.0 ? "met" : "NOT met");
    const double vsAssimp = ratio("ours with tangents", time, "Assimp");
    if (vsAssimp > 0.0)
        std::printf("time with tangents, ours / Assimp (which welds and makes tangents too): %6.2f\n", vsAssimp);
    benchmark::Shutdown();
    return 0;
}
