/*
 * Answers the kit interface from a vector of plain node records that a test fills in. A node's
 * number is its position in that vector: the constructor puts the root at 0, and Add appends a
 * record and links it with its parent in both directions. Import reads no file; it notes the path
 * and returns a preset result, so nodes and settings must be in place before the loader runs.
 * Nearly every query then looks its node up through At and returns the stored field unchecked,
 * which lets damaged data reach the importer.
 */
#pragma once
// An FBX kit over a scene written in the test: it reaches the import branches that the Assimp
// kit never produces (mapping by control point, unsupported mappings, several skins, five
// influences, bad indices, any time mode).

#include "engine/platform/assets/FbxKit.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct FakeFbxNode
{
    std::string Name;
    int32_t Parent = -1;
    std::vector<int32_t> Children;
    bool Mesh = false;
    std::vector<Vec3> Points;
    // Indices into Points, three per triangle. Triangulate does nothing here, so larger polygons
    // would stay as they are.
    std::vector<int32_t> Corners;
    std::vector<platform::KitNormal> Normals;
    bool HasUv = true;
    platform::KitUvMapping Mapping = platform::KitUvMapping::ByPolygonVertex;
    std::vector<Vec2> Uvs;
    std::vector<int32_t> UvIndex;
    // Only a count: Clusters ignores the skin asked for, so two skins would both report the same
    // list.
    int32_t Skins = 0;
    std::vector<platform::KitCluster> Clusters;
    Matrix4 Local;
    // When set, the local transform at a time in seconds (the rest is Local).
    std::function<Matrix4(double)> Animated;
    std::map<int32_t, std::vector<int32_t>> CurveFrames; // channel * 3 + axis -> frames
    std::vector<std::string> Textures;
};

class FakeFbxKit : public platform::FbxKit
{
public:
    FakeFbxKit() { Nodes.push_back(Group("RootNode")); }

    // A node without a mesh.
    static FakeFbxNode Group(const std::string& name)
    {
        FakeFbxNode n;
        n.Name = name;
        return n;
    }

    int32_t Add(FakeFbxNode node, int32_t parent = 0)
    {
        node.Parent = parent;
        // Taken before the push, so it equals the new record's index; the first node added is 1.
        const int32_t id = static_cast<int32_t>(Nodes.size());
        Nodes.push_back(std::move(node));
        // Looked up after the push, which may have moved the records. The parent must already
        // exist, as this index is unchecked.
        Nodes[static_cast<size_t>(parent)].Children.push_back(id);
        return id;
    }

    // A one-triangle mesh node mapped by polygon vertex (or as given).
    static FakeFbxNode Triangle(const std::string& name,
                                platform::KitUvMapping mapping = platform::KitUvMapping::ByPolygonVertex)
    {
        FakeFbxNode n;
        n.Name = name;
        n.Mesh = true;
        // All nine coordinates differ, so a swapped axis or a lost sign shows: mirrored in z, the
        // first point is (1, 2, -3).
        n.Points = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        n.Corners = {0, 1, 2};
        n.Normals = {{0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}};
        n.Mapping = mapping;
        n.Uvs = {{0.0f, 0.25f}, {1.0f, 0.5f}, {0.5f, 1.0f}};
        n.UvIndex = {0, 1, 2};
        return n;
    }

    bool ImportSucceeds = true;
    double UnitScale = 1.0;
    int32_t Mode = 6;
    int32_t Stacks = 0;
    int32_t LayerSources = -1;
    std::string StackName = "Take 001";
    // Frames 0 to 29 at 30 a second: the last one falls at 29/30 s, not at 1 s.
    platform::KitTimeSpan Span{0.0, 29.0 / 30.0};
    int32_t Poses = 0;
    platform::KitAxisSystem Axes; // Y up, right-handed
    std::vector<FakeFbxNode> Nodes;
    // Set only by Import, so it shows whether the loader got as far as the kit.
    std::string ImportedPath;

