// The FBX kit over Assimp. Assimp hands over finished meshes rather than the file's layers, so
// some kit queries are answered by reconstruction:
// - a node's meshes (Assimp splits them by material) are merged into one;
// - control points are the mesh's vertices welded by exact position, and every mesh is reported
//   as mapped by polygon vertex, its UV entries the distinct texture coordinates;
// - a skin's clusters are the meshes' bones; the bone's offset matrix is already
//   inverse(link bind) x reference bind, so the reference bind is reported as the identity and
//   the link bind as the offset's inverse;
// - "has a pose" means some mesh has bones, and transforms at a time are evaluated from the
//   first animation's keys;
// - the axis system is the file's global settings as Assimp passes them on in the scene's
//   metadata; Assimp leaves geometry and transforms in the file's axes, so the importer
//   converts them itself.

#include "engine/platform/assets/FbxKit.h"
#include "engine/platform/system/FileSystem.h"

#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

namespace platform
{
namespace
{

// Copies sixteen floats from a1 onward in one run, which needs Assimp's matrix to hold them
// contiguously and its real type to be float.
Matrix4 ToMatrix(const aiMatrix4x4& a)
{
    // Both keep the translation in the last column, row by row.
    Matrix4 m;
    const float* src = &a.a1;
    std::copy(src, src + 16, m.m);
    return m;
}

// Orders points by x, then y, then z, as the weld map in Mesh needs. The comparison is exact, so
// two points that differ in the last bit stay two control points.
struct Vec3Less
{
    bool operator()(const Vec3& a, const Vec3& b) const
    {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        return a.z < b.z;
    }
};

// One node's meshes merged, as the kit's users see it.
struct MergedMesh
{
    // Set by Mesh on first use, so the merge runs once per node.
    bool Built = false;
    std::vector<Vec3> ControlPoints;
    // Triangle corners in runs of three, each an index into ControlPoints. UvIndex runs parallel
    // to it and indexes UVs.
    std::vector<int32_t> PolygonVertices;
    // Parallel to PolygonVertices, or empty when a part had no normals and none were generated.
    std::vector<KitNormal> Normals;
    std::vector<Vec2> UVs; // distinct values
    std::vector<int32_t> UvIndex;
    // Indexed by merged vertex number, that is a part's first vertex plus the vertex index within
    // that mesh. Clusters uses it to turn bone weights into control point weights.
    std::vector<int32_t> VertexToPoint;
    // Both flags start true because Mesh narrows them with each part: one part lacking the data
    // clears the flag for the whole node.
    bool HasNormals = true;
    bool HasUVs = true;
    std::vector<std::pair<const aiMesh*, uint32_t>> Parts; // mesh and its first vertex
};

class AssimpFbxKit final : public FbxKit
{
public:
    // Reads the file whole and parses it from memory. Nodes are appended to the kit's lists, which
    // are not cleared, so one kit takes one successful import. A failed first import leaves the
    // lists empty and Scene null.
    bool Import(const std::string& path) override
    {
        std::vector<uint8_t> bytes;
        if (!ReadBinaryFile(path, bytes) || bytes.empty())
            return false;
        // Has to be set before the read. It makes Assimp fold pivots into the node's own transform
        // instead of inserting helper nodes, which would show up here as extra parents.
        Importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
        // Memory has no file extension, so the hint "fbx" steers Assimp to its importer.
        Scene = Importer.ReadFileFromMemory(bytes.data(), bytes.size(),
                                            aiProcess_Triangulate | aiProcess_ValidateDataStructure, "fbx");
        // IsFbx runs last because it reads through Scene; it refuses data that Assimp recognised
        // as another format.
        if (!Scene || !Scene->mRootNode || !IsFbx())
        {
            Scene = nullptr;
            return false;
        }
        AddNode(Scene->mRootNode, -1);
        return true;
    }

    double UnitScaleFactor() override { return MetaNumber("UnitScaleFactor", 1.0); }

    // The factor is centimetres per file unit: 1 gives 0.01 and 2.54 gives 0.0254. Nothing is
    // converted here; later queries apply the scale to what they return, so call this before
    // asking for points, clusters or transforms. Calling it twice changes nothing.
    void ConvertToMetres() override { UnitScale = UnitScaleFactor() / 100.0; }

