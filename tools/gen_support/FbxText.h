/*
 * Builds an FBX document in memory: the object writers append to one stream, the links between
 * objects go to a second, and Text() joins both under the header and settings. A caller takes ids
 * from NewId(), hands them to the writers and ties the objects together with Connect or
 * ConnectProperty; AnimationStack and CurveNode make their own links, the other writers leave them
 * to the caller. AnimationStack comes before any curve, because curves hang on the layer id it
 * returns. Box makes a mesh in the layout that Geometry expects.
 */
#pragma once
// The content tools' FBX 7.4 ASCII writer: models, meshes, materials, skins and one take of
// node curves. Files are Y-up and right-handed at 30 frames per second, in centimetre units.

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fbxgen
{

// Held in 64 bits because two frames already make 3079077200 ticks, more than a 32-bit int can
// hold; an int frame number widens when multiplied by it.
constexpr int64_t kTicksPerFrame = 1539538600; // 46186158000 ticks per second at 30 fps

struct P3
{
    double x, y, z;
};

// Triangles, Normals and UVIndex run in parallel, entry i of each describing the same triangle
// corner, so the three must have equal lengths.
struct MeshGeometry
{
    std::vector<P3> Points;
    std::vector<int> Triangles; // control-point numbers, three per triangle
    std::vector<P3> Normals;    // one per polygon vertex
    std::vector<double> UVs;    // u, v pairs, indexed per polygon vertex by UVIndex
    std::vector<int> UVIndex;
};

// The number after the star is the count of values that follow. Doubles keep the stream's default
// six significant digits, so 1234.5678 is written as 1234.57.
template <typename T>
void WriteArray(std::ostringstream& out, const char* name, const std::vector<T>& values, const char* indent)
{
    out << indent << name << ": *" << values.size() << " {\n" << indent << "\ta: ";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? "," : "") << values[i];
    out << "\n" << indent << "}\n";
}

inline std::vector<double> Flatten(const std::vector<P3>& points)
{
    std::vector<double> out;
    for (const P3& p : points)
        out.insert(out.end(), {p.x, p.y, p.z});
    return out;
}