    bool Import(const std::string& path) override
    {
        ImportedPath = path;
        return ImportSucceeds;
    }
    double UnitScaleFactor() override { return UnitScale; }
    // Points and transforms keep their written numbers, even with a UnitScale other than 1.
    void ConvertToMetres() override {}
    platform::KitAxisSystem AxisSystem() override { return Axes; }
    int32_t TimeMode() override { return Mode; }
    int32_t RootNode() override { return 0; }
    int32_t ChildCount(int32_t node) override { return static_cast<int32_t>(At(node).Children.size()); }
    int32_t Child(int32_t node, int32_t i) override { return At(node).Children[static_cast<size_t>(i)]; }
    std::string NodeName(int32_t node) override { return At(node).Name; }
    int32_t AttributeType(int32_t node) override { return At(node).Mesh ? platform::KitAttributeMesh : -1; }
    void Triangulate(int32_t) override {}
    std::vector<Vec3> ControlPoints(int32_t node) override { return At(node).Points; }
    int32_t NormalLayerCount(int32_t node) override { return At(node).Normals.empty() ? 0 : 1; }
    // Stored in the node, one per corner, so NormalLayerCount reports a layer from then on.
    void GenerateNormals(int32_t node) override { At(node).Normals.assign(At(node).Corners.size(), {0, 1, 0, 0}); }
    std::vector<platform::KitNormal> PolygonVertexNormals(int32_t node) override { return At(node).Normals; }
    std::vector<int32_t> PolygonVertices(int32_t node) override { return At(node).Corners; }
    bool HasUvLayer(int32_t node) override { return At(node).HasUv; }
    platform::KitUvMapping UvMapping(int32_t node) override { return At(node).Mapping; }
    std::vector<Vec2> UvDirectArray(int32_t node) override { return At(node).Uvs; }
    std::vector<int32_t> UvIndexArray(int32_t node) override { return At(node).UvIndex; }
    int32_t SkinCount(int32_t node) override { return At(node).Skins; }
    int32_t BlendShapeCount(int32_t) override { return 0; }
    std::vector<platform::KitCluster> Clusters(int32_t node, int32_t) override { return At(node).Clusters; }
    Matrix4 LocalTransform(int32_t node, double time) override
    {
        const FakeFbxNode& n = At(node);
        // A time that is not finite gives Local, even on an animated node.
        return n.Animated && std::isfinite(time) ? n.Animated(time) : n.Local;
    }
    Matrix4 GlobalTransform(int32_t node, double time) override
    {
        Matrix4 global;
        // Each ancestor multiplies from the left: a leaf under a pivot gives root * pivot * leaf.
        // The walk ends at the root's parent, -1.
        for (int32_t n = node; n >= 0 && static_cast<size_t>(n) < Nodes.size();
             n = Nodes[static_cast<size_t>(n)].Parent)
            global = LocalTransform(n, time) * global;
        return global;
    }
    bool HasMaterial(int32_t node) override { return !At(node).Textures.empty(); }
    platform::KitDiffuseSources DiffuseSources(int32_t node) override { return {0, At(node).Textures}; }
    int32_t AnimStackCount() override { return Stacks; }
    std::string AnimStackName() override { return StackName; }
    int32_t AnimLayerSourceCount() override { return LayerSources; }
    bool TakeTimeSpan(const std::string& name, platform::KitTimeSpan& span) override
    {
        // Filled in whatever the name; only the result tells whether the take matched.
        span = Span;
        return name == StackName;
    }
    int32_t PoseCount() override { return Poses; }
    std::vector<int32_t> CurveKeyFrames(int32_t node, platform::KitChannel channel, int32_t axis) override
    {
        // Channel 1, axis 2 is key 5. The axis must stay within 0 to 2, or it would run into the
        // next channel's keys. Frames come back unsorted, with duplicates.
        auto found = At(node).CurveFrames.find(static_cast<int32_t>(channel) * 3 + axis);
        return found == At(node).CurveFrames.end() ? std::vector<int32_t>{} : found->second;
    }

private:
    // A bad number throws; a negative one becomes a huge index and throws too.
    FakeFbxNode& At(int32_t node) { return Nodes.at(static_cast<size_t>(node)); }
};