    KitAxisSystem AxisSystem() override
    {
        KitAxisSystem axes;
        axes.Up = int32_t(MetaNumber("UpAxis", 1));
        axes.UpSign = int32_t(MetaNumber("UpAxisSign", 1));
        axes.Front = int32_t(MetaNumber("FrontAxis", 2));
        axes.FrontSign = int32_t(MetaNumber("FrontAxisSign", 1));
        axes.Coord = int32_t(MetaNumber("CoordAxis", 0));
        axes.CoordSign = int32_t(MetaNumber("CoordAxisSign", 1));
        return axes;
    }

    int32_t TimeMode() override { return int32_t(MetaNumber("FrameRate", 0)); }

    int32_t RootNode() override { return Nodes.empty() ? -1 : 0; }
    int32_t ChildCount(int32_t node) override { return Valid(node) ? int32_t(Nodes[size_t(node)].Children.size()) : 0; }
    int32_t Child(int32_t node, int32_t i) override
    {
        if (!Valid(node) || i < 0 || size_t(i) >= Nodes[size_t(node)].Children.size())
            return -1;
        return Nodes[size_t(node)].Children[size_t(i)];
    }
    std::string NodeName(int32_t node) override
    {
        return Valid(node) ? std::string(Nodes[size_t(node)].Node->mName.C_Str()) : std::string();
    }
    int32_t AttributeType(int32_t node) override
    {
        return Valid(node) && Nodes[size_t(node)].Node->mNumMeshes > 0 ? KitAttributeMesh : -1;
    }

    void Triangulate(int32_t) override {} // done at import

    // Scales a copy and leaves the cached points in file units, so repeated calls do not compound
    // the scale.
    std::vector<Vec3> ControlPoints(int32_t node) override
    {
        std::vector<Vec3> points = Mesh(node).ControlPoints;
        for (Vec3& p : points)
            p = p * float(UnitScale);
        return points;
    }
    int32_t NormalLayerCount(int32_t node) override { return Mesh(node).HasNormals ? 1 : 0; }
    // Gives a triangle's three corners the normalised cross product of its edges, so the result is
    // flat shaded. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). The normals in the cached mesh
    // are overwritten, so later queries for this node see the new ones.
    void GenerateNormals(int32_t node) override
    {
        MergedMesh& mesh = Mesh(node);
        mesh.Normals.assign(mesh.PolygonVertices.size(), KitNormal{});
        for (size_t t = 0; t + 2 < mesh.PolygonVertices.size(); t += 3)
        {
            const Vec3& a = mesh.ControlPoints[size_t(mesh.PolygonVertices[t])];
            const Vec3& b = mesh.ControlPoints[size_t(mesh.PolygonVertices[t + 1])];
            const Vec3& c = mesh.ControlPoints[size_t(mesh.PolygonVertices[t + 2])];
            const Vec3 e1 = b - a, e2 = c - a;
            Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // A triangle without area keeps a zero normal instead of dividing by zero.
            if (length > 0.0f)
                n = n * (1.0f / length);
            for (size_t k = 0; k < 3; ++k)
                mesh.Normals[t + k] = KitNormal{n.x, n.y, n.z, 0.0f};
        }
        mesh.HasNormals = true;
    }
    std::vector<KitNormal> PolygonVertexNormals(int32_t node) override { return Mesh(node).Normals; }
    std::vector<int32_t> PolygonVertices(int32_t node) override { return Mesh(node).PolygonVertices; }
    // The attribute test comes first because the empty mesh that Mesh returns for an invalid node
    // still has HasUVs at its initial true.
    bool HasUvLayer(int32_t node) override { return AttributeType(node) == KitAttributeMesh && Mesh(node).HasUVs; }
    KitUvMapping UvMapping(int32_t node) override
    {
        return HasUvLayer(node) ? KitUvMapping::ByPolygonVertex : KitUvMapping::None;
    }
    std::vector<Vec2> UvDirectArray(int32_t node) override { return Mesh(node).UVs; }
    std::vector<int32_t> UvIndexArray(int32_t node) override { return Mesh(node).UvIndex; }

