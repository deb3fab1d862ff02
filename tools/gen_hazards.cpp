// Writes the content of the hazards and support enemies into <run folder>/Assets/:
//   Models/Hazards.obj  the meshes "Urchin" (a ball of long spines, radius about 0.5 with the
//                       spines), "Snowball" (a lumpy ball of radius 0.5), "Puffer" (a round
//                       fish body, nose at +z, with a tail fin at -z), "Dome" (a half ball of
//                       radius 0.5 on y = 0) and "Barrel" (a tube of radius 0.15 from z = 0 to 1)
//   Textures/Hazard_Stripes.png   yellow and black warning stripes
//   Sounds/Hazard_LaserHum.wav, Turret_Laser.wav, Turret_Shot.wav
//
// The OBJ text is right-handed with counter-clockwise front faces; the reader turns it into the
// engine's space. Noise comes from a fixed generator, so every build writes the same files.

#include "engine/base/math/Vec3.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/sound/SoundFile.h"
#include "engine/platform/system/FileSystem.h"
#include "tools/gen_support/ObjMesh.h"
#include "tools/gen_support/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using gen::Mesh;
using gen::Noise;
using gen::Sound;
using gen::WriteMesh;


constexpr float kPi = 3.14159265f;
constexpr int kRate = gen::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

Vec3 Unit(const Vec3& v)
{
    const float l = std::sqrt(Vec3Dot(v, v));
    return l > 0.0f ? v * (1.0f / l) : Vec3(0, 1, 0);
}

