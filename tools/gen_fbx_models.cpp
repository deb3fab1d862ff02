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

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr int64_t kTicksPerFrame = 1539538600; // 46186158000 ticks per second at 30 fps
constexpr int kTakeFrames = 30;

struct P3
{
    double x, y, z;
};

struct MeshGeometry
{
    std::vector<P3> Points;
    std::vector<int> Triangles; // control-point numbers, three per triangle
    std::vector<P3> Normals;    // one per polygon vertex
    std::vector<double> UVs;    // u, v pairs, indexed per polygon vertex by UVIndex
    std::vector<int> UVIndex;
};

template <typename T>
void WriteArray(std::ostringstream& out, const char* name, const std::vector<T>& values, const char* indent)
{
    out << indent << name << ": *" << values.size() << " {\n" << indent << "\ta: ";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? "," : "") << values[i];
    out << "\n" << indent << "}\n";
}

std::vector<double> Flatten(const std::vector<P3>& points)
{
    std::vector<double> out;
    for (const P3& p : points)
        out.insert(out.end(), {p.x, p.y, p.z});
    return out;
}

std::vector<double> Translation(double x, double y, double z)
{
    // Kit element order: the translation is the fourth row.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

class FbxText
{
public:
    int64_t NewId() { return NextId++; }

    void Geometry(int64_t id, const std::string& name, const MeshGeometry& mesh)
    {
        Objects << "\tGeometry: " << id << ", \"Geometry::" << name << "\", \"Mesh\" {\n";
        WriteArray(Objects, "Vertices", Flatten(mesh.Points), "\t\t");
        std::vector<int> polygon = mesh.Triangles;
        for (size_t i = 2; i < polygon.size(); i += 3)
            polygon[i] = -polygon[i] - 1; // a negative index ends a polygon
        WriteArray(Objects, "PolygonVertexIndex", polygon, "\t\t");
        Objects << "\t\tGeometryVersion: 124\n";
        Objects << "\t\tLayerElementNormal: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"\"\n"
                   "\t\t\tMappingInformationType: \"ByPolygonVertex\"\n"
                   "\t\t\tReferenceInformationType: \"Direct\"\n";
        WriteArray(Objects, "Normals", Flatten(mesh.Normals), "\t\t\t");
        Objects << "\t\t}\n";
        Objects << "\t\tLayerElementUV: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"map1\"\n"
                   "\t\t\tMappingInformationType: \"ByPolygonVertex\"\n"
                   "\t\t\tReferenceInformationType: \"IndexToDirect\"\n";
        WriteArray(Objects, "UV", mesh.UVs, "\t\t\t");
        WriteArray(Objects, "UVIndex", mesh.UVIndex, "\t\t\t");
        Objects << "\t\t}\n";
        Objects << "\t\tLayerElementMaterial: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"\"\n"
                   "\t\t\tMappingInformationType: \"AllSame\"\n"
                   "\t\t\tReferenceInformationType: \"IndexToDirect\"\n"
                   "\t\t\tMaterials: *1 {\n\t\t\t\ta: 0\n\t\t\t}\n\t\t}\n";
        Objects << "\t\tLayer: 0 {\n\t\t\tVersion: 100\n"
                   "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementMaterial\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n"
                   "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementNormal\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n"
                   "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementUV\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n"
                   "\t\t}\n\t}\n";
    }

    void Model(int64_t id, const std::string& name, const char* kind, P3 translation, P3 rotation = {0, 0, 0})
    {
        Objects << "\tModel: " << id << ", \"Model::" << name << "\", \"" << kind << "\" {\n\t\tVersion: 232\n"
                << "\t\tProperties70:  {\n"
                << "\t\t\tP: \"RotationOrder\", \"enum\", \"\", \"\",0\n"
                << "\t\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\"," << translation.x << ","
                << translation.y << "," << translation.z << "\n"
                << "\t\t\tP: \"Lcl Rotation\", \"Lcl Rotation\", \"\", \"A\"," << rotation.x << "," << rotation.y << ","
                << rotation.z << "\n"
                << "\t\t\tP: \"Lcl Scaling\", \"Lcl Scaling\", \"\", \"A\",1,1,1\n"
                << "\t\t}\n\t\tShading: T\n\t\tCulling: \"CullingOff\"\n\t}\n";
    }

    void LimbAttribute(int64_t id, const std::string& name)
    {
        Objects << "\tNodeAttribute: " << id << ", \"NodeAttribute::" << name
                << "\", \"LimbNode\" {\n\t\tTypeFlags: \"Skeleton\"\n\t}\n";
    }

    void Material(int64_t id, const std::string& name)
    {
        Objects << "\tMaterial: " << id << ", \"Material::" << name << "\", \"\" {\n\t\tVersion: 102\n"
                << "\t\tShadingModel: \"lambert\"\n\t\tMultiLayer: 0\n\t\tProperties70:  {\n"
                << "\t\t\tP: \"DiffuseColor\", \"Color\", \"\", \"A\",0.8,0.8,0.8\n\t\t}\n\t}\n";
    }

    void Texture(int64_t id, const std::string& name, const std::string& file)
    {
        Objects << "\tTexture: " << id << ", \"Texture::" << name << "\", \"\" {\n\t\tType: \"TextureVideoClip\"\n"
                << "\t\tVersion: 202\n\t\tTextureName: \"Texture::" << name << "\"\n"
                << "\t\tFileName: \"" << file << "\"\n\t\tRelativeFilename: \"" << file << "\"\n\t}\n";
    }

    void Skin(int64_t id)
    {
        Objects << "\tDeformer: " << id << ", \"Deformer::Skin\", \"Skin\" {\n\t\tVersion: 101\n"
                << "\t\tLink_DeformAcuracy: 50\n\t}\n";
    }

    void Cluster(int64_t id, const std::string& bone, const std::vector<int>& points,
                 const std::vector<double>& weights, const std::vector<double>& link)
    {
        Objects << "\tDeformer: " << id << ", \"SubDeformer::Cluster " << bone << "\", \"Cluster\" {\n"
                << "\t\tVersion: 100\n\t\tUserData: \"\", \"\"\n";
        WriteArray(Objects, "Indexes", points, "\t\t");
        WriteArray(Objects, "Weights", weights, "\t\t");
        // As the format stores it: the mesh's bind transform in the bone's bind space,
        // inverse(link) x mesh; the mesh sits at the origin, the links are translations.
        WriteArray(Objects, "Transform", Translation(-link[12], -link[13], -link[14]), "\t\t");
        WriteArray(Objects, "TransformLink", link, "\t\t");
        Objects << "\t}\n";
    }

    void BindPose(int64_t id, const std::vector<std::pair<int64_t, std::vector<double>>>& nodes)
    {
        Objects << "\tPose: " << id << ", \"Pose::BindPose\", \"BindPose\" {\n\t\tType: \"BindPose\"\n"
                << "\t\tVersion: 100\n\t\tNbPoseNodes: " << nodes.size() << "\n";
        for (const auto& [node, matrix] : nodes)
        {
            Objects << "\t\tPoseNode:  {\n\t\t\tNode: " << node << "\n";
            WriteArray(Objects, "Matrix", matrix, "\t\t\t");
            Objects << "\t\t}\n";
        }
        Objects << "\t}\n";
    }

    // The take, its one layer, and returns the layer's id.
    int64_t AnimationStack(const std::string& name)
    {
        const int64_t stack = NewId(), layer = NewId();
        TakeName = name;
        Objects << "\tAnimationStack: " << stack << ", \"AnimStack::" << name << "\", \"\" {\n"
                << "\t\tProperties70:  {\n\t\t\tP: \"LocalStart\", \"KTime\", \"Time\", \"\",0\n"
                << "\t\t\tP: \"LocalStop\", \"KTime\", \"Time\", \"\"," << (kTakeFrames - 1) * kTicksPerFrame
                << "\n\t\t\tP: \"ReferenceStart\", \"KTime\", \"Time\", \"\",0\n"
                << "\t\t\tP: \"ReferenceStop\", \"KTime\", \"Time\", \"\"," << (kTakeFrames - 1) * kTicksPerFrame
                << "\n\t\t}\n\t}\n";
        Objects << "\tAnimationLayer: " << layer << ", \"AnimLayer::BaseLayer\", \"\" {\n\t}\n";
        Connect(layer, stack);
        return layer;
    }

    // A rotation curve node on the model with one z curve keyed at the given frames (degrees).
    void RotationZCurve(int64_t layer, int64_t model, const std::vector<int>& frames, const std::vector<double>& values)
    {
        CurveNode(layer, model, "R", "Lcl Rotation", 2, frames, values);
    }

    // A translation curve node on the model with one y curve keyed at the given frames.
    void TranslationYCurve(int64_t layer, int64_t model, const std::vector<int>& frames,
                           const std::vector<double>& values)
    {
        CurveNode(layer, model, "T", "Lcl Translation", 1, frames, values);
    }

    void Connect(int64_t child, int64_t parent) { Connections << "\tC: \"OO\"," << child << "," << parent << "\n"; }
    void ConnectProperty(int64_t child, int64_t parent, const char* property)
    {
        Connections << "\tC: \"OP\"," << child << "," << parent << ", \"" << property << "\"\n";
    }

    std::string Text() const
    {
        std::ostringstream out;
        out << "; FBX 7.4.0 project file\n; Written by the game's content tools\n\n"
            << "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 7400\n"
            << "\tCreator: \"gen_fbx_models\"\n}\n"
            << "GlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n"
            << "\t\tP: \"UpAxis\", \"int\", \"Integer\", \"\",1\n\t\tP: \"UpAxisSign\", \"int\", \"Integer\", \"\",1\n"
            << "\t\tP: \"FrontAxis\", \"int\", \"Integer\", \"\",2\n\t\tP: \"FrontAxisSign\", \"int\", \"Integer\", "
               "\"\",1\n"
            << "\t\tP: \"CoordAxis\", \"int\", \"Integer\", \"\",0\n\t\tP: \"CoordAxisSign\", \"int\", \"Integer\", "
               "\"\",1\n"
            << "\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\",1\n"
            << "\t\tP: \"TimeMode\", \"enum\", \"\", \"\",6\n"
            << "\t\tP: \"TimeSpanStart\", \"KTime\", \"Time\", \"\",0\n"
            << "\t\tP: \"TimeSpanStop\", \"KTime\", \"Time\", \"\"," << (kTakeFrames - 1) * kTicksPerFrame << "\n"
            << "\t}\n}\n\n"
            << "Objects:  {\n"
            << Objects.str() << "}\n\n"
            << "Connections:  {\n"
            << Connections.str() << "}\n";
        if (!TakeName.empty())
            out << "\nTakes:  {\n\tCurrent: \"" << TakeName << "\"\n\tTake: \"" << TakeName << "\" {\n"
                << "\t\tLocalTime: 0," << (kTakeFrames - 1) * kTicksPerFrame << "\n"
                << "\t\tReferenceTime: 0," << (kTakeFrames - 1) * kTicksPerFrame << "\n\t}\n}\n";
        return out.str();
    }

private:
    // One curve node of the property with the values on the axis (0 x, 1 y, 2 z), 0 on the others.
    void CurveNode(int64_t layer, int64_t model, const char* kind, const char* property, int axis,
                   const std::vector<int>& frames, const std::vector<double>& values)
    {
        const int64_t node = NewId();
        const int64_t curves[3] = {NewId(), NewId(), NewId()};
        const char* names[3] = {"d|X", "d|Y", "d|Z"};
        Objects << "\tAnimationCurveNode: " << node << ", \"AnimCurveNode::" << kind << "\", \"\" {\n\t\tProperties70:  {\n";
        for (int a = 0; a < 3; ++a)
            Objects << "\t\t\tP: \"" << names[a] << "\", \"Number\", \"\", \"A\"," << (a == axis ? values.front() : 0.0)
                    << "\n";
        Objects << "\t\t}\n\t}\n";
        for (int a = 0; a < 3; ++a)
            Curve(curves[a], frames, a == axis ? values : std::vector<double>(frames.size(), 0.0));
        Connect(node, layer);
        ConnectProperty(node, model, property);
        for (int a = 0; a < 3; ++a)
            ConnectProperty(curves[a], node, names[a]);
    }

    void Curve(int64_t id, const std::vector<int>& frames, const std::vector<double>& values)
    {
        std::vector<int64_t> times;
        for (int f : frames)
            times.push_back(f * kTicksPerFrame);
        Objects << "\tAnimationCurve: " << id << ", \"AnimCurve::\", \"\" {\n\t\tDefault: " << values.front()
                << "\n\t\tKeyVer: 4008\n";
        WriteArray(Objects, "KeyTime", times, "\t\t");
        WriteArray(Objects, "KeyValueFloat", values, "\t\t");
        Objects << "\t\tKeyAttrFlags: *1 {\n\t\t\ta: 24836\n\t\t}\n"
                << "\t\tKeyAttrDataFloat: *4 {\n\t\t\ta: 0,0,0,0\n\t\t}\n"
                << "\t\tKeyAttrRefCount: *1 {\n\t\t\ta: " << frames.size() << "\n\t\t}\n\t}\n";
    }

    int64_t NextId = 100000;
    std::ostringstream Objects;
    std::ostringstream Connections;
    std::string TakeName;
};

// An axis-aligned box of the given half sizes around a centre, each face its own four corners
// so that every face keeps its own normal; UVs per corner.
MeshGeometry Box(P3 centre, P3 half)
{
    MeshGeometry mesh;
    const P3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const P3& n : normals)
    {
        // Two axes spanning the face, counter-clockwise seen from outside (right-handed file).
        P3 u = std::fabs(n.x) > 0 ? P3{0, 1, 0} : P3{1, 0, 0};
        P3 v = {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
        const int base = static_cast<int>(mesh.Points.size());
        const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            mesh.Points.push_back({centre.x + half.x * (n.x + c[0] * u.x + c[1] * v.x),
                                   centre.y + half.y * (n.y + c[0] * u.y + c[1] * v.y),
                                   centre.z + half.z * (n.z + c[0] * u.z + c[1] * v.z)});
            mesh.UVs.insert(mesh.UVs.end(), {(c[0] + 1) / 2, (c[1] + 1) / 2});
        }
        for (int corner : {0, 1, 2, 0, 2, 3})
        {
            mesh.Triangles.push_back(base + corner);
            mesh.Normals.push_back(n);
            mesh.UVIndex.push_back(base + corner);
        }
    }
    return mesh;
}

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
            for (int i : {a, d, c, a, c, b})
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