    // However many parts have bones, they count as one skin, numbered 0, and Clusters answers for
    // that number alone.
    int32_t SkinCount(int32_t node) override
    {
        for (const auto& [mesh, base] : Mesh(node).Parts)
            if (mesh->mNumBones > 0)
                return 1;
        return 0;
    }
    // Counts the parts that carry morph targets, not the targets themselves: one part with five of
    // them adds 1.
    int32_t BlendShapeCount(int32_t node) override
    {
        int32_t count = 0;
        for (const auto& [mesh, base] : Mesh(node).Parts)
            count += mesh->mNumAnimMeshes > 0 ? 1 : 0;
        return count;
    }
    // Gathers the bones of the node's meshes into one cluster per bone name. The split by material
    // can repeat a bone in several meshes, so byName leads later occurrences to the existing
    // cluster, where they add their weights. The bind matrix and link node come from the first
    // occurrence.
    std::vector<KitCluster> Clusters(int32_t node, int32_t skin) override
    {
        std::vector<KitCluster> clusters;
        if (skin != 0)
            return clusters;
        MergedMesh& merged = Mesh(node);
        std::map<std::string, size_t> byName;
        for (const auto& [mesh, base] : merged.Parts)
        {
            for (uint32_t b = 0; b < mesh->mNumBones; ++b)
            {
                const aiBone* bone = mesh->mBones[b];
                const std::string name = bone->mName.C_Str();
                auto [found, isNew] = byName.emplace(name, clusters.size());
                if (isNew)
                {
                    KitCluster cluster;
                    // The offset's translation is scaled before the inversion, so the link bind
                    // comes out in the same units as the control points and node transforms.
                    aiMatrix4x4 offset = bone->mOffsetMatrix;
                    offset.a4 *= float(UnitScale);
                    offset.b4 *= float(UnitScale);
                    offset.c4 *= float(UnitScale);
                    Matrix4 link;
                    Matrix4Inverse(ToMatrix(offset), link);
                    cluster.LinkBind = link;
                    cluster.LinkNode = FindNode(name);
                    clusters.push_back(cluster);
                }
                // Taken after the push_back, which may move the clusters in memory.
                KitCluster& cluster = clusters[found->second];
                for (uint32_t w = 0; w < bone->mNumWeights; ++w)
                {
                    // Weights number the vertices within their own mesh. After a first part of 100
                    // vertices, vertex 5 of the second is merged vertex 105.
                    const uint32_t vertex = base + bone->mWeights[w].mVertexId;
                    if (vertex >= merged.VertexToPoint.size())
                        continue;
                    const int32_t point = merged.VertexToPoint[vertex];
                    // Vertices welded into one control point carry the same weight once.
                    if (std::find(cluster.ControlPoints.begin(), cluster.ControlPoints.end(), point) !=
                        cluster.ControlPoints.end())
                        continue;
                    cluster.ControlPoints.push_back(point);
                    cluster.Weights.push_back(bone->mWeights[w].mWeight);
                }
            }
        }
        return clusters;
    }

    // A finite time samples the first animation; an infinite or NaN time asks for the node's rest
    // transform, which a node without a channel gets as well. A channel replaces the rest
    // transform as a whole.
    Matrix4 LocalTransform(int32_t node, double time) override
    {
        if (!Valid(node))
            return Matrix4();
        const aiNode* n = Nodes[size_t(node)].Node;
        Matrix4 local = ToMatrix(n->mTransformation);
        if (std::isfinite(time))
            if (const aiNodeAnim* channel = Channel(n->mName.C_Str()))
                local = Evaluate(*channel, time);
        local.At(0, 3) *= float(UnitScale);
        local.At(1, 3) *= float(UnitScale);
        local.At(2, 3) *= float(UnitScale);
        return local;
    }
    // Climbs from the node to the root, putting each parent's transform on the left: root x parent
    // x node. The root's parent is -1, which ends the loop.
    Matrix4 GlobalTransform(int32_t node, double time) override
    {
        Matrix4 global;
        for (int32_t n = node; Valid(n); n = Nodes[size_t(n)].Parent)
            global = LocalTransform(n, time) * global;
        return global;
    }

    bool HasMaterial(int32_t node) override { return Material(node) != nullptr; }
    KitDiffuseSources DiffuseSources(int32_t node) override
    {
        KitDiffuseSources sources;
        if (const aiMaterial* material = Material(node))
        {
            const unsigned count = material->GetTextureCount(aiTextureType_DIFFUSE);
            for (unsigned i = 0; i < count; ++i)
            {
                aiString path;
                if (material->GetTexture(aiTextureType_DIFFUSE, i, &path) == AI_SUCCESS)
                    sources.FileTextureNames.emplace_back(path.C_Str());
            }
        }
        return sources;
    }

