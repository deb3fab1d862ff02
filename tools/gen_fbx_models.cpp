// Writes the FBX test models into <run folder>/Assets/Models, as FBX 7.4 ASCII text:
//   "FbxStatic.fbx"  one textured quad "Board" (the single-mesh path);
//   "StaticPair.fbx" two top-level meshes "Left" and "Right", and "Nested" under "Left" (multi-mesh);
//   "Windmill.fbx"   "Hub" and "Blades", the blades keyed at frames 5 and 20 of a 30-frame take
//                    (node animation);
//   "LaserTower.fbx" "TowerShaft", keyed to rise 6 units into place over a 30-frame take;
//   "Eel.fbx"        a bar "EelBody" bound to the bone chain "Bone0" > "Bone1" > "Bone2", which
//                    swing through a 30-frame take (skinned).
// The files are Y-up and right-handed at 30 frames per second, in centimetre units (scale 1).

#include "engine/platform/system/FileSystem.h"
#include "tools/gen_support/FbxText.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace fbxgen;

constexpr int kTakeFrames = 30; // every take of these models

std::string StaticModel()
{
    // A quad in the x-y plane facing +z, with distinct texture coordinates at each corner.
    MeshGeometry quad;
    quad.Points = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    quad.Triangles = {0, 1, 2, 0, 2, 3};
    quad.Normals.assign(6, P3{0, 0, 1});
    quad.UVs = {0, 0, 1, 0, 1, 0.25, 0, 0.25};
    quad.UVIndex = quad.Triangles;
    FbxText fbx;
    const int64_t model = fbx.NewId(), geometry = fbx.NewId(), material = fbx.NewId(), texture = fbx.NewId();
    fbx.Model(model, "Board", "Mesh", {0, 0, 0});
    fbx.Geometry(geometry, "Board", quad);
    fbx.Material(material, "BoardMaterial");
    fbx.Texture(texture, "BoardTexture", "textures\\Board.png");
    fbx.Connect(model, 0);
    fbx.Connect(geometry, model);
    fbx.Connect(material, model);
    fbx.ConnectProperty(texture, material, "DiffuseColor");
    return fbx.Text();
}

std::string PairModel()
{
    FbxText fbx;
    const int64_t left = fbx.NewId(), right = fbx.NewId(), nested = fbx.NewId();
    const int64_t leftMesh = fbx.NewId(), rightMesh = fbx.NewId(), nestedMesh = fbx.NewId();
    fbx.Model(left, "Left", "Mesh", {-2, 0, 0});
    fbx.Model(right, "Right", "Mesh", {2, 0.5, 0}, {0, 45, 0});
    fbx.Model(nested, "Nested", "Mesh", {0, 2, 0});
    fbx.Geometry(leftMesh, "Left", Box({0, 0, 0}, {0.5, 0.5, 0.5}));
    fbx.Geometry(rightMesh, "Right", Box({0, 0, 0}, {0.5, 1.0, 0.5}));
    fbx.Geometry(nestedMesh, "Nested", Box({0, 0, 0}, {0.25, 0.25, 0.25}));
    fbx.Connect(left, 0);
    fbx.Connect(right, 0);
    fbx.Connect(nested, left);
    fbx.Connect(leftMesh, left);
    fbx.Connect(rightMesh, right);
    fbx.Connect(nestedMesh, nested);
    return fbx.Text();
}

std::string WindmillModel()
{
    FbxText fbx;
    const int64_t hub = fbx.NewId(), blades = fbx.NewId(), hubMesh = fbx.NewId(), bladesMesh = fbx.NewId();
    fbx.Model(hub, "Hub", "Mesh", {0, 0, 0});
    fbx.Model(blades, "Blades", "Mesh", {0, 0, 0.6});
    fbx.Geometry(hubMesh, "Hub", Box({0, 0, 0}, {0.3, 0.3, 0.5}));
    MeshGeometry cross = Box({0, 0, 0}, {1.5, 0.15, 0.05});
    MeshGeometry upright = Box({0, 0, 0}, {0.15, 1.5, 0.05});
    const int offset = static_cast<int>(cross.Points.size());
    cross.Points.insert(cross.Points.end(), upright.Points.begin(), upright.Points.end());
    for (int i : upright.Triangles)
        cross.Triangles.push_back(i + offset);
    cross.Normals.insert(cross.Normals.end(), upright.Normals.begin(), upright.Normals.end());
    cross.UVs.insert(cross.UVs.end(), upright.UVs.begin(), upright.UVs.end());
    for (int i : upright.UVIndex)
        cross.UVIndex.push_back(i + offset);
    fbx.Geometry(bladesMesh, "Blades", cross);
    fbx.Connect(hub, 0);
    fbx.Connect(blades, 0);
    fbx.Connect(hubMesh, hub);
    fbx.Connect(bladesMesh, blades);
    const int64_t layer = fbx.AnimationStack("Spin");
    fbx.RotationZCurve(layer, blades, {5, 20}, {0, 180});
    return fbx.Text();
}

