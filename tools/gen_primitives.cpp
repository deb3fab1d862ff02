// Writes <run folder>/Assets/Models/Primitives.obj: the engine's built-in meshes "Box", "Sphere",
// "Teapot", "Plane", "Cylinder", "Arrow" and "Viewer", each about one unit across and centred on
// its origin (the plane lies in y = 0 facing up; the arrow and the viewer look along +z).
//
// The shapes are built in engine space (left-handed, clockwise front faces, v = 0 at the top of
// the texture) and written the way the OBJ reader turns files back into engine space: z and the
// texture v are mirrored and each face's corners are written in reverse.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"
#include "engine/platform/system/FileSystem.h"

namespace
{

constexpr float kPi = 3.14159265f;

struct Vertex
{
    Vec3 Position;
    Vec3 Normal;
    Vec2 UV;
};

struct Shape
{
    std::string Name;
    std::vector<Vertex> Vertices;
    std::vector<uint32_t> Indices;

    uint32_t Add(const Vertex& v)
    {
        Vertices.push_back(v);
        return static_cast<uint32_t>(Vertices.size() - 1);
    }

    // One triangle, wound clockwise as seen from the side its normals face.
    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        const Vec3& pa = Vertices[a].Position;
        Vec3 face = Vec3Cross(Vertices[b].Position - pa, Vertices[c].Position - pa);
        if (Vec3LengthSquared(face) == 0.0f)
            return;
        Vec3 normal = Vertices[a].Normal + Vertices[b].Normal + Vertices[c].Normal;
        if (Vec3Dot(face, normal) < 0.0f)
            std::swap(b, c);
        Indices.insert(Indices.end(), {a, b, c});
    }

    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Turns every vertex by the rotation, then moves it by the offset. A reflection would turn
    // the faces inside out.
    void Transform(const std::function<Vec3(const Vec3&)>& rotate, const Vec3& offset)
    {
        for (Vertex& v : Vertices)
        {
            v.Position = rotate(v.Position) + offset;
            v.Normal = rotate(v.Normal);
        }
    }

    void Append(const Shape& other)
    {
        uint32_t base = static_cast<uint32_t>(Vertices.size());
        Vertices.insert(Vertices.end(), other.Vertices.begin(), other.Vertices.end());
        for (uint32_t i : other.Indices)
            Indices.push_back(base + i);
    }
};

// A flat face with its corners in order around it; u runs from the first corner to the second.
void AddFace(Shape& shape, const Vec3& normal, const Vec3 corners[4])
{
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    uint32_t index[4];
    for (int i = 0; i < 4; ++i)
        index[i] = shape.Add({corners[i], normal, uvs[i]});
    shape.Quad(index[0], index[1], index[2], index[3]);
}

Shape MakeBox(const Vec3& half)
{
    Shape box;
    const Vec3 h = half;
    struct Side
    {
        Vec3 Normal, Right, Up;
    };
    const Side sides[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    auto scale = [&h](const Vec3& v) { return Vec3Multiply(v, h); };
    for (const Side& s : sides)
    {
        Vec3 centre = scale(s.Normal), right = scale(s.Right), up = scale(s.Up);
        const Vec3 corners[4] = {centre - right + up, centre + right + up, centre + right - up, centre - right - up};
        AddFace(box, s.Normal, corners);
    }
    return box;
}

// A surface of revolution about +y through the profile points (radius, height) with their
// outward normals in the (radius, height) plane; u goes round, v down the profile.
Shape Lathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments)
{
    Shape shape;
    const size_t rows = profile.size();
    for (size_t r = 0; r < rows; ++r)
    {
        float v = rows > 1 ? float(r) / float(rows - 1) : 0.0f;
        for (int s = 0; s <= segments; ++s)
        {
            float angle = 2.0f * kPi * float(s) / float(segments);
            float c = std::cos(angle), sn = std::sin(angle);
            Vec3 p{profile[r].x * c, profile[r].y, profile[r].x * sn};
            Vec3 n{normals[r].x * c, normals[r].y, normals[r].x * sn};
            shape.Add({p, Vec3Normalize(n), {float(s) / float(segments), v}});
        }
    }
    const uint32_t stride = segments + 1;
    for (uint32_t r = 0; r + 1 < rows; ++r)
        for (uint32_t s = 0; s < uint32_t(segments); ++s)
            shape.Quad(r * stride + s, r * stride + s + 1, (r + 1) * stride + s + 1, (r + 1) * stride + s);
    return shape;
}