    int32_t AnimStackCount() override { return Scene ? int32_t(Scene->mNumAnimations) : 0; }
    std::string AnimStackName() override
    {
        return AnimStackCount() > 0 ? std::string(Scene->mAnimations[0]->mName.C_Str()) : std::string();
    }
    int32_t AnimLayerSourceCount() override
    {
        return AnimStackCount() > 0 ? int32_t(Scene->mAnimations[0]->mNumChannels) : -1;
    }
    // Accepts the first animation's name and no other. The duration is turned from ticks into
    // seconds: 90 ticks at 30 per second stop at 3.0.
    bool TakeTimeSpan(const std::string& stackName, KitTimeSpan& span) override
    {
        if (AnimStackCount() == 0 || stackName != AnimStackName())
            return false;
        const aiAnimation* animation = Scene->mAnimations[0];
        span.Start = 0.0;
        span.Stop = animation->mDuration / TicksPerSecond();
        return true;
    }
    int32_t PoseCount() override
    {
        if (!Scene)
            return 0;
        for (unsigned i = 0; i < Scene->mNumMeshes; ++i)
            if (Scene->mMeshes[i]->mNumBones > 0)
                return 1;
        return 0;
    }
    // Assimp's keys hold all three components together, so the axis is range-checked and otherwise
    // makes no difference. Key times go from ticks to seconds and then to frames at 30 per second.
    std::vector<int32_t> CurveKeyFrames(int32_t node, KitChannel channel, int32_t axis) override
    {
        std::vector<int32_t> frames;
        const aiNodeAnim* anim =
            Valid(node) && axis >= 0 && axis < 3 ? Channel(Nodes[size_t(node)].Node->mName.C_Str()) : nullptr;
        if (!anim)
            return frames;
        auto add = [&](double ticks) { frames.push_back(KitTimeToFrame(ticks / TicksPerSecond(), 30.0)); };
        if (channel == KitChannel::Translation)
            for (unsigned i = 0; i < anim->mNumPositionKeys; ++i)
                add(anim->mPositionKeys[i].mTime);
        else if (channel == KitChannel::Rotation)
            for (unsigned i = 0; i < anim->mNumRotationKeys; ++i)
                add(anim->mRotationKeys[i].mTime);
        else
            for (unsigned i = 0; i < anim->mNumScalingKeys; ++i)
                add(anim->mScalingKeys[i].mTime);
        return frames;
    }

private:
    // A node's id is its position in Nodes. Parent and Children hold ids too, with -1 for no
    // parent.
    struct NodeRecord
    {
        const aiNode* Node = nullptr;
        int32_t Parent = -1;
        std::vector<int32_t> Children;
    };

    bool IsFbx() const
    {
        aiString format;
        return Scene->mMetaData && Scene->mMetaData->Get("SourceAsset_Format", format) &&
               std::strstr(format.C_Str(), "FBX") != nullptr;
    }

    // Adds the node, then its children depth first. Nodes and Merged grow together so that one id
    // indexes both. The parent is reached by index, since a reference into Nodes might not survive
    // the growth during recursion. When names repeat, emplace keeps the first node's id.
    void AddNode(const aiNode* node, int32_t parent)
    {
        const int32_t id = int32_t(Nodes.size());
        Nodes.push_back({node, parent, {}});
        Merged.emplace_back();
        if (parent >= 0)
            Nodes[size_t(parent)].Children.push_back(id);
        ByName.emplace(node->mName.C_Str(), id);
        for (unsigned i = 0; i < node->mNumChildren; ++i)
            if (node->mChildren[i])
                AddNode(node->mChildren[i], id);
    }

    bool Valid(int32_t node) const { return node >= 0 && size_t(node) < Nodes.size(); }

    int32_t FindNode(const std::string& name) const
    {
        auto found = ByName.find(name);
        return found == ByName.end() ? -1 : found->second;
    }

