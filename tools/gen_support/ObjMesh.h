#pragma once
// The meshes the model generators build and write as OBJ text: one group a mesh, positions,
// texture coordinates and normals, and triangles wound so that they face the way their vertex
// normals do (counter-clockwise seen from that side).

#include "engine/base/math/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace gen
{

struct Mesh
{
    std::string Name;
    std::vector<Vec3> Positions, Normals;
    std::vector<float> U, V;
    std::vector<uint32_t> Indices;

    uint32_t Add(const Vec3& p, const Vec3& n, float u, float v)
    {
        Positions.push_back(p);
        Normals.push_back(n);
        U.push_back(u);
        V.push_back(v);
        return uint32_t(Positions.size() - 1);
    }
    // A triangle of no area is left out.
    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        const Vec3 face = Vec3Cross(Positions[b] - Positions[a], Positions[c] - Positions[a]);
        if (Vec3Dot(face, face) < 1e-12f)
            return;
        if (Vec3Dot(face, Normals[a] + Normals[b] + Normals[c]) < 0.0f)
            std::swap(b, c);
        Indices.insert(Indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Appends the mesh as an OBJ group; base counts the vertices written before it (OBJ indices
// are 1-based and run on across groups).
inline void WriteMesh(std::string& out, const Mesh& m, size_t& base)
{
    char line[160];
    out += "g " + m.Name + "\n";
    for (const Vec3& p : m.Positions)
        out += (std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", p.x, p.y, p.z), line);
    for (size_t i = 0; i < m.U.size(); ++i)
        out += (std::snprintf(line, sizeof line, "vt %.6f %.6f 0.000000\n", m.U[i], m.V[i]), line);
    for (const Vec3& n : m.Normals)
        out += (std::snprintf(line, sizeof line, "vn %.6f %.6f %.6f\n", n.x, n.y, n.z), line);
    for (size_t i = 0; i + 2 < m.Indices.size(); i += 3)
    {
        const size_t a = base + m.Indices[i] + 1, b = base + m.Indices[i + 1] + 1, c = base + m.Indices[i + 2] + 1;
        out += (std::snprintf(line, sizeof line, "f %zu/%zu/%zu %zu/%zu/%zu %zu/%zu/%zu\n", a, a, a, b, b, b, c, c, c),
                line);
    }
    base += m.Positions.size();
}

} // namespace gen
