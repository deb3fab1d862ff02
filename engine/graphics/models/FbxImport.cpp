/*
 * Turns an FBX file, read through the kit, into model meshes and, for animated files, a clip in
 * the Animation3DSystem. LoadFbxModelWith imports the file, works out the change of axes and picks
 * one of four paths: single mesh, several meshes, skinned mesh or animated node tree. All four get
 * their geometry from ReadGeometry, and points, normals and transforms pass through the same
 * basis, so they stay consistent. The animated paths also need a take with a known frame rate.
 * Counts and indices from the file are checked before they size or index an array.
 */
#include "engine/graphics/models/FbxImport.h"

#include "engine/core/scene/FieldText.h"
#include "engine/graphics/animation/Animation3DSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

using platform::FbxKit;
using platform::KitUvMapping;

namespace
{

constexpr const char* kModelFolder = "Assets\\Models\\";
// The renderer's skinned program holds at most this many matrices per palette.
constexpr int32_t kMaxDrawnBones = 256;
// Also the stride of the skin arrays: vertex v owns entries 4v to 4v + 3.
constexpr int32_t kMaxInfluences = 4;
// Bounds on what a damaged file can make us allocate: frames of a take, and palette matrices of
// a skinned clip (bones x frames).
constexpr int64_t kMaxFrames = 36000;
// 1,048,576 matrices, enough for 256 bones over 4096 frames.
constexpr int64_t kMaxPaletteMatrices = int64_t(1) << 20;

// How a mesh read ended; the callers differ in what they accept. The single and skinned paths need
// Ok, the multi-mesh path reports Damaged and goes on, and the node path drops a whole subtree on
// Unsupported. Ok does not promise vertices, so callers that care test Positions as well.
enum class GeometryResult
{
    Ok,
    NoUvLayer,
    Unsupported,
    Damaged,
};

// Geometry on its way from the kit to a MeshData. Positions, UVs and Normals run in parallel, one
// entry per vertex. VerticesOfPoint leads back from the file's control points, because skin
// weights are stored per control point while one point may have become several vertices.
struct SimpleMesh
{
    std::vector<Vec3> Positions;
    std::vector<Vec2> UVs;
    std::vector<Vec3> Normals;
    std::vector<uint32_t> Indices;
    std::string Name;
    std::string TextureName;
    std::vector<std::vector<uint32_t>> VerticesOfPoint; // per control point
};

std::string AfterLastSlash(const std::string& text)
{
    // Either slash counts: "a/b\c.png" gives "c.png". A text without one comes back whole, and one
    // ending in a slash gives an empty name.
    const size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string TextureName(FbxKit& kit, int32_t node)
{
    if (!kit.HasMaterial(node))
        return {};
    const platform::KitDiffuseSources sources = kit.DiffuseSources(node);
    // Only a plain file texture is taken, the first if there are several; a layered material
    // yields an empty name, as no material does.
    if (sources.LayeredTextureCount == 0 && !sources.FileTextureNames.empty())
        return AfterLastSlash(sources.FileTextureNames.front());
    return {};
}

struct TripleHash
{
    size_t operator()(const std::tuple<int32_t, int32_t, int32_t>& t) const
    {
        // Large values overlap in the mix, which costs only time: the map still compares the whole
        // triple.
        return std::hash<int64_t>()((int64_t(std::get<0>(t)) << 40) ^ (int64_t(std::get<1>(t)) << 20) ^ std::get<2>(t));
    }
};

struct NormalHash
{
    size_t operator()(const platform::KitNormal& n) const
    {
        auto bits = [](float f)
        {
            uint32_t u;
            // The bits are copied because reading a float through an integer pointer would break
            // the aliasing rules.
            std::memcpy(&u, &f, sizeof u);
            return u;
        };
        return std::hash<uint64_t>()((uint64_t(bits(n.x)) << 32 | bits(n.y)) ^ (uint64_t(bits(n.z)) << 16) ^ bits(n.w));
    }
};

// Reverses every triangle's corners: a mirrored basis would otherwise turn the front faces away.
void ReverseCorners(std::vector<uint32_t>& indices)
{
    // Corners 0, 1, 2 become 0, 2, 1. The bound t + 2 copes with an empty list and ignores an
    // incomplete last triangle.
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
        std::swap(indices[t + 1], indices[t + 2]);
}

GeometryResult ReadGeometry(FbxKit& kit, int32_t node, const FbxBasis& basis, SimpleMesh& mesh)
{
    // Triangulation comes first: the corner, normal and UV lists read below must describe the
    // triangles, not the original polygons.
    kit.Triangulate(node);
    const std::vector<Vec3> points = kit.ControlPoints(node);
    // Normals are generated before the list is read, so a file without a normal layer still gets
    // some.
    if (kit.NormalLayerCount(node) == 0)
        kit.GenerateNormals(node);
    const std::vector<platform::KitNormal> normals = kit.PolygonVertexNormals(node);
    const std::vector<int32_t> corners = kit.PolygonVertices(node);
    if (!kit.HasUvLayer(node))
        return GeometryResult::NoUvLayer;
    const KitUvMapping mapping = kit.UvMapping(node);
    const std::vector<Vec2> uvs = kit.UvDirectArray(node);
    mesh.VerticesOfPoint.assign(points.size(), {});
    if (corners.size() % 3 != 0)
        return GeometryResult::Damaged;
    // These range checks, like the UV checks further down, come before the first vertex is
    // written, so a Damaged result leaves the mesh without vertices.
    for (int32_t c : corners)
        if (c < 0 || static_cast<size_t>(c) >= points.size())
            return GeometryResult::Damaged;

    if (mapping == KitUvMapping::ByControlPoint)
    {
        if (uvs.size() < points.size())
            return GeometryResult::Damaged;
        for (size_t i = 0; i < points.size(); ++i)
        {
            // The basis turns and mirrors axes without moving the origin, so positions can use the
            // direction transform too.
            mesh.Positions.push_back(Matrix4TransformDirection(basis.ToEngine, points[i]));
            mesh.UVs.push_back(uvs[i]);
            // A mesh with more control points than corners has no normal for the rest.
            const platform::KitNormal n = i < normals.size() ? normals[i] : platform::KitNormal{};
            mesh.Normals.push_back(Matrix4TransformDirection(basis.ToEngine, {n.x, n.y, n.z}));
            // One vertex per control point here, so the two numberings are the same and the
            // corners serve directly as indices.
            mesh.VerticesOfPoint[i].push_back(static_cast<uint32_t>(i));
        }
        for (int32_t c : corners)
            mesh.Indices.push_back(static_cast<uint32_t>(c));
        if (basis.Mirrors)
            ReverseCorners(mesh.Indices);
        return GeometryResult::Ok;
    }
    if (mapping != KitUvMapping::ByPolygonVertex)
        return GeometryResult::Unsupported;

    const std::vector<int32_t> uvIndex = kit.UvIndexArray(node);
    if (uvIndex.size() != corners.size() || normals.size() != corners.size())
        return GeometryResult::Ok; // no geometry, and still a success
    for (int32_t u : uvIndex)
        if (u < 0 || static_cast<size_t>(u) >= uvs.size())
            return GeometryResult::Damaged;
    // Corners weld when control point, UV index and normal agree; numbered in first-seen order.
    // The hash maps give the same numbering as a linear search over the earlier corners.
    std::unordered_map<platform::KitNormal, int32_t, NormalHash> firstNormal;
    std::unordered_map<std::tuple<int32_t, int32_t, int32_t>, uint32_t, TripleHash> triples;
    for (size_t p = 0; p < corners.size(); ++p)
    {
        // emplace keeps an existing entry, so this is the first corner with an equal normal: if
        // corners 0 and 4 share one, both get 0. Equal normals thereby become equal integers for
        // the triple, and the number still indexes normals.
        const int32_t normalIndex = firstNormal.emplace(normals[p], static_cast<int32_t>(p)).first->second;
        const auto key = std::make_tuple(corners[p], uvIndex[p], normalIndex);
        // The next free vertex number is offered and is dropped when the triple is known. A flat
        // quad with one normal and one UV per point, cut into corners 0, 1, 2, 0, 2, 3, gives 4
        // vertices for 6 indices.
        auto [found, isNew] = triples.emplace(key, static_cast<uint32_t>(mesh.Positions.size()));
        if (isNew)
        {
            const Vec2 uv = uvs[static_cast<size_t>(uvIndex[p])];
            const platform::KitNormal& n = normals[static_cast<size_t>(normalIndex)];
            mesh.Positions.push_back(
                Matrix4TransformDirection(basis.ToEngine, points[static_cast<size_t>(corners[p])]));
            mesh.UVs.push_back({uv.x, 1.0f - uv.y});
            mesh.Normals.push_back(Matrix4TransformDirection(basis.ToEngine, {n.x, n.y, n.z}));
            // A control point on a UV seam or hard edge collects several vertices here;
            // ReadSkinWeights gives the same bones to each.
            mesh.VerticesOfPoint[static_cast<size_t>(corners[p])].push_back(found->second);
        }
        mesh.Indices.push_back(found->second);
    }
    // Done once the index list is complete, since the swap works on whole triangles.
    if (basis.Mirrors)
        ReverseCorners(mesh.Indices);
    return GeometryResult::Ok;
}

// Depth first, a node before its children, so the result is the first mesh in tree order. A
// negative handle, as root or child, ends that branch with -1.
int32_t FirstMeshNode(FbxKit& kit, int32_t node)
{
    if (node < 0)
        return -1;
    if (kit.AttributeType(node) == platform::KitAttributeMesh)
        return node;
    for (int32_t i = 0; i < kit.ChildCount(node); ++i)
        if (int32_t found = FirstMeshNode(kit, kit.Child(node, i)); found >= 0)
            return found;
    return -1;
}

// Counts through the whole tree, not just below the root; LoadFbxModelWith uses the number to
// choose between the two static paths.
int32_t CountMeshNodes(FbxKit& kit, int32_t node)
{
    if (node < 0)
        return 0;
    int32_t count = kit.AttributeType(node) == platform::KitAttributeMesh ? 1 : 0;
    for (int32_t i = 0; i < kit.ChildCount(node); ++i)
        count += CountMeshNodes(kit, kit.Child(node, i));
    return count;
}

// Moves the arrays out, so whatever needs the vertex count, such as ReadSkinWeights, has to run
// before it.
void CopyGeometry(SimpleMesh& from, MeshData& to)
{
    to.Positions = std::move(from.Positions);
    to.UVs = std::move(from.UVs);
    to.Normals = std::move(from.Normals);
    to.Indices = std::move(from.Indices);
}

bool SingleMeshPath(FbxKit& kit, const FbxBasis& basis, ModelData& model)
{
    const int32_t node = FirstMeshNode(kit, kit.RootNode());
    if (node < 0)
        return false;
    SimpleMesh mesh;
    if (ReadGeometry(kit, node, basis, mesh) != GeometryResult::Ok)
        return false;
    // Added only once the geometry has been read, so a failure leaves the model as it was.
    MeshData& out = model.Meshes.emplace_back();
    out.SetName(kit.NodeName(node));
    out.Material = TextureName(kit, node);
    CopyGeometry(mesh, out);
    return true;
}

bool MultiMeshPath(FbxKit& kit, const FbxBasis& basis, ModelData& model)
{
    const int32_t root = kit.RootNode();
    for (int32_t i = 0; i < kit.ChildCount(root); ++i)
    {
        const int32_t child = kit.Child(root, i);
        // Every direct child of the root gets an entry with its transform, mesh or not, and a
        // matching entry in NodeDepths.
        MeshData& out = model.Meshes.emplace_back();
        out.SetName(kit.NodeName(child));
        const Matrix4 global =
            FbxConvertTransform(basis.ToEngine, kit.GlobalTransform(child, platform::KitTimeInfinite));
        out.Position = platform::KitTranslation(global);
        // The kit's order is x, y, z, w; FbxStoreRotation puts it into the engine's.
        float q[4];
        platform::KitQuaternion(global, q);
        out.Rotation = FbxStoreRotation(q);
        out.Scale = platform::KitScale(global);
        model.NodeDepths.push_back(1);
        if (kit.AttributeType(child) != platform::KitAttributeMesh)
            continue;
        const std::string texture = TextureName(kit, child);
        SimpleMesh mesh;
        // Only Damaged is reported. A mesh without UVs or with an unsupported mapping falls
        // through to the empty test below and keeps its name and transform.
        if (ReadGeometry(kit, child, basis, mesh) == GeometryResult::Damaged)
        {
            std::printf("FBX mesh %s has indices outside its data; it is left empty\n", out.Name.c_str());
            continue;
        }
        if (mesh.Positions.empty())
            continue;
        out.Material = texture;
        CopyGeometry(mesh, out);
    }
    return true;
}

// The first and last frame of a take, both included: 0 to 30 is 31 frames, one second at 30 frames
// per second.
struct TakeSpan
{
    int32_t FrameRate = 0;
    int32_t Start = 0;
    int32_t Stop = 0;
    int32_t FrameCount() const { return Stop - Start + 1; }
};

bool ReadTakeSpan(FbxKit& kit, const std::string& path, TakeSpan& span)
{
    platform::KitTimeSpan time;
    span.FrameRate = FrameRateForTimeMode(kit.TimeMode());
    // An unknown time mode gives a rate of -1 and is refused here. The finite tests are needed
    // because NaN would pass the range comparisons below, which are all false for it, and reach
    // the integer casts.
    if (!kit.TakeTimeSpan(kit.AnimStackName(), time) || span.FrameRate <= 0 || !std::isfinite(time.Start) ||
        !std::isfinite(time.Stop))
    {
        std::printf("FBX file %s has no take with a known frame rate\n", path.c_str());
        return false;
    }
    // Rounded, not cut off: a stop at 0.9999 seconds and 30 frames per second is 29.997 and means
    // frame 30.
    const double start = std::round(time.Start * span.FrameRate), stop = std::round(time.Stop * span.FrameRate);
    // Compared as doubles, before the casts. With the start and the length both limited, the stop
    // also fits an int32_t.
    if (stop < start || stop - start + 1 > double(kMaxFrames) || std::fabs(start) > double(kMaxFrames))
    {
        std::printf("FBX file %s has a take of %.0f frames (1 to %lld)\n", path.c_str(), stop - start + 1,
                    static_cast<long long>(kMaxFrames));
        return false;
    }
    span.Start = static_cast<int32_t>(start);
    span.Stop = static_cast<int32_t>(stop);
    return true;
}

// Parallel arrays with a fixed four entries per vertex. Entries left over keep bone 0 with weight
// 0 and so add nothing.
struct SkinWeights
{
    std::vector<int32_t> BoneIndices; // four per vertex
    std::vector<float> BoneWeights;
};

// Up to four influences per vertex, in cluster order, weights as stored; bones past the drawn
// palette get none.
SkinWeights ReadSkinWeights(const std::vector<platform::KitCluster>& clusters, const SimpleMesh& mesh,
                            const std::string& path)
{
    const size_t vertexCount = mesh.Positions.size();
    SkinWeights skin{std::vector<int32_t>(vertexCount * kMaxInfluences, 0),
                     std::vector<float>(vertexCount * kMaxInfluences, 0.0f)};
    std::vector<uint8_t> influences(vertexCount, 0);
    bool droppedBones = false;
    for (size_t j = 0; j < clusters.size(); ++j)
    {
        const platform::KitCluster& cluster = clusters[j];
        if (j >= size_t(kMaxDrawnBones))
        {
            // The warning is kept for bones that influence some point; an unused bone past the
            // limit passes silently.
            droppedBones = droppedBones || !cluster.ControlPoints.empty();
            continue; // no palette entry past the drawn ones may be named by a vertex
        }
        // The two lists come from the file and may differ in length; the surplus of the longer one
        // is ignored.
        const size_t pairs = std::min(cluster.ControlPoints.size(), cluster.Weights.size());
        for (size_t k = 0; k < pairs; ++k)
        {
            const int32_t point = cluster.ControlPoints[k];
            if (point < 0 || static_cast<size_t>(point) >= mesh.VerticesOfPoint.size())
                continue;
            // Each vertex welded from this point takes the weight; leaving one out would tear the
            // skin along the seam.
            for (uint32_t v : mesh.VerticesOfPoint[static_cast<size_t>(point)])
            {
                if (influences[v] >= kMaxInfluences)
                    continue;
                // With two influences already stored, vertex 10 writes entry 10 x 4 + 2 = 42.
                skin.BoneIndices[v * kMaxInfluences + influences[v]] = static_cast<int32_t>(j);
                skin.BoneWeights[v * kMaxInfluences + influences[v]] = static_cast<float>(cluster.Weights[k]);
                ++influences[v];
            }
        }
    }
    if (droppedBones)
        std::printf("FBX file %s: influences of bones past %d are dropped\n", path.c_str(), kMaxDrawnBones);
    return skin;
}

// One key per frame: V = inverse(mesh global) x link global x bind offset, in the engine's axes,
// and N = its inverse transposed, both in the kit's element order.
std::vector<AnimationKey> BonePalettes(FbxKit& kit, int32_t node, const std::vector<platform::KitCluster>& clusters,
                                       const TakeSpan& span, const FbxBasis& basis)
{
    std::vector<AnimationKey> keys(static_cast<size_t>(span.FrameCount()));
    std::vector<Matrix4> offsets(clusters.size());
    for (size_t j = 0; j < clusters.size(); ++j)
    {
        Matrix4 linkInverse;
        Matrix4Inverse(clusters[j].LinkBind, linkInverse);
        // The offset does not change over the take, so it is worked out once per bone. It carries
        // a mesh point into the bone's space at bind time: when mesh and bone stand at their bind
        // transforms, the product below cancels to the identity.
        offsets[j] = linkInverse * clusters[j].ReferenceBind;
    }
    for (size_t i = 0; i < keys.size(); ++i)
    {
        AnimationKey& key = keys[i];
        // Key times count from 0 wherever the take starts, while the kit is asked for the file's
        // own time. With a start of 10, i = 5 and 30 frames per second, the key is at 0.167
        // seconds and the sample at 0.5.
        key.Time = static_cast<float>(i) / static_cast<float>(span.FrameRate);
        key.Frame = static_cast<int32_t>(i);
        const double time = double(span.Start + int32_t(i)) / span.FrameRate;
        Matrix4 meshInverse;
        // Outside the bone loop because the mesh transform is the same for all bones of a frame.
        Matrix4Inverse(kit.GlobalTransform(node, time), meshInverse);
        key.VertexPalette.resize(clusters.size());
        key.NormalPalette.resize(clusters.size());
        for (size_t j = 0; j < clusters.size(); ++j)
        {
            // The whole product is formed in the file's axes and converted once; mixing converted
            // and unconverted factors would give a wrong matrix.
            const Matrix4 v = FbxConvertTransform(
                basis.ToEngine, meshInverse * kit.GlobalTransform(clusters[j].LinkNode, time) * offsets[j]);
            Matrix4 inverse;
            Matrix4Inverse(v, inverse);
            key.VertexPalette[j] = FbxToKitOrder(v);
            // The inverse transposed keeps normals perpendicular to the surface under uneven
            // scaling. FbxToKitOrder transposes once more, so what is stored equals the plain
            // inverse, element for element.
            key.NormalPalette[j] = FbxToKitOrder(Matrix4Transpose(inverse));
        }
    }
    return keys;
}

// Reads one mesh, the first in the tree, with its weights and palettes. The tests that can refuse
// the file come before the model or the animation system is touched, so a false result leaves both
// unchanged.
bool SkinnedPath(FbxKit& kit, const FbxBasis& basis, const std::string& path, ModelData& model)
{
    const int32_t node = FirstMeshNode(kit, kit.RootNode());
    if (node < 0)
        return false;
    SimpleMesh mesh;
    if (ReadGeometry(kit, node, basis, mesh) != GeometryResult::Ok)
        return false;
    TakeSpan span;
    if (!ReadTakeSpan(kit, path, span))
        return false;
    const int32_t skins = kit.SkinCount(node);
    if (skins == 0)
        return false;
    std::vector<platform::KitCluster> clusters;
    // With several skins the list stays empty: the weights are then zeros and the palettes empty,
    // but the mesh and its clip are still made.
    if (skins == 1)
        clusters = kit.Clusters(node, 0); // several skins: no bone data
    const int32_t boneCount = static_cast<int32_t>(clusters.size());
    // Multiplied in 64 bits. A take within the frame limit can still fail here: 64 bones over
    // 36000 frames need 2,304,000 matrices.
    if (int64_t(boneCount) * span.FrameCount() > kMaxPaletteMatrices)
    {
        std::printf("FBX file %s has %d bones over %d frames, more than the import takes\n", path.c_str(), boneCount,
                    span.FrameCount());
        return false;
    }
    // Has to come before CopyGeometry, which empties the positions that give the vertex count.
    SkinWeights skin = ReadSkinWeights(clusters, mesh, path);
    std::vector<AnimationKey> keys = BonePalettes(kit, node, clusters, span, basis);

    MeshData& out = model.Meshes.emplace_back();
    const std::string nodeName = kit.NodeName(node);
    out.SetName(AfterLastSlash(nodeName));
    out.Material = TextureName(kit, node);
    CopyGeometry(mesh, out);
    out.BoneIndices = std::move(skin.BoneIndices);
    out.BoneWeights = std::move(skin.BoneWeights);

    // Without an animation system the mesh is kept and the keys are dropped.
    if (Animation3DSystem* system = Animation3DSystem::Instance())
    {
        AnimationClip* clip = system->CreateClip(1);
        clip->Name = nodeName;
        clip->BoneCount = boneCount;
        clip->FrameRate = span.FrameRate;
        clip->Keys = std::move(keys);
        // From the first frame to the last: 31 frames at 30 per second last 1 second, and a single
        // frame lasts 0.
        clip->Duration = static_cast<float>(span.FrameCount() - 1) / static_cast<float>(span.FrameRate);
        clip->FrameTime = 1.0f / static_cast<float>(span.FrameRate);
    }
    return true;
}

// The full transform of a node at one frame, already in the engine's axes but with the rotation
// still in the kit's x, y, z, w order.
struct ImportKey
{
    int32_t Frame = 0;
    Vec3 Translation;
    float Rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Vec3 Scale{1.0f, 1.0f, 1.0f};
};

// A node as read from the kit, with its subtree held by value. The tree is built completely before
// CopyImportNode turns it into clip nodes and model meshes. A node without keys has just its rest
// transform.
struct ImportNode
{
    bool HasMesh = false;
    SimpleMesh Mesh;
    std::string Name;
    Vec3 RestTranslation;
    float RestRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Vec3 RestScale{1.0f, 1.0f, 1.0f};
    std::vector<ImportKey> Keys;
    std::vector<ImportNode> Children;
};

void ConvertNodeTransform(const FbxBasis& basis, const Matrix4& m, Vec3& translation, float rotation[4], Vec3& scale)
{
    const Matrix4 converted = FbxConvertTransform(basis.ToEngine, m);
    translation = platform::KitTranslation(converted);
    platform::KitQuaternion(converted, rotation);
    scale = platform::KitScale(converted);
}

void ReadImportNode(FbxKit& kit, const FbxBasis& basis, int32_t node, const TakeSpan& span, ImportNode& out)
{
    out.Name = kit.NodeName(node);
    if (kit.AttributeType(node) == platform::KitAttributeMesh)
    {
        const GeometryResult result = ReadGeometry(kit, node, basis, out.Mesh);
        if (result == GeometryResult::Unsupported)
            return; // its transform and children are skipped with it
        if (result == GeometryResult::Damaged)
            std::printf("FBX mesh %s has indices outside its data; it is left empty\n", out.Name.c_str());
        // A mesh without usable geometry stays a node without a mesh.
        out.HasMesh = result == GeometryResult::Ok && !out.Mesh.Positions.empty();
        // Clears partial results as well, such as the per-point lists that ReadGeometry sizes
        // before it can fail.
        if (!out.HasMesh)
            out.Mesh = SimpleMesh{};
        out.Mesh.TextureName = out.HasMesh ? TextureName(kit, node) : std::string();
    }
    ConvertNodeTransform(basis, kit.LocalTransform(node, platform::KitTimeInfinite), out.RestTranslation,
                         out.RestRotation, out.RestScale);

    // A key stores a full transform, so the key frames of the nine curves are merged into one
    // list. In a take of 31 frames, translation keys at 0 and 10 with rotation keys at 5 and 10
    // give 0, 5, 10 and, with the end added, 30.
    std::vector<int32_t> frames;
    for (auto channel :
         {platform::KitChannel::Translation, platform::KitChannel::Rotation, platform::KitChannel::Scaling})
        for (int32_t axis = 0; axis < 3; ++axis)
            for (int32_t f : kit.CurveKeyFrames(node, channel, axis))
                frames.push_back(f);
    // Keys outside the take would come after the appended last frame, out of order.
    const int32_t last = span.FrameCount() - 1;
    frames.erase(std::remove_if(frames.begin(), frames.end(), [last](int32_t f) { return f < 0 || f > last; }),
                 frames.end());
    std::sort(frames.begin(), frames.end());
    // unique removes only neighbouring duplicates and relies on the sort above.
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    // An animated node gets keys at both ends of the take; one without curves gets none at all. In
    // a take of one frame, first and last coincide and a single key remains.
    if (!frames.empty())
    {
        if (frames.front() != 0)
            frames.insert(frames.begin(), 0);
        if (frames.back() != last)
            frames.push_back(last);
    }
    for (int32_t f : frames)
    {
        ImportKey& key = out.Keys.emplace_back();
        key.Frame = f;
        // The kit evaluates the whole transform at this frame, so a channel without a key here
        // still contributes its value.
        ConvertNodeTransform(basis, kit.LocalTransform(node, double(f) / span.FrameRate), key.Translation, key.Rotation,
                             key.Scale);
    }
    for (int32_t i = 0; i < kit.ChildCount(node); ++i)
    {
        const int32_t child = kit.Child(node, i);
        // The new element is filled through a reference. This holds because the recursion grows
        // only that child's own list, not this one.
        if (child >= 0)
            ReadImportNode(kit, basis, child, span, out.Children.emplace_back());
    }
}

void CopyImportNode(ImportNode& in, AnimationClip& node, int32_t frameRate, ModelData& model)
{
    if (in.HasMesh)
    {
        MeshData& mesh = model.Meshes.emplace_back();
        mesh.SetName(in.Name);
        mesh.Material = in.Mesh.TextureName;
        CopyGeometry(in.Mesh, mesh);
        // The node gets a flag and no mesh index. Meshes are appended as nodes are visited,
        // parents before children, so their order follows that of the flagged nodes; changing the
        // walk would break that match.
        node.Flags |= AnimationClip::FlagHasMesh;
    }
    node.Name = in.Name;
    node.RestTranslation[0] = in.RestTranslation.x;
    node.RestTranslation[1] = in.RestTranslation.y;
    node.RestTranslation[2] = in.RestTranslation.z;
    node.RestTranslation[3] = 1.0f;
    node.RestRotation = FbxStoreRotation(in.RestRotation);
    node.RestScale[0] = in.RestScale.x;
    node.RestScale[1] = in.RestScale.y;
    node.RestScale[2] = in.RestScale.z;
    node.RestScale[3] = 1.0f;
    node.FrameRate = frameRate;
    for (const ImportKey& in_key : in.Keys)
    {
        AnimationKey& key = node.Keys.emplace_back();
        key.Frame = in_key.Frame;
        key.Transform.Translation = in_key.Translation;
        key.Transform.Rotation = FbxStoreRotation(in_key.Rotation);
        key.Transform.Scale = in_key.Scale;
    }
    const size_t keyCount = node.Keys.size();
    node.Duration = keyCount > 1 ? static_cast<float>(keyCount - 1) / static_cast<float>(frameRate) : 0.0f;
    node.FrameTime = 1.0f / static_cast<float>(frameRate);
    // Children come after the node's own mesh, which keeps the parent-first order.
    for (ImportNode& child : in.Children)
        CopyImportNode(child, *node.AddChild(), frameRate, model);
}

bool NodeAnimationPath(FbxKit& kit, const FbxBasis& basis, const std::string& path, ModelData& model)
{
    const int32_t root = kit.RootNode();
    std::vector<int32_t> tops;
    for (int32_t i = 0; i < kit.ChildCount(root); ++i)
        if (int32_t child = kit.Child(root, i); child >= 0)
            tops.push_back(child);
    // Reached when the root has no valid child, so the search can then find only the root itself.
    if (tops.empty())
    {
        const int32_t mesh = FirstMeshNode(kit, root);
        if (mesh < 0)
            return false;
        tops.push_back(mesh);
    }
    TakeSpan span;
    // Read before the nodes, because ReadImportNode limits their keys to the take.
    if (!ReadTakeSpan(kit, path, span))
        return false;
    std::vector<ImportNode> nodes(tops.size());
    // The kit is read to the end before a clip is created, so the refusals above leave no empty
    // clip behind.
    for (size_t i = 0; i < tops.size(); ++i)
        ReadImportNode(kit, basis, tops[i], span, nodes[i]);

    Animation3DSystem* system = Animation3DSystem::Instance();
    AnimationClip scratch; // without a library the meshes are still read
    AnimationClip* clip = system ? system->CreateClip(2) : &scratch;
    clip->Name = AfterLastSlash(path);
    clip->FrameRate = span.FrameRate;
    const int32_t frameCount = span.FrameCount();
    clip->Keys.resize(static_cast<size_t>(frameCount));
    // The top clip's keys carry just frame number and time, one per frame; the movement is in the
    // child nodes, whose keys may be sparse.
    for (int32_t i = 0; i < frameCount; ++i)
    {
        clip->Keys[static_cast<size_t>(i)].Frame = i;
        clip->Keys[static_cast<size_t>(i)].Time = static_cast<float>(i) / static_cast<float>(span.FrameRate);
    }
    clip->Duration = static_cast<float>(frameCount - 1) / static_cast<float>(span.FrameRate);
    clip->FrameTime = 1.0f / static_cast<float>(span.FrameRate);
    for (ImportNode& node : nodes)
        CopyImportNode(node, *clip->AddChild(), span.FrameRate, model);
    return true;
}

} // namespace

int32_t FrameRateForTimeMode(int32_t timeMode)
{
    switch (timeMode)
    {
    case 1:
        return 120;
    case 2:
        return 100;
    case 3:
        return 60;
    case 4:
        return 50;
    case 5:
        return 48;
    case 6:
        return 30;
    case 11:
        return 24;
    case 12:
        return 1000;
    case 15:
        return 96;
    case 16:
        return 72;
    default:
        // Not a rate: ReadTakeSpan refuses the file when it sees a value of 0 or less.
        return -1;
    }
}

bool IsFbxModelPath(const std::string& path)
{
    const std::string prefix = kModelFolder;
    // The comparison is exact, so forward slashes or another letter case fail, and the size test
    // rules out the bare folder. Only the part after the folder goes to the name check.
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
           FieldText::IsSafeAssetName(std::string_view(path).substr(prefix.size()));
}

FbxBasis FbxFileToEngine(const platform::KitAxisSystem& file)
{
    // Y up, right-handed: the axes the content is authored in and the OBJ files are written in.
    const platform::KitAxisSystem authored{1, 1, 2, 1, 0, 1};
    FbxBasis basis;
    basis.ToEngine = platform::KitAxisConversion(file, authored);
    // The engine is left-handed: z is mirrored, as the OBJ reader does.
    for (int c = 0; c < 4; ++c)
        basis.ToEngine.At(2, c) = -basis.ToEngine.At(2, c);
    const Matrix4& m = basis.ToEngine;
    // The determinant of the upper 3 x 3 part; a negative sign means handedness changes. For a
    // file in the authored axes it is -1, so its triangles need their corners reversed.
    const float det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
                      m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
                      m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
    basis.Mirrors = det < 0.0f;
    return basis;
}

Matrix4 FbxConvertTransform(const Matrix4& basis, const Matrix4& m)
{
    // The transpose stands in for the inverse, which holds because the basis only turns and
    // mirrors. The result takes engine coordinates to engine coordinates, and the mirroring,
    // applied on both sides, cancels in its determinant.
    return basis * m * Matrix4Transpose(basis);
}

Quaternion FbxStoreRotation(const float kit[4])
{
    // w goes first: the kit's identity 0, 0, 0, 1 is passed on as 1, 0, 0, 0.
    return Quaternion(kit[3], kit[0], kit[1], kit[2]);
}

Matrix4 FbxToKitOrder(const Matrix4& m)
{
    return Matrix4Transpose(m);
}

bool LoadFbxModelWith(FbxKit& kit, const std::string& path, ModelData& model)
{
    if (!IsFbxModelPath(path) || !kit.Import(path))
        return false;
    if (kit.UnitScaleFactor() != 1.0)
        kit.ConvertToMetres();
    // Every path reads the file in the engine's axes, as the OBJ reader does.
    const FbxBasis basis = FbxFileToEngine(kit.AxisSystem());
    const bool animated = kit.AnimStackCount() > 0 && kit.AnimLayerSourceCount() >= 1;
    // A stored pose selects the skinned path. The choice is final: if the chosen path fails the
    // import fails, and the file is not tried again as a static model.
    if (animated)
        return kit.PoseCount() > 0 ? SkinnedPath(kit, basis, path, model) : NodeAnimationPath(kit, basis, path, model);
    // A file without a mesh also goes this way, and SingleMeshPath then returns false.
    if (CountMeshNodes(kit, kit.RootNode()) < 2)
        return SingleMeshPath(kit, basis, model);
    return MultiMeshPath(kit, basis, model);
}

bool LoadFbxModel(const std::string& path, ModelData& model)
{
    // Tested before the kit is created, so a refused path costs nothing. LoadFbxModelWith tests
    // again because it can be called directly with another kit.
    if (!IsFbxModelPath(path))
        return false;
    std::unique_ptr<FbxKit> kit = platform::CreateFbxKit();
    return LoadFbxModelWith(*kit, path, model);
}