    // Looks a number up by key and converts it to double. The stored type decides how the bytes
    // are read; a type without a case gives the fallback, as do a missing key and missing
    // metadata.
    double MetaNumber(const char* key, double fallback) const
    {
        if (!Scene || !Scene->mMetaData)
            return fallback;
        const aiMetadata& meta = *Scene->mMetaData;
        for (unsigned i = 0; i < meta.mNumProperties; ++i)
        {
            if (std::strcmp(meta.mKeys[i].C_Str(), key) != 0 || !meta.mValues[i].mData)
                continue;
            const void* data = meta.mValues[i].mData;
            switch (meta.mValues[i].mType)
            {
            case AI_BOOL:
                return *static_cast<const bool*>(data) ? 1.0 : 0.0;
            case AI_INT32:
                return *static_cast<const int32_t*>(data);
            case AI_UINT64:
                return double(*static_cast<const uint64_t*>(data));
            case AI_FLOAT:
                return *static_cast<const float*>(data);
            case AI_DOUBLE:
                return *static_cast<const double*>(data);
            default:
                return fallback;
            }
        }
        return fallback;
    }

    // Reads the first animation unchecked, so callers make sure there is one. A rate of 0 means
    // that none was given, and 30 is used.
    double TicksPerSecond() const
    {
        const double tps = Scene->mAnimations[0]->mTicksPerSecond;
        return tps > 0.0 ? tps : 30.0;
    }

    const aiNodeAnim* Channel(const char* name) const
    {
        if (!Scene || Scene->mNumAnimations == 0)
            return nullptr;
        const aiAnimation* animation = Scene->mAnimations[0];
        for (unsigned i = 0; i < animation->mNumChannels; ++i)
            if (std::strcmp(animation->mChannels[i]->mNodeName.C_Str(), name) == 0)
                return animation->mChannels[i];
        return nullptr;
    }

    // Needs keys in ascending time. Before the first key and after the last the end values hold.
    // Between two keys blend gets the fraction of the way: keys at 0 and 10 with ticks 4 give 0.4.
    template <typename Key, typename Value, typename Blend>
    static Value Sample(const Key* keys, unsigned count, double ticks, Value fallback, Blend blend)
    {
        if (count == 0)
            return fallback;
        if (ticks <= keys[0].mTime)
            return keys[0].mValue;
        for (unsigned i = 0; i + 1 < count; ++i)
        {
            if (ticks <= keys[i + 1].mTime)
            {
                const double span = keys[i + 1].mTime - keys[i].mTime;
                const float t = span > 0.0 ? float((ticks - keys[i].mTime) / span) : 1.0f;
                return blend(keys[i].mValue, keys[i + 1].mValue, t);
            }
        }
        return keys[count - 1].mValue;
    }

    // A track without keys falls back to its neutral value, not to the node's rest transform:
    // origin, scale 1, no rotation. The three combine as translation x rotation x scale.
    Matrix4 Evaluate(const aiNodeAnim& channel, double seconds) const
    {
        const double ticks = seconds * TicksPerSecond();
        auto lerp = [](const aiVector3D& a, const aiVector3D& b, float t) { return a + (b - a) * t; };
        aiVector3D position = Sample(channel.mPositionKeys, channel.mNumPositionKeys, ticks, aiVector3D(), lerp);
        aiVector3D scaling = Sample(channel.mScalingKeys, channel.mNumScalingKeys, ticks, aiVector3D(1, 1, 1), lerp);
        aiQuaternion rotation = Sample(channel.mRotationKeys, channel.mNumRotationKeys, ticks, aiQuaternion(),
                                       [](const aiQuaternion& a, const aiQuaternion& b, float t)
                                       {
                                           aiQuaternion out;
                                           aiQuaternion::Interpolate(out, a, b, t);
                                           return out.Normalize();
                                       });
        return ToMatrix(aiMatrix4x4(scaling, rotation, position));
    }

    // Judges the node by its first mesh; the materials of its other parts are not looked at. The
    // pointer belongs to Importer.
    const aiMaterial* Material(int32_t node)
    {
        if (!Valid(node) || Nodes[size_t(node)].Node->mNumMeshes == 0)
            return nullptr;
        const unsigned meshIndex = Nodes[size_t(node)].Node->mMeshes[0];
        if (meshIndex >= Scene->mNumMeshes)
            return nullptr;
        const unsigned materialIndex = Scene->mMeshes[meshIndex]->mMaterialIndex;
        if (materialIndex >= Scene->mNumMaterials)
            return nullptr;
        const aiMaterial* material = Scene->mMaterials[materialIndex];
        aiString name;
        // The material Assimp makes for meshes that have none is no material of the file.
        if (material->Get(AI_MATKEY_NAME, name) == AI_SUCCESS &&
            std::strcmp(name.C_Str(), AI_DEFAULT_MATERIAL_NAME) == 0)
            return nullptr;
        return material;
    }