// A flat disc at height y facing up (or down), as its own vertices so its edge stays sharp.
Shape Disc(float radius, float y, bool up, int segments)
{
    Shape disc;
    Vec3 normal{0, up ? 1.0f : -1.0f, 0};
    uint32_t centre = disc.Add({{0, y, 0}, normal, {0.5f, 0.5f}});
    std::vector<uint32_t> rim;
    for (int s = 0; s <= segments; ++s)
    {
        float angle = 2.0f * kPi * float(s) / float(segments);
        float c = std::cos(angle), sn = std::sin(angle);
        rim.push_back(disc.Add({{radius * c, y, radius * sn}, normal, {0.5f + 0.5f * c, 0.5f - 0.5f * sn}}));
    }
    for (int s = 0; s < segments; ++s)
        disc.Triangle(centre, rim[s], rim[s + 1]);
    return disc;
}

Shape MakeSphere(float radius, int segments, int rings)
{
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= rings; ++r)
    {
        float polar = kPi * float(r) / float(rings);  // 0 at the top
        // The poles exactly on the axis, so their triangles are dropped rather than kept slivers.
        Vec2 n{r == 0 || r == rings ? 0.0f : std::sin(polar), std::cos(polar)};
        profile.push_back(n * radius);
        normals.push_back(n);
    }
    return Lathe(profile, normals, segments);
}

Shape MakeCylinder(float radius, float height, int segments)
{
    float top = height * 0.5f;
    Shape cylinder = Lathe({{radius, top}, {radius, -top}}, {{1, 0}, {1, 0}}, segments);
    cylinder.Append(Disc(radius, top, true, segments));
    cylinder.Append(Disc(radius, -top, false, segments));
    return cylinder;
}

// A cone from a base disc of the radius at y = 0 to its tip at y = height.
Shape MakeCone(float radius, float height, int segments)
{
    Vec2 slope = Vec2Normalize({height, radius});
    Shape cone = Lathe({{0, height}, {radius, 0}}, {slope, slope}, segments);
    cone.Append(Disc(radius, 0, false, segments));
    return cone;
}

// Smooth normals of a profile from the directions of its neighbouring segments.
std::vector<Vec2> ProfileNormals(const std::vector<Vec2>& profile)
{
    std::vector<Vec2> normals;
    for (size_t i = 0; i < profile.size(); ++i)
    {
        Vec2 prev = profile[i == 0 ? 0 : i - 1], next = profile[i + 1 < profile.size() ? i + 1 : i];
        Vec2 d = next - prev;  // downward along the profile
        normals.push_back(Vec2Normalize({-d.y, d.x}));
    }
    return normals;
}

// Rotation by a right angle about x, taking +y to +z.
Vec3 YToZ(const Vec3& v) { return {v.x, -v.z, v.y}; }
// Rotation by a right angle about x, taking +y to -z.
Vec3 YToMinusZ(const Vec3& v) { return {v.x, v.z, -v.y}; }

Shape MakeTeapot()
{
    // Body and lid from the top knob down to the foot, radius against height.
    const std::vector<Vec2> profile = {{0.0f, 0.42f},  {0.05f, 0.41f}, {0.06f, 0.36f}, {0.12f, 0.31f},
                                       {0.26f, 0.27f}, {0.34f, 0.22f}, {0.42f, 0.10f}, {0.45f, -0.02f},
                                       {0.42f, -0.14f}, {0.34f, -0.22f}, {0.26f, -0.25f}, {0.0f, -0.25f}};
    Shape teapot = Lathe(profile, ProfileNormals(profile), 24);

    Shape spout = MakeCone(0.07f, 0.38f, 12);
    spout.Transform([](const Vec3& v) {
        // Tilted 50 degrees from straight up toward +x.
        const float c = std::cos(-0.87f), s = std::sin(-0.87f);
        return Vec3{v.x * c - v.y * s, v.x * s + v.y * c, v.z};
    }, {0.36f, -0.06f, 0});
    teapot.Append(spout);

    // Handle: a half ring of a thin tube on the -x side.
    const int ringSegments = 12, tubeSegments = 8;
    const float ringRadius = 0.16f, tubeRadius = 0.035f;
    Shape handle;
    for (int i = 0; i <= ringSegments; ++i)
    {
        float a = -kPi * 0.5f + kPi * float(i) / float(ringSegments);
        Vec3 centre{-0.42f - ringRadius * std::cos(a), 0.02f + ringRadius * std::sin(a), 0};
        Vec3 outward{-std::cos(a), std::sin(a), 0};
        for (int j = 0; j <= tubeSegments; ++j)
        {
            float b = 2.0f * kPi * float(j) / float(tubeSegments);
            Vec3 n = outward * std::cos(b) + Vec3{0, 0, 1} * std::sin(b);
            handle.Add({centre + n * tubeRadius, n, {float(i) / ringSegments, float(j) / tubeSegments}});
        }
    }
    for (uint32_t i = 0; i < uint32_t(ringSegments); ++i)
        for (uint32_t j = 0; j < uint32_t(tubeSegments); ++j)
        {
            uint32_t s = tubeSegments + 1;
            handle.Quad(i * s + j, i * s + j + 1, (i + 1) * s + j + 1, (i + 1) * s + j);
        }
    teapot.Append(handle);
    return teapot;
}

