// Writes the content of the heli-sharks, shell-fish and sea-horses into <run folder>/Assets/:
//   Models/SeaCreatures.obj   the meshes "SharkBody" (a spindle along z, nose at +z), "Fin" (a
//                             thin swept fin in the y-z plane, root along z), "Dome" (a low
//                             shell dome on y = 0, one unit across), "Cone" (apex at +z, base
//                             radius 0.5 at z = 0) and "Ring" (a thick torus of radius 0.5 in
//                             the x-z plane)
//   Textures/Shark_Skin.png, Shark_SkinRed.png    steel-grey or red back over a pale belly
//   Textures/Shell_Plates.png, Shell_PlatesRed.png  ridged shell plates, turquoise or crimson
//   Textures/Seahorse_Scales.png                  banded green-gold scales
//   Sounds/HeliShark_Launch.wav, HeliShark_Damage.wav, ShellFish_Slam.wav,
//   ShellFish_Damage.wav, Seahorse_Laser.wav
//
// The OBJ text is right-handed with counter-clockwise front faces; the reader turns it into the
// engine's space. Noise comes from a fixed generator, so every build writes the same files.

#include "engine/base/math/Vec3.h"
#include "engine/platform/assets/ImageFile.h"
#include "tools/gen_support/ObjMesh.h"
#include "tools/gen_support/Synth.h"
#include "engine/platform/sound/SoundFile.h"
#include "engine/platform/system/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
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

Vec3 Normalised(const Vec3& v)
{
    const float l = std::sqrt(Vec3Dot(v, v));
    return l > 0.0f ? v * (1.0f / l) : Vec3(0, 1, 0);
}

// A surface of revolution: profile points (radius, height) swept about the axis ('y' or 'z');
// v runs along the profile, u around.
Mesh Lathe(const char* name, const std::vector<std::pair<float, float>>& profile, char axis, int segments)
{
    Mesh m;
    m.Name = name;
    auto place = [axis](float r, float h, float a) {
        const float c = std::cos(a) * r, s = std::sin(a) * r;
        return axis == 'z' ? Vec3(c, s, h) : Vec3(c, h, s);
    };
    const size_t n = profile.size();
    std::vector<std::vector<uint32_t>> rings(n);
    for (size_t i = 0; i < n; ++i)
    {
        const auto prev = profile[i == 0 ? 0 : i - 1], next = profile[i + 1 < n ? i + 1 : i];
        const float dr = next.first - prev.first, dh = next.second - prev.second;
        for (int k = 0; k <= segments; ++k)
        {
            const float a = 2 * kPi * k / segments;
            // The profile's outward normal (dh, -dr) in (radius, height), swept round.
            const Vec3 radial = place(1.0f, 0.0f, a);
            const Vec3 along = axis == 'z' ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
            const Vec3 normal = Normalised(radial * dh - along * dr);
            rings[i].push_back(m.Add(place(profile[i].first, profile[i].second, a), normal, float(k) / segments,
                                     float(i) / float(n - 1)));
        }
    }
    for (size_t i = 0; i + 1 < n; ++i)
        for (int k = 0; k < segments; ++k)
            m.Quad(rings[i][k], rings[i][k + 1], rings[i + 1][k + 1], rings[i + 1][k]);
    return m;
}

Mesh SharkBody()
{
    // Tail at z -0.5, nose at +0.5, fattest a little ahead of the middle.
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i <= 16; ++i)
    {
        const float t = float(i) / 16.0f;
        const float r = 0.22f * std::pow(std::sin(kPi * t), 0.8f) * (0.55f + 0.45f * t);
        p.push_back({r, t - 0.5f});
    }
    return Lathe("SharkBody", p, 'z', 20);
}

Mesh Fin()
{
    // A swept triangle of thickness 0.04, root from z -0.5 to 0.5 at y 0, tip at (y 1, z -0.6).
    Mesh m;
    m.Name = "Fin";
    const Vec3 a(0, 0, 0.5f), b(0, 0, -0.5f), c(0, 1.0f, -0.6f);
    for (const float side : {-1.0f, 1.0f})
    {
        const Vec3 n(side, 0, 0), off(side * 0.02f, 0, 0);
        m.Triangle(m.Add(a + off, n, 1, 0), m.Add(b + off, n, 0, 0), m.Add(c + off, n, 0, 1));
    }
    const Vec3 edges[3][2] = {{a, c}, {c, b}, {b, a}};
    for (const auto& e : edges)
    {
        const Vec3 out = Normalised(Vec3Cross(e[1] - e[0], Vec3(1, 0, 0)) * -1.0f);
        const Vec3 l(-0.02f, 0, 0), r(0.02f, 0, 0);
        m.Quad(m.Add(e[0] + l, out, 0, 0), m.Add(e[0] + r, out, 1, 0), m.Add(e[1] + r, out, 1, 1),
               m.Add(e[1] + l, out, 0, 1));
    }
    return m;
}

Mesh Dome()
{
    std::vector<std::pair<float, float>> p{{0.5f, 0.0f}};
    for (int i = 0; i <= 10; ++i)
    {
        const float a = 0.5f * kPi * i / 10.0f;
        p.push_back({0.5f * std::cos(a), 0.04f + 0.38f * std::sin(a)});
    }
    p.back().first = 0.0f;
    return Lathe("Dome", p, 'y', 24);
}

Mesh Cone()
{
    return Lathe("Cone", {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}}, 'z', 20);
}

Mesh Ring()
{
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i <= 12; ++i)
    {
        const float a = 2 * kPi * i / 12.0f;
        p.push_back({0.5f + 0.12f * std::cos(a), 0.12f * std::sin(a)});
    }
    return Lathe("Ring", p, 'y', 32);
}

uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

platform::Image MakeImage(int size, const std::function<void(float u, float v, float* rgb)>& texel)
{
    platform::Image image;
    image.Width = size;
    image.Height = size;
    image.Rgba.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float rgb[3];
            texel((x + 0.5f) / size, (y + 0.5f) / size, rgb);
            uint8_t* p = &image.Rgba[(size_t(y) * size + x) * 4];
            p[0] = Byte(rgb[0]), p[1] = Byte(rgb[1]), p[2] = Byte(rgb[2]), p[3] = 255;
        }
    return image;
}

// Around the lathe, u = 0.25 is the top of the body: the back there, the belly at u = 0.75.
std::function<void(float, float, float*)> Skin(float r, float g, float b)
{
    return [=](float u, float v, float* out) {
        const float back = 0.5f + 0.5f * std::cos((u - 0.25f) * 2 * kPi);
        const float gill = std::fabs(v - 0.7f) < 0.12f && std::fmod(v * 60.0f, 1.0f) < 0.25f && back < 0.6f ? 0.6f : 1.0f;
        const float k = back * back;
        out[0] = (0.92f * (1 - k) + r * k) * gill;
        out[1] = (0.92f * (1 - k) + g * k) * gill;
        out[2] = (0.88f * (1 - k) + b * k) * gill;
    };
}

std::function<void(float, float, float*)> Plates(float r, float g, float b)
{
    return [=](float u, float v, float* out) {
        const float ridge = 0.65f + 0.35f * std::fabs(std::sin(u * 7 * kPi));
        const float band = 0.8f + 0.2f * std::sin(v * 6 * kPi);
        out[0] = r * ridge * band, out[1] = g * ridge * band, out[2] = b * ridge * band;
    };
}

void Scales(float u, float v, float* out)
{
    const float band = 0.5f + 0.5f * std::sin(v * 10 * kPi);
    const float dot = std::fmod(u * 16.0f + (int(v * 16.0f) % 2) * 0.5f, 1.0f) < 0.5f ? 1.0f : 0.85f;
    out[0] = (0.25f + 0.6f * band) * dot, out[1] = (0.55f + 0.3f * band) * dot, out[2] = 0.2f * dot;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_seacreatures <run folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::error_code error;
    for (const char* sub : {"Textures", "Models", "Sounds"})
        std::filesystem::create_directories(root / "Assets" / sub, error);
    bool ok = true;
    auto report = [&ok](bool written, const std::string& path) {
        if (!written)
            std::fprintf(stderr, "gen_seacreatures: cannot write %s\n", path.c_str());
        ok = ok && written;
    };

    std::string obj = "# Meshes of the heli-sharks, shell-fish and sea-horses, written by gen_seacreatures.\n";
    size_t base = 0;
    for (const Mesh& m : {SharkBody(), Fin(), Dome(), Cone(), Ring()})
        WriteMesh(obj, m, base);
    const std::string model = (root / "Assets" / "Models" / "SeaCreatures.obj").string();
    report(platform::WriteFileAtomically(model, obj), model);

    const std::pair<const char*, std::function<void(float, float, float*)>> textures[] = {
        {"Shark_Skin.png", Skin(0.52f, 0.5f, 0.47f)},     {"Shark_SkinRed.png", Skin(0.75f, 0.15f, 0.12f)},
        {"Shell_Plates.png", Plates(0.1f, 0.75f, 0.7f)}, {"Shell_PlatesRed.png", Plates(0.8f, 0.1f, 0.15f)},
        {"Seahorse_Scales.png", Scales}};
    for (const auto& [name, texel] : textures)
    {
        const std::string path = (root / "Assets" / "Textures" / name).string();
        report(platform::WritePngFile(path, MakeImage(128, texel)), path);
    }

    const std::pair<const char*, std::vector<float>> sounds[] = {
        {"HeliShark_Launch.wav", Sound(0.5, [](double t, Noise& n) {
             return 0.6 * std::exp(-6.0 * t) * (n.Next() * 0.8 + 0.3 * std::sin(kTwoPi * (300.0 - 400.0 * t) * t));
         })},
        {"HeliShark_Damage.wav", Sound(0.2, [](double t, Noise& n) {
             return 0.4 * std::exp(-25.0 * t) * (std::sin(kTwoPi * 880.0 * t) + 0.5 * std::sin(kTwoPi * 1630.0 * t) +
                                                 0.3 * n.Next());
         })},
        {"ShellFish_Slam.wav", Sound(0.6, [](double t, Noise& n) {
             return 0.8 * std::exp(-8.0 * t) * (std::sin(kTwoPi * (70.0 - 30.0 * t) * t) + 0.4 * n.Next() * std::exp(-20.0 * t));
         })},
        {"ShellFish_Damage.wav", Sound(0.2, [](double t, Noise& n) {
             return 0.45 * std::exp(-30.0 * t) * (std::sin(kTwoPi * 340.0 * t) + 0.6 * n.Next());
         })},
        {"Seahorse_Laser.wav", Sound(0.4, [](double t, Noise&) {
             return 0.45 * std::exp(-4.0 * t) * std::sin(kTwoPi * (1800.0 - 2500.0 * t) * t) *
                    (0.7 + 0.3 * std::sin(kTwoPi * 60.0 * t));
         })}};
    for (const auto& [name, samples] : sounds)
    {
        const std::string path = (root / "Assets" / "Sounds" / name).string();
        report(platform::WriteSoundFile(path, platform::SoundFileKind::Wav16, 1, kRate, samples), path);
    }
    return ok ? 0 : 1;
}
