// Writes the demo models of <run folder>/Assets/Models: "Crate.obj" with its "Crate.mtl" (a unit
// crate whose material names "Crate.png" by map_Ka), and "Rock.zel", a lumpy rock in the game's
// binary model format, made from an OBJ text through the OBJ reader exactly as zel_from_obj
// makes it from a file.
//
// Both OBJ texts are right-handed with counter-clockwise front faces, as OBJ files are; the
// reader turns them into the engine's space.

#include "engine/base/math/Vec3.h"
#include "engine/graphics/models/ObjReader.h"
#include "engine/graphics/models/ZelModel.h"
#include "engine/platform/system/FileSystem.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

std::string Line(const char* format, float a, float b, float c)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Six faces of four corners each, normals along the axes, the texture once per face.
std::string CrateObj()
{
    std::string out = "# Demo crate\nmtllib Crate.mtl\n";
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::string faces;
    int base = 1;
    for (const auto& normal : n)
    {
        const Vec3 nv(normal[0], normal[1], normal[2]);
        // Two axes across the face, chosen so that (u x v) is the outward normal.
        const Vec3 u = std::fabs(nv.y) > 0.5f ? Vec3(1, 0, 0) * nv.y : Vec3(-nv.z, 0, nv.x);
        const Vec3 v = Vec3Cross(nv, u);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            const Vec3 p = (nv + u * c[0] + v * c[1]) * 0.5f;
            out += Line("v %g %g %g\n", p.x, p.y, p.z);
            out += Line("vt %g %g %g\n", (c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f, 0);
            out += Line("vn %g %g %g\n", nv.x, nv.y, nv.z);
        }
        char face[128];
        std::snprintf(face, sizeof face, "f %d/%d/%d %d/%d/%d %d/%d/%d\nf %d/%d/%d %d/%d/%d %d/%d/%d\n", base, base,
                      base, base + 1, base + 1, base + 1, base + 2, base + 2, base + 2, base, base, base, base + 2,
                      base + 2, base + 2, base + 3, base + 3, base + 3);
        faces += face;
        base += 4;
    }
    return out + "g Crate\nusemtl CrateWood\ns off\n" + faces;
}

const char* CrateMtl()
{
    return "newmtl CrateWood\nKa 1 1 1\nKd 1 1 1\nmap_Ka Crate.png\n";
}

// A sphere of rings and segments pushed in and out by a fixed pattern of bumps.
std::string RockObj()
{
    constexpr int rings = 10, segments = 16;
    constexpr float pi = 3.14159265f;
    std::string out = "# Demo rock\n";
    auto radius = [](float theta, float phi)
    { return 0.5f + 0.07f * std::sin(3 * theta + 1.0f) * std::cos(2 * phi) + 0.04f * std::sin(5 * phi + theta); };
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s)
        {
            const float theta = pi * float(r) / rings, phi = 2 * pi * float(s % segments) / segments;
            const Vec3 d(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            const float k = radius(theta, phi);
            const Vec3 p(d.x * k * 1.2f, d.y * k * 0.8f, d.z * k);
            out += Line("v %g %g %g\n", p.x, p.y, p.z);
            out += Line("vt %g %g %g\n", float(s) / segments, float(r) / rings, 0);
            out += Line("vn %g %g %g\n", d.x, d.y, d.z);
        }
    out += "g Rock\ns 1\n";
    auto index = [](int r, int s) { return r * (segments + 1) + s + 1; };
    auto corner = [](int i) { return std::to_string(i) + "/" + std::to_string(i) + "/" + std::to_string(i); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            // Seen from outside, (r, s) -> (r, s + 1) -> (r + 1, s + 1) runs counter-clockwise.
            const int a = index(r, s), b = index(r, s + 1), c = index(r + 1, s + 1), d = index(r + 1, s);
            if (r > 0)
                out += "f " + corner(a) + " " + corner(b) + " " + corner(c) + "\n";
            if (r < rings - 1)
                out += "f " + corner(a) + " " + corner(c) + " " + corner(d) + "\n";
        }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Assets" / "Models";
    std::filesystem::create_directories(folder);
    bool ok = platform::WriteFileAtomically((folder / "Crate.obj").string(), CrateObj()) &&
              platform::WriteFileAtomically((folder / "Crate.mtl").string(), CrateMtl());

    ModelData rock;
    std::string mtlPath;
    ReadObjText(RockObj(), "Rock.obj", rock, mtlPath);
    std::vector<uint8_t> bytes;
    ok = ok && rock.Meshes.size() == 1 && WriteBinaryModel(rock, bytes, 'A') &&
         platform::WriteFileAtomically((folder / "Rock.zel").string(), std::string(bytes.begin(), bytes.end()));
    if (!ok)
        std::fprintf(stderr, "gen_models: cannot write the demo models in %s\n", folder.string().c_str());
    return ok ? 0 : 1;
}
