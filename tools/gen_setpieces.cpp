// Writes the set-piece content into <run folder>/Assets:
//   Models/Teleporter.fbx  a pad "TelePad" with two posts "TelePosts" and a ring "TeleRing" that
//                          rises, spins and settles through a 72-frame take (frame 30 is the
//                          flash at the top, where a player appears or goes);
//   Sounds/tele_hum.wav (the teleporter), switch_press.wav and switch_lock.wav (the boss switch).
// Usage: gen_setpieces <run folder>

#include "engine/platform/sound/SoundFile.h"
#include "engine/platform/system/FileSystem.h"
#include "tools/gen_support/FbxText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace fbxgen;

constexpr int kTeleFrames = 72;
constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Appends b to a (points, triangles, normals and UVs renumbered).
void Append(MeshGeometry& a, const MeshGeometry& b)
{
    const int offset = static_cast<int>(a.Points.size());
    a.Points.insert(a.Points.end(), b.Points.begin(), b.Points.end());
    for (int i : b.Triangles)
        a.Triangles.push_back(i + offset);
    a.Normals.insert(a.Normals.end(), b.Normals.begin(), b.Normals.end());
    a.UVs.insert(a.UVs.end(), b.UVs.begin(), b.UVs.end());
    for (int i : b.UVIndex)
        a.UVIndex.push_back(i + offset);
}

// A ring of boxes around the y axis: count segments at the radius, each of the half sizes.
MeshGeometry BoxRing(double radius, int count, P3 half, double y)
{
    MeshGeometry ring;
    for (int s = 0; s < count; ++s)
    {
        const double a = kTwoPi * s / count;
        // Segments stay axis-aligned; enough of them read as a ring from any side.
        Append(ring, Box({radius * std::cos(a), y, radius * std::sin(a)}, half));
    }
    return ring;
}

std::string TeleporterModel()
{
    FbxText fbx(kTeleFrames, "gen_setpieces");
    const int64_t pad = fbx.NewId(), posts = fbx.NewId(), ring = fbx.NewId();
    const int64_t padMesh = fbx.NewId(), postsMesh = fbx.NewId(), ringMesh = fbx.NewId();
    fbx.Model(pad, "TelePad", "Mesh", {0, 0, 0});
    fbx.Model(posts, "TelePosts", "Mesh", {0, 0, 0});
    fbx.Model(ring, "TeleRing", "Mesh", {0, 0.3, 0});
    MeshGeometry padShape = Box({0, 0.1, 0}, {1.8, 0.1, 1.8});
    Append(padShape, BoxRing(1.6, 12, {0.25, 0.15, 0.25}, 0.25));
    fbx.Geometry(padMesh, "TelePad", padShape);
    MeshGeometry postShape = Box({-1.9, 1.5, 0}, {0.15, 1.5, 0.15});
    Append(postShape, Box({1.9, 1.5, 0}, {0.15, 1.5, 0.15}));
    Append(postShape, Box({0, 3.05, 0}, {2.05, 0.12, 0.2}));
    fbx.Geometry(postsMesh, "TelePosts", postShape);
    fbx.Geometry(ringMesh, "TeleRing", BoxRing(1.3, 16, {0.18, 0.08, 0.18}, 0.0));
    for (int64_t model : {pad, posts, ring})
        fbx.Connect(model, 0);
    fbx.Connect(padMesh, pad);
    fbx.Connect(postsMesh, posts);
    fbx.Connect(ringMesh, ring);
    const int64_t layer = fbx.AnimationStack("Beam");
    // Up to the flash at frame 30, a turn and a half while up, down by the end.
    fbx.CurveNode(layer, ring, "T", "Lcl Translation", 1, {0, 24, 30, 48, kTeleFrames - 1},
                  {0.3, 2.6, 2.8, 2.6, 0.3});
    fbx.CurveNode(layer, ring, "R", "Lcl Rotation", 1, {0, 30, kTeleFrames - 1}, {0, 360, 540});
    return fbx.Text();
}

// A low hum with a rising whine: two detuned tones and a sweep, faded at both ends.
std::vector<float> MakeHum()
{
    const int frames = kRate * 2;
    std::vector<float> out(static_cast<size_t>(frames));
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double fade = std::min({1.0, t / 0.15, (2.0 - t) / 0.3});
        phase += kTwoPi * (300.0 + 500.0 * t * t) / kRate;
        const double hum = std::sin(kTwoPi * 110.0 * t) + 0.6 * std::sin(kTwoPi * 111.5 * t);
        out[static_cast<size_t>(i)] = static_cast<float>(0.3 * fade * (hum + 0.35 * std::sin(phase)));
    }
    return out;
}

// A struck tone: a decaying partial pair at the pitch, seconds long.
std::vector<float> MakeStrike(double pitch, double seconds, double decay)
{
    const int frames = static_cast<int>(kRate * seconds);
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.003) * std::exp(-decay * t);
        const double tone = std::sin(kTwoPi * pitch * t) + 0.4 * std::sin(kTwoPi * pitch * 2.76 * t);
        out[static_cast<size_t>(i)] = static_cast<float>(0.5 * env * tone);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_setpieces <run folder>\n");
        return 2;
    }
    const std::filesystem::path assets = std::filesystem::path(argv[1]) / "Assets";
    std::filesystem::create_directories(assets / "Models");
    std::filesystem::create_directories(assets / "Sounds");
    const std::pair<const char*, std::string> models[] = {
        {"Teleporter.fbx", TeleporterModel()},
    };
    for (const auto& [name, text] : models)
        if (!platform::WriteFileAtomically((assets / "Models" / name).string(), text))
        {
            std::fprintf(stderr, "gen_setpieces: cannot write %s\n", name);
            return 1;
        }
    const std::pair<const char*, std::vector<float>> sounds[] = {
        {"tele_hum.wav", MakeHum()},
        {"switch_press.wav", MakeStrike(420.0, 0.25, 22.0)},
        {"switch_lock.wav", MakeStrike(220.0, 0.9, 5.0)},
    };
    for (const auto& [name, samples] : sounds)
        if (!platform::WriteSoundFile((assets / "Sounds" / name).string(), platform::SoundFileKind::Wav16, 1, kRate,
                                      samples))
        {
            std::fprintf(stderr, "gen_setpieces: cannot write %s\n", name);
            return 1;
        }
    return 0;
}
