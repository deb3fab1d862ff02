// Writes the content of the enemy effects: the textures "Fx_BlastRing.png" (a hot ring fading
// out toward both rims), "Fx_CueRing.png" (the red warning ring of attack cues and impact
// indicators) and "Fx_Metal.png" (brushed grey for debris), and the model "EnemyFx.obj" with the
// meshes "FlatRing" (a flat ring of outer radius 0.5 in y = 0, facing up), "Screw" (a hex head
// over a shaft, 0.5 long along y) and "Nut" (a hex nut, 0.4 across).
//
// The OBJ text is right-handed with counter-clockwise front faces, as OBJ files are; the reader
// turns it into the engine's space.

#include "engine/base/math/Vec3.h"
#include "engine/platform/system/FileSystem.h"
#include "engine/platform/assets/ImageFile.h"
#include "tools/gen_support/ObjMesh.h"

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
using gen::WriteMesh;


constexpr float kPi = 3.14159265f;

platform::Image MakeImage(int size, const std::function<void(float u, float v, uint8_t* rgba)>& texel)
{
    platform::Image image;
    image.Width = size;
    image.Height = size;
    image.Rgba.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texel((x + 0.5f) / size, (y + 0.5f) / size, &image.Rgba[(size_t(y) * size + x) * 4]);
    return image;
}

uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Brightness of a band around radius r0 (in texture units from the centre), width w.
float Band(float u, float v, float r0, float w)
{
    const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
    const float d = (r - r0) / w;
    return std::exp(-d * d);
}

void BlastRing(float u, float v, uint8_t* p)
{
    const float b = Band(u, v, 0.38f, 0.08f);
    p[0] = Byte(1.0f), p[1] = Byte(0.55f + 0.45f * b), p[2] = Byte(0.15f + 0.5f * b * b), p[3] = Byte(b);
}

void CueRing(float u, float v, uint8_t* p)
{
    const float b = Band(u, v, 0.44f, 0.035f);
    p[0] = Byte(1.0f), p[1] = Byte(0.15f), p[2] = Byte(0.1f), p[3] = Byte(b * 1.2f);
}

void Metal(float u, float v, uint8_t* p)
{
    const float streak = 0.5f + 0.5f * std::sin(v * 90.0f + std::sin(u * 7.0f) * 3.0f);
    const float g = 0.55f + 0.15f * streak;
    p[0] = Byte(g), p[1] = Byte(g), p[2] = Byte(g * 1.05f), p[3] = 255;
}

// A flat ring between two radii in the plane y = height, facing up or down; u, v across the
// outer square.
void AddAnnulus(Mesh& m, float inner, float outer, float height, bool up, int segments)
{
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    for (int i = 0; i < segments; ++i)
    {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        auto at = [&](float r, float a) {
            const float x = r * std::cos(a), z = r * std::sin(a);
            return m.Add({x, height, z}, n, 0.5f + x / (2 * outer), 0.5f - z / (2 * outer));
        };
        m.Quad(at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1));
    }
}

// The side wall of a prism of the given sides between two heights, normals pointing out
// (or in, for a hole).
void AddWall(Mesh& m, float radius, float y0, float y1, int sides, bool outward)
{
    for (int i = 0; i < sides; ++i)
    {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides, mid = (a0 + a1) * 0.5f;
        const Vec3 n = Vec3(std::cos(mid), 0, std::sin(mid)) * (outward ? 1.0f : -1.0f);
        auto at = [&](float a, float y) {
            return m.Add({radius * std::cos(a), y, radius * std::sin(a)}, n, float(i) / sides, y1 > y0 ? (y - y0) / (y1 - y0) : 0);
        };
        m.Quad(at(a0, y0), at(a1, y0), at(a1, y1), at(a0, y1));
    }
}

Mesh FlatRing()
{
    Mesh m;
    m.Name = "FlatRing";
    AddAnnulus(m, 0.3f, 0.5f, 0.0f, true, 48);
    return m;
}

Mesh Screw()
{
    Mesh m;
    m.Name = "Screw";
    AddWall(m, 0.06f, -0.25f, 0.15f, 10, true);           // shaft
    AddAnnulus(m, 0.0f, 0.06f, -0.25f, false, 10);         // tip
    AddWall(m, 0.14f, 0.15f, 0.25f, 6, true);              // hex head
    AddAnnulus(m, 0.0f, 0.14f, 0.25f, true, 6);
    AddAnnulus(m, 0.06f, 0.14f, 0.15f, false, 6);
    return m;
}

Mesh Nut()
{
    Mesh m;
    m.Name = "Nut";
    AddWall(m, 0.2f, -0.07f, 0.07f, 6, true);
    AddWall(m, 0.09f, -0.07f, 0.07f, 12, false);
    AddAnnulus(m, 0.09f, 0.2f, 0.07f, true, 6);
    AddAnnulus(m, 0.09f, 0.2f, -0.07f, false, 6);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_enemyfx <run folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(root / "Assets" / "Textures", error);
    std::filesystem::create_directories(root / "Assets" / "Models", error);
    bool ok = true;
    auto report = [&ok](bool written, const std::string& path) {
        if (!written)
            std::fprintf(stderr, "gen_enemyfx: cannot write %s\n", path.c_str());
        ok = ok && written;
    };
    const struct
    {
        const char* Name;
        void (*Texel)(float, float, uint8_t*);
    } textures[] = {{"Fx_BlastRing.png", BlastRing}, {"Fx_CueRing.png", CueRing}, {"Fx_Metal.png", Metal}};
    for (const auto& t : textures)
    {
        const std::string path = (root / "Assets" / "Textures" / t.Name).string();
        report(platform::WritePngFile(path, MakeImage(128, t.Texel)), path);
    }

    std::string obj = "# Meshes of the enemy effects, written by gen_enemyfx.\n";
    size_t base = 0;
    for (const Mesh& m : {FlatRing(), Screw(), Nut()})
        WriteMesh(obj, m, base);
    const std::string path = (root / "Assets" / "Models" / "EnemyFx.obj").string();
    report(platform::WriteFileAtomically(path, obj), path);
    return ok ? 0 : 1;
}