// In this order the offset lies in elements 12, 13 and 14, which is where Cluster reads it back.
inline std::vector<double> Translation(double x, double y, double z)
{
    // Kit element order: the translation is the fourth row.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// Names and file paths go between quotes without escaping, so they must not contain a double
// quote. Ids are unique within one instance, which therefore stands for one file.
class FbxText
{
public:
    // takeFrames: the length of the file's one take; creator: the tool named in the header.
    explicit FbxText(int takeFrames = 30, std::string creator = "gen_fbx_models")
        : TakeFrames(takeFrames), Creator(std::move(creator))
    {
    }

    int64_t NewId() { return NextId++; }

    void Geometry(int64_t id, const std::string& name, const MeshGeometry& mesh)
    {
        Objects << "\tGeometry: " << id << ", \"Geometry::" << name << "\", \"Mesh\" {\n";
        WriteArray(Objects, "Vertices", Flatten(mesh.Points), "\t\t");
        std::vector<int> polygon = mesh.Triangles;
        // Triangle 0, 1, 2 is written as 0, 1, -3. The extra -1 lets index 0 be marked too, since
        // plain negation would leave it 0.
        for (size_t i = 2; i < polygon.size(); i += 3)
            polygon[i] = -polygon[i] - 1; // a negative index ends a polygon
        WriteArray(Objects, "PolygonVertexIndex", polygon, "\t\t");
        Objects << "\t\tGeometryVersion: 124\n";
        // Normals are given directly, the nth one for the nth corner, so a point shared by several
        // faces can have a different normal in each.
        Objects << "\t\tLayerElementNormal: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"\"\n"
                   "\t\t\tMappingInformationType: \"ByPolygonVertex\"\n"
                   "\t\t\tReferenceInformationType: \"Direct\"\n";
        WriteArray(Objects, "Normals", Flatten(mesh.Normals), "\t\t\t");
        Objects << "\t\t}\n";
        // UVs go through an index list instead, so corners can share a pair.
        Objects << "\t\tLayerElementUV: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"map1\"\n"
                   "\t\t\tMappingInformationType: \"ByPolygonVertex\"\n"
                   "\t\t\tReferenceInformationType: \"IndexToDirect\"\n";
        WriteArray(Objects, "UV", mesh.UVs, "\t\t\t");
        WriteArray(Objects, "UVIndex", mesh.UVIndex, "\t\t\t");
        Objects << "\t\t}\n";
        // One index for the whole mesh: every triangle uses the first material connected to the
        // model.
        Objects << "\t\tLayerElementMaterial: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"\"\n"
                   "\t\t\tMappingInformationType: \"AllSame\"\n"
                   "\t\t\tReferenceInformationType: \"IndexToDirect\"\n"
                   "\t\t\tMaterials: *1 {\n\t\t\t\ta: 0\n\t\t\t}\n\t\t}\n";
        // Readers find the elements above through this list, so an element added to the mesh needs
        // an entry here as well.
        Objects << "\t\tLayer: 0 {\n\t\t\tVersion: 100\n"
                   "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementMaterial\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n"
                   "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementNormal\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n"
                   "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementUV\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n"
                   "\t\t}\n\t}\n";
    }

    // The transform is relative to the parent model, with the rotation in degrees. The property
    // names written here are the ones CurveNode connects to, so they must stay spelled alike.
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

    // Marks a model as a bone once it is connected to that model; the model itself is a separate
    // object with its own id.
    void LimbAttribute(int64_t id, const std::string& name)
    {
        Objects << "\tNodeAttribute: " << id << ", \"NodeAttribute::" << name
                << "\", \"LimbNode\" {\n\t\tTypeFlags: \"Skeleton\"\n\t}\n";
    }

    // The grey applies until a texture is connected to the DiffuseColor property with
    // ConnectProperty.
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

    // Holds no weights itself: the clusters connect to the skin and the skin to the geometry. The
    // spelling "Acuracy" is the format's own key and must stay.
    void Skin(int64_t id)
    {
        Objects << "\tDeformer: " << id << ", \"Deformer::Skin\", \"Skin\" {\n\t\tVersion: 101\n"
                << "\t\tLink_DeformAcuracy: 50\n\t}\n";
    }

    // One cluster per bone: weights[i] belongs to control point points[i], so both lists need the
    // same length. The link is the bone's 16-element bind matrix and must be free of rotation and
    // scale, as the inverse is taken by negating the offset alone: a bone at (0, 10, 0) gives a
    // Transform offset of (0, -10, 0).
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

    // Each pair is a model's id and its bind matrix in the order Translation uses. A bone's matrix
    // should agree with the link given to its Cluster, as both state the same bind position.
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
        // Kept for the Takes section that Text() adds; a second call would replace the name.
        TakeName = name;
        // Frames count from 0, so the take stops at the last frame's time: 30 frames end at 29 x
        // 1539538600 = 44646619400 ticks.
        Objects << "\tAnimationStack: " << stack << ", \"AnimStack::" << name << "\", \"\" {\n"
                << "\t\tProperties70:  {\n\t\t\tP: \"LocalStart\", \"KTime\", \"Time\", \"\",0\n"
                << "\t\t\tP: \"LocalStop\", \"KTime\", \"Time\", \"\"," << (TakeFrames - 1) * kTicksPerFrame
                << "\n\t\t\tP: \"ReferenceStart\", \"KTime\", \"Time\", \"\",0\n"
                << "\t\t\tP: \"ReferenceStop\", \"KTime\", \"Time\", \"\"," << (TakeFrames - 1) * kTicksPerFrame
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
    // The same for one axis (0 x, 1 y, 2 z) of the model's translation, rotation ("R") or scale
    // ("S"); the other two axes stay at rest (0, or 1 for a scale).
    void CurveNode(int64_t layer, int64_t model, const char* node, const char* property, int axis,
                   const std::vector<int>& frames, const std::vector<double>& values)
    {
        // An unkeyed scale axis has to rest at 1, since 0 would flatten the model.
        const double rest = std::string(node) == "S" ? 1.0 : 0.0;
        const int64_t id = NewId(), curves[3] = {NewId(), NewId(), NewId()};
        const char* names[3] = {"d|X", "d|Y", "d|Z"};
        Objects << "\tAnimationCurveNode: " << id << ", \"AnimCurveNode::" << node << "\", \"\" {\n\t\tProperties70:  {\n";
        // The node's own channels start from the first key, so values must not be empty.
        for (int a = 0; a < 3; ++a)
            Objects << "\t\t\tP: \"" << names[a] << "\", \"Number\", \"\", \"A\"," << (a == axis ? values.front() : rest)
                    << "\n";
        Objects << "\t\t}\n\t}\n";
        // The resting axes get a key at each frame too, which keeps their key times and values
        // equal in number; for the keyed axis the caller must pass frames and values of the same
        // length.
        for (int a = 0; a < 3; ++a)
            Curve(curves[a], frames, a == axis ? values : std::vector<double>(frames.size(), rest));
        // The links run from curve to channel, from curve node to model property, and from curve
        // node to layer; a reader needs all three to play the curve.
        Connect(id, layer);
        ConnectProperty(id, model, property);
        for (int a = 0; a < 3; ++a)
            ConnectProperty(curves[a], id, names[a]);
    }

    // The child comes first. Parent 0 is the scene's root in FBX, so a model without a parent is
    // connected to 0.
    void Connect(int64_t child, int64_t parent) { Connections << "\tC: \"OO\"," << child << "," << parent << "\n"; }
    // Attaches the child to one named property of the parent, such as "d|X" of a curve node,
    // instead of to the object as a whole.
    void ConnectProperty(int64_t child, int64_t parent, const char* property)
    {
        Connections << "\tC: \"OP\"," << child << "," << parent << ", \"" << property << "\"\n";
    }

    // Leaves the streams untouched, so it can be called again after more objects have been added.
    std::string Text() const
    {
        std::ostringstream out;
        // Axes are numbered x 0, y 1, z 2. The time mode states the frame rate and must change
        // together with kTicksPerFrame.
        out << "; FBX 7.4.0 project file\n; Written by the game's content tools\n\n"
            << "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 7400\n"
            << "\tCreator: \"" << Creator << "\"\n}\n"
            << "GlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n"
            << "\t\tP: \"UpAxis\", \"int\", \"Integer\", \"\",1\n\t\tP: \"UpAxisSign\", \"int\", \"Integer\", \"\",1\n"
            << "\t\tP: \"FrontAxis\", \"int\", \"Integer\", \"\",2\n\t\tP: \"FrontAxisSign\", \"int\", \"Integer\", "
               "\"\",1\n"
            << "\t\tP: \"CoordAxis\", \"int\", \"Integer\", \"\",0\n\t\tP: \"CoordAxisSign\", \"int\", \"Integer\", "
               "\"\",1\n"
            << "\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\",1\n"
            << "\t\tP: \"TimeMode\", \"enum\", \"\", \"\",6\n"
            << "\t\tP: \"TimeSpanStart\", \"KTime\", \"Time\", \"\",0\n"
            << "\t\tP: \"TimeSpanStop\", \"KTime\", \"Time\", \"\"," << (TakeFrames - 1) * kTicksPerFrame << "\n"
            << "\t}\n}\n\n"
            << "Objects:  {\n"
            << Objects.str() << "}\n\n"
            << "Connections:  {\n"
            << Connections.str() << "}\n";
        // Without an AnimationStack call there is no take name, and a static model's file ends
        // after its connections.
        if (!TakeName.empty())
            out << "\nTakes:  {\n\tCurrent: \"" << TakeName << "\"\n\tTake: \"" << TakeName << "\" {\n"
                << "\t\tLocalTime: 0," << (TakeFrames - 1) * kTicksPerFrame << "\n"
                << "\t\tReferenceTime: 0," << (TakeFrames - 1) * kTicksPerFrame << "\n\t}\n}\n";
        return out.str();
    }

private:
    // Writes the curve alone; CurveNode makes its connection.
    void Curve(int64_t id, const std::vector<int>& frames, const std::vector<double>& values)
    {
        std::vector<int64_t> times;
        // Frame 15 becomes 23093079000 ticks, half a second.
        for (int f : frames)
            times.push_back(f * kTicksPerFrame);
        Objects << "\tAnimationCurve: " << id << ", \"AnimCurve::\", \"\" {\n\t\tDefault: " << values.front()
                << "\n\t\tKeyVer: 4008\n";
        WriteArray(Objects, "KeyTime", times, "\t\t");
        WriteArray(Objects, "KeyValueFloat", values, "\t\t");
        // All keys share one set of attributes, and the reference count says how many keys use it,
        // so it must equal the number of frames.
        Objects << "\t\tKeyAttrFlags: *1 {\n\t\t\ta: 24836\n\t\t}\n"
                << "\t\tKeyAttrDataFloat: *4 {\n\t\t\ta: 0,0,0,0\n\t\t}\n"
                << "\t\tKeyAttrRefCount: *1 {\n\t\t\ta: " << frames.size() << "\n\t\t}\n\t}\n";
    }

    int TakeFrames = 30;
    std::string Creator;
    int64_t NextId = 100000;
    // Two streams let callers mix objects and links in any order, while the file keeps them in
    // separate sections.
    std::ostringstream Objects;
    std::ostringstream Connections;
    std::string TakeName;
};

// An axis-aligned box of the given half sizes around a centre, each face its own four corners
// so that every face keeps its own normal; UVs per corner.
inline MeshGeometry Box(P3 centre, P3 half)
{
    // Ends up with 24 points and 36 corners: four points and two triangles for each of six faces.
    MeshGeometry mesh;
    const P3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const P3& n : normals)
    {
        // Two axes spanning the face, counter-clockwise seen from outside (right-handed file).
        P3 u = std::fabs(n.x) > 0 ? P3{0, 1, 0} : P3{1, 0, 0};
        // The cross product n x u, which makes u, v and n right-handed. For n = +x, u is +y and v
        // is +z.
        P3 v = {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
        const int base = static_cast<int>(mesh.Points.size());
        const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            // On each axis just one of n, u and v is non-zero, so each coordinate is the centre
            // plus or minus the half size. With half sizes 2, 3, 4 around the origin, the first
            // corner of the +x face is (2, -3, -4).
            mesh.Points.push_back({centre.x + half.x * (n.x + c[0] * u.x + c[1] * v.x),
                                   centre.y + half.y * (n.y + c[0] * u.y + c[1] * v.y),
                                   centre.z + half.z * (n.z + c[0] * u.z + c[1] * v.z)});
            mesh.UVs.insert(mesh.UVs.end(), {(c[0] + 1) / 2, (c[1] + 1) / 2});
        }
        // Both triangles run the same way round and share the diagonal from corner 0 to corner 2.
        for (int corner : {0, 1, 2, 0, 2, 3})
        {
            mesh.Triangles.push_back(base + corner);
            mesh.Normals.push_back(n);
            // Points and UV pairs are added together, so one number serves both lists.
            mesh.UVIndex.push_back(base + corner);
        }
    }
    return mesh;
}

} // namespace fbxgen