// The laser tower: "TowerShaft", a square column under a wider lamp head, keyed from 6 below
// its place (hidden under the floor) up to it over the take, and still after that.
std::string LaserTowerModel()
{
    FbxText fbx;
    const int64_t shaft = fbx.NewId(), shaftMesh = fbx.NewId();
    fbx.Model(shaft, "TowerShaft", "Mesh", {0, 0, 0});
    MeshGeometry column = Box({0, 2.5, 0}, {0.45, 2.5, 0.45});
    const MeshGeometry head = Box({0, 5.4, 0}, {0.9, 0.4, 0.9});
    const int offset = static_cast<int>(column.Points.size());
    column.Points.insert(column.Points.end(), head.Points.begin(), head.Points.end());
    for (int i : head.Triangles)
        column.Triangles.push_back(i + offset);
    column.Normals.insert(column.Normals.end(), head.Normals.begin(), head.Normals.end());
    column.UVs.insert(column.UVs.end(), head.UVs.begin(), head.UVs.end());
    for (int i : head.UVIndex)
        column.UVIndex.push_back(i + offset);
    fbx.Geometry(shaftMesh, "TowerShaft", column);
    fbx.Connect(shaft, 0);
    fbx.Connect(shaftMesh, shaft);
    const int64_t layer = fbx.AnimationStack("Rise");
    fbx.TranslationYCurve(layer, shaft, {0, kTakeFrames - 1}, {-6, 0});
    return fbx.Text();
}

std::string EelModel()
{
    // A bar along +x from 0 to 3, square in section, in rings of four control points every
    // half unit; bone b sits at x = b.
    constexpr int kRings = 7;
    constexpr double kHalf = 0.2;
    MeshGeometry bar;
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int r = 0; r < kRings; ++r)
        for (const auto& c : corners)
        {
            bar.Points.push_back({r * 0.5, c[0] * kHalf, c[1] * kHalf});
            bar.UVs.insert(bar.UVs.end(), {r / double(kRings - 1), (c[0] + 1) / 4 + (c[1] + 1) / 4});
        }
    for (int r = 0; r + 1 < kRings; ++r)
        for (int side = 0; side < 4; ++side)
        {
            const int a = r * 4 + side, b = r * 4 + (side + 1) % 4, c = b + 4, d = a + 4;
            const double mx = (corners[side][0] + corners[(side + 1) % 4][0]) / 2;
            const double my = (corners[side][1] + corners[(side + 1) % 4][1]) / 2;
            for (int i : {a, c, d, a, b, c}) // counter-clockwise seen from outside
            {
                bar.Triangles.push_back(i);
                bar.Normals.push_back({0, mx, my});
                bar.UVIndex.push_back(i);
            }
        }
    FbxText fbx;
    const int64_t body = fbx.NewId(), geometry = fbx.NewId(), skin = fbx.NewId(), pose = fbx.NewId();
    const int64_t bones[3] = {fbx.NewId(), fbx.NewId(), fbx.NewId()};
    const int64_t attributes[3] = {fbx.NewId(), fbx.NewId(), fbx.NewId()};
    const char* names[3] = {"Bone0", "Bone1", "Bone2"};
    fbx.Model(body, "EelBody", "Mesh", {0, 0, 0});
    fbx.Geometry(geometry, "EelBody", bar);
    fbx.Connect(body, 0);
    fbx.Connect(geometry, body);
    fbx.Skin(skin);
    fbx.Connect(skin, geometry);
    std::vector<std::pair<int64_t, std::vector<double>>> poseNodes = {{body, Translation(0, 0, 0)}};
    for (int b = 0; b < 3; ++b)
    {
        fbx.Model(bones[b], names[b], "LimbNode", {b == 0 ? 0.0 : 1.0, 0, 0});
        fbx.LimbAttribute(attributes[b], names[b]);
        fbx.Connect(attributes[b], bones[b]);
        fbx.Connect(bones[b], b == 0 ? 0 : bones[b - 1]);
        std::vector<int> points;
        std::vector<double> weights;
        for (int i = 0; i < static_cast<int>(bar.Points.size()); ++i)
        {
            const double x = bar.Points[static_cast<size_t>(i)].x;
            double w[3];
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += w[k] = (k == 2 && x >= 2) ? 1.0 : std::fmax(0.0, 1.0 - std::fabs(x - k));
            if (w[b] > 0)
            {
                points.push_back(i);
                weights.push_back(w[b] / sum);
            }
        }
        const int64_t cluster = fbx.NewId();
        fbx.Cluster(cluster, names[b], points, weights, Translation(b, 0, 0));
        fbx.Connect(cluster, skin);
        fbx.Connect(bones[b], cluster);
        poseNodes.push_back({bones[b], Translation(b, 0, 0)});
    }
    fbx.BindPose(pose, poseNodes);
    const int64_t layer = fbx.AnimationStack("Swim");
    fbx.RotationZCurve(layer, bones[1], {0, 10, 20, 29}, {0, 25, -25, 0});
    fbx.RotationZCurve(layer, bones[2], {0, 10, 20, 29}, {0, -35, 35, 0});
    return fbx.Text();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_fbx_models <run folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Assets" / "Models";
    std::filesystem::create_directories(folder);
    const std::pair<const char*, std::string> files[] = {
        {"FbxStatic.fbx", StaticModel()},
        {"StaticPair.fbx", PairModel()},
        {"Windmill.fbx", WindmillModel()},
        {"Eel.fbx", EelModel()},
        {"LaserTower.fbx", LaserTowerModel()},
    };
    for (const auto& [name, text] : files)
    {
        if (!platform::WriteFileAtomically((folder / name).string(), text))
        {
            std::fprintf(stderr, "gen_fbx_models: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