    // Builds the node's merged mesh on first use and returns the cached one afterwards. The
    // reference stays good because Merged does not grow once Import is done. For an invalid node
    // it resets and returns a shared empty mesh, so what GenerateNormals writes there does not
    // last.
    MergedMesh& Mesh(int32_t node)
    {
        static MergedMesh empty;
        if (!Valid(node))
            return empty = MergedMesh{};
        MergedMesh& merged = Merged[size_t(node)];
        if (merged.Built)
            return merged;
        merged.Built = true;
        const aiNode* n = Nodes[size_t(node)].Node;
        std::map<Vec3, int32_t, Vec3Less> weld;
        std::map<std::pair<float, float>, int32_t> uvWeld;
        // UV entry by merged vertex number, in step with VertexToPoint.
        std::vector<int32_t> vertexUv;
        uint32_t base = 0;
        for (unsigned m = 0; m < n->mNumMeshes; ++m)
        {
            if (n->mMeshes[m] >= Scene->mNumMeshes)
                continue;
            const aiMesh* mesh = Scene->mMeshes[n->mMeshes[m]];
            merged.Parts.push_back({mesh, base});
            merged.HasNormals = merged.HasNormals && mesh->HasNormals();
            merged.HasUVs = merged.HasUVs && mesh->HasTextureCoords(0);
            for (unsigned v = 0; v < mesh->mNumVertices; ++v)
            {
                const Vec3 p{mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z};
                // Offers the next free index; if the position is known already, found holds the
                // earlier one instead. A cube with 24 vertices ends up with 8 control points.
                auto [found, isNew] = weld.emplace(p, int32_t(merged.ControlPoints.size()));
                if (isNew)
                    merged.ControlPoints.push_back(p);
                merged.VertexToPoint.push_back(found->second);
                // A part without UVs still adds an entry per vertex, or vertexUv would fall out of
                // step with the vertex numbers.
                const Vec2 uv = mesh->HasTextureCoords(0)
                                    ? Vec2{mesh->mTextureCoords[0][v].x, mesh->mTextureCoords[0][v].y}
                                    : Vec2{};
                auto [uvFound, uvNew] = uvWeld.emplace(std::make_pair(uv.x, uv.y), int32_t(merged.UVs.size()));
                if (uvNew)
                    merged.UVs.push_back(uv);
                vertexUv.push_back(uvFound->second);
            }
            for (unsigned f = 0; f < mesh->mNumFaces; ++f)
            {
                const aiFace& face = mesh->mFaces[f];
                if (face.mNumIndices != 3)
                    continue; // points and lines are no triangles
                for (unsigned k = 0; k < 3; ++k)
                {
                    const unsigned v = face.mIndices[k];
                    if (v >= mesh->mNumVertices)
                        continue;
                    merged.PolygonVertices.push_back(merged.VertexToPoint[base + v]);
                    merged.UvIndex.push_back(vertexUv[base + v]);
                    merged.Normals.push_back(mesh->HasNormals() ? KitNormal{mesh->mNormals[v].x, mesh->mNormals[v].y,
                                                                            mesh->mNormals[v].z, 0.0f}
                                                                : KitNormal{});
                }
            }
            base += mesh->mNumVertices;
        }
        // No part has narrowed the flags, so their initial true has to be withdrawn.
        if (merged.Parts.empty())
            merged.HasNormals = merged.HasUVs = false;
        // Normals that cover just some of the parts are dropped, so a caller sees either a full
        // set or none.
        if (!merged.HasNormals)
            merged.Normals.clear();
        return merged;
    }

    // Owns Scene and what it points to, including the nodes, meshes and materials used here as raw
    // pointers, so it must live as long as they do.
    Assimp::Importer Importer;
    const aiScene* Scene = nullptr;
    std::vector<NodeRecord> Nodes;
    std::vector<MergedMesh> Merged;
    std::unordered_map<std::string, int32_t> ByName;
    // Metres per file unit after ConvertToMetres; 1.0 leaves file units.
    double UnitScale = 1.0;
};

} // namespace

std::unique_ptr<FbxKit> CreateFbxKit()
{
    return std::make_unique<AssimpFbxKit>();
}

} // namespace platform