Shape MakePlane()
{
    Shape plane;
    const Vec3 corners[4] = {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}};
    AddFace(plane, {0, 1, 0}, corners);
    return plane;
}

Shape MakeArrow()
{
    Shape shaft = MakeCylinder(0.04f, 0.7f, 12);
    shaft.Transform(YToZ, {0, 0, 0.35f});
    Shape head = MakeCone(0.12f, 0.3f, 16);
    head.Transform(YToZ, {0, 0, 0.7f});
    shaft.Append(head);
    return shaft;
}

// A camera gizmo: a body with a lens hood opening toward +z.
Shape MakeViewer()
{
    Shape viewer = MakeBox({0.2f, 0.25f, 0.3f});
    Shape lens = MakeCone(0.2f, 0.25f, 4);
    lens.Transform(YToMinusZ, {0, 0, 0.55f});  // tip at the body, rim in front
    viewer.Append(lens);
    return viewer;
}

void WriteShape(std::string& out, const Shape& shape, size_t& base)
{
    char line[160];
    out += "g " + shape.Name + "\n";
    for (const Vertex& v : shape.Vertices)
    {
        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", v.Position.x, v.Position.y, -v.Position.z);
        out += line;
    }
    for (const Vertex& v : shape.Vertices)
    {
        std::snprintf(line, sizeof line, "vt %.6f %.6f 0.000000\n", v.UV.x, 1.0f - v.UV.y);
        out += line;
    }
    for (const Vertex& v : shape.Vertices)
    {
        std::snprintf(line, sizeof line, "vn %.6f %.6f %.6f\n", v.Normal.x, v.Normal.y, -v.Normal.z);
        out += line;
    }
    for (size_t i = 0; i + 2 < shape.Indices.size(); i += 3)
    {
        size_t c = base + shape.Indices[i + 2] + 1, b = base + shape.Indices[i + 1] + 1, a = base + shape.Indices[i] + 1;
        std::snprintf(line, sizeof line, "f %zu/%zu/%zu %zu/%zu/%zu %zu/%zu/%zu\n", c, c, c, b, b, b, a, a, a);
        out += line;
    }
    base += shape.Vertices.size();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_primitives <run folder>\n");
        return 2;
    }
    std::vector<Shape> shapes;
    auto add = [&shapes](const char* name, Shape shape) {
        shape.Name = name;
        shapes.push_back(std::move(shape));
    };
    add("Box", MakeBox({0.5f, 0.5f, 0.5f}));
    add("Sphere", MakeSphere(0.5f, 24, 16));
    add("Teapot", MakeTeapot());
    add("Plane", MakePlane());
    add("Cylinder", MakeCylinder(0.5f, 1.0f, 24));
    add("Arrow", MakeArrow());
    add("Viewer", MakeViewer());

    std::string text = "# Built-in primitive meshes of the engine, written by gen_primitives.\n";
    size_t base = 0;
    for (const Shape& shape : shapes)
        WriteShape(text, shape, base);

    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Assets" / "Models";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "Primitives.obj").string();
    if (!platform::WriteFileAtomically(path, text))
    {
        std::fprintf(stderr, "gen_primitives: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