// A ball whose radius follows radius(direction); latitude rows from the top (only down to
// lowest, 1 for the whole ball), normals from the neighbouring points.
Mesh Ball(const char* name, int rows, int columns, float lowest, const std::function<float(const Vec3&)>& radius)
{
    Mesh m;
    m.Name = name;
    auto point = [&](int r, int c) {
        const float theta = kPi * lowest * float(r) / float(rows);
        const float phi = 2.0f * kPi * float(c) / float(columns);
        const Vec3 d(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        return d * radius(d);
    };
    std::vector<uint32_t> index((rows + 1) * (columns + 1));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
        {
            const Vec3 p = point(r, c);
            const Vec3 du = point(r, c + 1) - point(r, c - 1);
            const Vec3 dv = point(std::min(r + 1, rows), c) - point(std::max(r - 1, 0), c);
            Vec3 n = Unit(Vec3Cross(du, dv));
            if (Vec3Dot(n, p) < 0.0f)
                n = n * -1.0f;
            if (r == 0 || Vec3Dot(du, du) < 1e-10f)
                n = Unit(p);
            index[r * (columns + 1) + c] = m.Add(p, n, float(c) / columns, float(r) / rows);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const uint32_t a = index[r * (columns + 1) + c], b = index[r * (columns + 1) + c + 1];
            const uint32_t d = index[(r + 1) * (columns + 1) + c], e = index[(r + 1) * (columns + 1) + c + 1];
            m.Triangle(a, b, e);
            m.Triangle(a, e, d);
        }
    return m;
}

Mesh Urchin()
{
    // Spines where the direction lines up with one of many fixed directions.
    std::vector<Vec3> spines;
    for (int i = 0; i < 40; ++i)
    {
        const float y = 1.0f - 2.0f * (i + 0.5f) / 40.0f, r = std::sqrt(1.0f - y * y), a = 2.4f * i;
        spines.push_back(Vec3(r * std::cos(a), y, r * std::sin(a)));
    }
    return Ball("Urchin", 48, 96, 1.0f, [spines](const Vec3& d) {
        float best = -1.0f;
        for (const Vec3& s : spines)
            best = std::max(best, Vec3Dot(d, s));
        return 0.22f + 0.3f * std::pow(std::max(0.0f, (best - 0.9f) / 0.1f), 3.0f);
    });
}

Mesh Snowball()
{
    return Ball("Snowball", 16, 24, 1.0f, [](const Vec3& d) {
        return 0.5f + 0.035f * std::sin(7.0f * d.x + 2.0f) * std::sin(6.0f * d.y) * std::cos(5.0f * d.z + 1.0f);
    });
}

Mesh Puffer()
{
    // A round body drawn out a little toward the nose, with short bumps all over.
    Mesh body = Ball("Puffer", 20, 32, 1.0f, [](const Vec3& d) {
        const float bumps = 0.03f * std::pow(std::fabs(std::sin(9.0f * d.x) * std::sin(9.0f * d.y) * std::sin(9.0f * d.z)), 0.5f);
        return 0.45f + 0.08f * std::max(0.0f, d.z) + bumps;
    });
    // The tail: a flat fan in the y-z plane behind the body, both faces.
    for (const float side : {1.0f, -1.0f})
    {
        const Vec3 n(side, 0, 0);
        const uint32_t root = body.Add(Vec3(0, 0, -0.4f), n, 0.5f, 0.5f);
        const uint32_t top = body.Add(Vec3(0, 0.25f, -0.75f), n, 0.5f, 0.0f);
        const uint32_t bottom = body.Add(Vec3(0, -0.25f, -0.75f), n, 0.5f, 1.0f);
        body.Triangle(root, top, bottom);
    }
    return body;
}

Mesh Dome()
{
    return Ball("Dome", 10, 32, 0.5f, [](const Vec3&) { return 0.5f; });
}

Mesh Barrel()
{
    Mesh m;
    m.Name = "Barrel";
    constexpr int kSides = 16;
    for (int i = 0; i < kSides; ++i)
    {
        const float a0 = 2 * kPi * i / kSides, a1 = 2 * kPi * (i + 1) / kSides;
        const Vec3 n0(std::cos(a0), std::sin(a0), 0), n1(std::cos(a1), std::sin(a1), 0);
        const uint32_t p = m.Add(n0 * 0.15f, n0, float(i) / kSides, 0), q = m.Add(n1 * 0.15f, n1, float(i + 1) / kSides, 0);
        const uint32_t r = m.Add(n1 * 0.15f + Vec3(0, 0, 1), n1, float(i + 1) / kSides, 1);
        const uint32_t s = m.Add(n0 * 0.15f + Vec3(0, 0, 1), n0, float(i) / kSides, 1);
        m.Triangle(p, q, r);
        m.Triangle(p, r, s);
        const uint32_t c = m.Add(Vec3(0, 0, 1), Vec3(0, 0, 1), 0.5f, 0.5f);
        const uint32_t e = m.Add(n0 * 0.15f + Vec3(0, 0, 1), Vec3(0, 0, 1), 0, 0);
        const uint32_t f = m.Add(n1 * 0.15f + Vec3(0, 0, 1), Vec3(0, 0, 1), 1, 0);
        m.Triangle(c, e, f);
    }
    return m;
}

uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

platform::Image Stripes(int size)
{
    platform::Image image;
    image.Width = size;
    image.Height = size;
    image.Rgba.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const bool yellow = ((x + y) / (size / 8)) % 2 == 0;
            uint8_t* p = &image.Rgba[(size_t(y) * size + x) * 4];
            p[0] = yellow ? Byte(0.95f) : Byte(0.08f);
            p[1] = yellow ? Byte(0.78f) : Byte(0.08f);
            p[2] = yellow ? Byte(0.1f) : Byte(0.1f);
            p[3] = 255;
        }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_hazards <run folder>\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "Assets";
    std::error_code error;
    for (const char* folder : {"Models", "Textures", "Sounds"})
        std::filesystem::create_directories(root / folder, error);
    bool ok = true;
    auto report = [&ok](bool written, const std::filesystem::path& path) {
        if (!written)
            std::fprintf(stderr, "gen_hazards: cannot write %s\n", path.string().c_str());
        ok = ok && written;
    };

    std::string obj = "# Meshes of the hazards and support enemies, written by gen_hazards.\n";
    size_t base = 0;
    for (const Mesh& m : {Urchin(), Snowball(), Puffer(), Dome(), Barrel()})
        WriteMesh(obj, m, base);
    report(platform::WriteFileAtomically((root / "Models" / "Hazards.obj").string(), obj), root / "Models" / "Hazards.obj");
    report(platform::WritePngFile((root / "Textures" / "Hazard_Stripes.png").string(), Stripes(128)),
           root / "Textures" / "Hazard_Stripes.png");

    const struct
    {
        const char* Name;
        std::vector<float> Samples;
    } sounds[] = {
        // A low electric hum with a slow beat, for the spinning tower's beam.
        {"Hazard_LaserHum.wav", Sound(1.2, [](double t, Noise& n) {
             const double hum = std::sin(kTwoPi * 110.0 * t) + 0.5 * std::sin(kTwoPi * 221.0 * t);
             return 0.3 * hum * (0.7 + 0.3 * std::sin(kTwoPi * 3.0 * t)) * std::min(1.0, t / 0.05) *
                        std::min(1.0, (1.2 - t) / 0.2) + 0.03 * n.Next();
         })},
        // A falling zap.
        {"Turret_Laser.wav", Sound(0.35, [](double t, Noise& n) {
             const double f = 1800.0 * std::exp(-6.0 * t) + 300.0;
             return 0.45 * std::sin(kTwoPi * f * t) * std::exp(-5.0 * t) + 0.05 * n.Next() * std::exp(-20.0 * t);
         })},
        // A short pop of noise over a thump.
        {"Turret_Shot.wav", Sound(0.3, [](double t, Noise& n) {
             return 0.6 * (std::sin(kTwoPi * (90.0 + 120.0 * std::exp(-20.0 * t)) * t) + 0.8 * n.Next()) *
                    std::exp(-14.0 * t);
         })},
    };
    for (const auto& s : sounds)
    {
        const std::filesystem::path path = root / "Sounds" / s.Name;
        report(platform::WriteSoundFile(path.string(), platform::SoundFileKind::Wav16, 1, kRate, s.Samples), path);
    }
    return ok ? 0 : 1;
}
