#include "engine/graphics/models/FbxImport.h"

#include "engine/graphics/models/ModelCache.h"
#include "engine/graphics/models/ObjReader.h"
#include "engine/platform/system/FileSystem.h"
#include "tests/engine/graphics/animation/AnimationTestSupport.h"
#include "tests/engine/graphics/models/FakeFbxKit.h"
#include "tools/gen_support/FbxText.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

using platform::KitUvMapping;

constexpr float kPi = 3.14159265f;

class FbxImport : public AnimationFixture
{
protected:
    // Reads a generated model of the run folder.
    bool Load(const std::string& name, ModelData& model) { return LoadFbxModel("Assets\\Models\\" + name, model); }

    static bool Has(const std::vector<Vec3>& list, const Vec3& v)
    {
        for (const Vec3& p : list)
            if (std::fabs(p.x - v.x) < 1e-5f && std::fabs(p.y - v.y) < 1e-5f && std::fabs(p.z - v.z) < 1e-5f)
                return true;
        return false;
    }

    // The same rotation (either sign) within a tolerance.
    static void ExpectRotation(const Quaternion& got, const Quaternion& want)
    {
        const float dot = std::fabs(QuaternionDot(got, want));
        EXPECT_NEAR(dot, 1.0f, 1e-4f) << got.w << " " << got.x << " " << got.y << " " << got.z;
    }

    // Rotation about the kit's Euler angles (degrees, x applied first, then y, then z), built
    // from axis turns rather than matrices.
    static Quaternion KitEuler(float x, float y, float z)
    {
        const float r = kPi / 180.0f;
        return QuaternionFromAxisAngle({0, 0, 1}, z * r) * QuaternionFromAxisAngle({0, 1, 0}, y * r) *
               QuaternionFromAxisAngle({1, 0, 0}, x * r);
    }

    static Matrix4 Transpose(const Matrix4& m) { return Matrix4Transpose(m); }

    FakeFbxKit Kit;
    ModelData Model;
};

} // namespace

TEST_F(FbxImport, StaticMeshByPolygonVertexMirrorsZAndFlipsV)
{
    ASSERT_TRUE(Load("FbxStatic.fbx", Model));
    ASSERT_EQ(Model.Meshes.size(), 1u);
    const MeshData& mesh = Model.Meshes[0];
    EXPECT_EQ(mesh.Name, "Board");
    EXPECT_EQ(mesh.Material, "Board.png"); // the file's "textures\Board.png", never opened
    ASSERT_EQ(mesh.Positions.size(), 4u);  // six corners welded to four vertices
    ASSERT_EQ(mesh.Indices.size(), 6u);
    EXPECT_TRUE(MeshIndicesValid(mesh));
    EXPECT_TRUE(mesh.BoneIndices.empty());
    // File corner (2, 1, 0) with UV (1, 0.25); the quad faced +z in the file.
    bool found = false;
    for (size_t v = 0; v < mesh.Positions.size(); ++v)
        if (mesh.Positions[v] == Vec3{2.0f, 1.0f, 0.0f})
        {
            found = true;
            EXPECT_FLOAT_EQ(mesh.UVs[v].x, 1.0f);
            EXPECT_FLOAT_EQ(mesh.UVs[v].y, 0.75f);
            EXPECT_EQ(mesh.Normals[v], (Vec3{0.0f, 0.0f, -1.0f}));
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(Model.NodeDepths.empty());
}

TEST_F(FbxImport, StaticMeshByControlPointKeepsV)
{
    Kit.Add(FakeFbxKit::Triangle("Tri", KitUvMapping::ByControlPoint));
    ASSERT_TRUE(LoadFbxModelWith(Kit, "Assets\\Models\\tri.fbx", Model));
    const MeshData& mesh = Model.Meshes.at(0);
    ASSERT_EQ(mesh.Positions.size(), 3u);
    EXPECT_EQ(mesh.Positions[0], (Vec3{1, 2, -3}));
    EXPECT_FLOAT_EQ(mesh.UVs[0].y, 0.25f);
    EXPECT_EQ(mesh.Indices, (std::vector<uint32_t>{0, 2, 1})); // mirrored, so reversed
}

TEST_F(FbxImport, BadMeshesFailOrStayEmpty)
{
    struct Case
    {
        const char* Name;
        std::function<void(FakeFbxNode&)> Damage;
        bool Loads;
    } cases[] = {
        {"no uv layer", [](FakeFbxNode& n) { n.HasUv = false; }, false},
        {"unsupported mapping", [](FakeFbxNode& n) { n.Mapping = KitUvMapping::Other; }, false},
        {"corner past the control points", [](FakeFbxNode& n) { n.Corners[2] = 7; }, false},
        {"uv index past the uvs", [](FakeFbxNode& n) { n.UvIndex[1] = 9; }, false},
        {"short uv index list: no geometry", [](FakeFbxNode& n) { n.UvIndex.pop_back(); }, true},
    };
    for (const Case& c : cases)
    {
        FakeFbxKit kit;
        FakeFbxNode node = FakeFbxKit::Triangle("Tri");
        c.Damage(node);
        kit.Add(node);
        ModelData model;
        EXPECT_EQ(LoadFbxModelWith(kit, "Assets\\Models\\bad.fbx", model), c.Loads) << c.Name;
        for (const MeshData& mesh : model.Meshes)
            EXPECT_TRUE(mesh.Positions.empty()) << c.Name;
    }
    // No mesh node at all.
    FakeFbxKit empty;
    empty.Add(FakeFbxKit::Group("Group"));
    EXPECT_FALSE(LoadFbxModelWith(empty, "Assets\\Models\\empty.fbx", Model));
}

TEST_F(FbxImport, OnlyFilesUnderTheModelFolderAreOpened)
{
    Kit.Add(FakeFbxKit::Triangle("Tri"));
    for (const char* path : {"Assets\\Models\\..\\Scenes\\x.fbx", "Assets\\Textures\\x.fbx", "x.fbx",
                             "Assets\\Models\\", "Assets\\Models\\C:\\x.fbx"})
    {
        EXPECT_FALSE(LoadFbxModelWith(Kit, path, Model)) << path;
        EXPECT_EQ(Kit.ImportedPath, "") << path;
    }
    EXPECT_TRUE(LoadFbxModelWith(Kit, "Assets\\Models\\sub\\x.fbx", Model));
}

TEST_F(FbxImport, TwoTopLevelMeshesAreReadButNotNestedOnes)
{
    ASSERT_TRUE(Load("StaticPair.fbx", Model));
    ASSERT_EQ(Model.Meshes.size(), 2u);
    EXPECT_EQ(Model.Meshes[0].Name, "Left");
    EXPECT_EQ(Model.Meshes[1].Name, "Right");
    EXPECT_EQ(Model.NodeDepths, (std::vector<uint32_t>{1, 1}));
    const MeshData& left = Model.Meshes[0];
    EXPECT_EQ(left.Position, (Vec3{-2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(left.Positions.size(), 24u); // 36 corners, 24 distinct
    // Mirrored in z as the OBJ files are: file corner (0.5, -0.5, -0.5).
    EXPECT_TRUE(Has(left.Positions, {0.5f, -0.5f, 0.5f}));
    // A 45 degree turn about y in the file turns the other way once z is mirrored.
    const MeshData& right = Model.Meshes[1];
    ExpectRotation(right.Rotation, QuaternionFromAxisAngle({0, 1, 0}, -kPi / 4));
    EXPECT_NEAR(right.Position.y, 0.5f, 1e-6f);

    // A group node holding both meshes gives one record without vertices.
    const int32_t group = Kit.Add(FakeFbxKit::Group("Group"));
    Kit.Add(FakeFbxKit::Triangle("A"), group);
    Kit.Add(FakeFbxKit::Triangle("B"), group);
    ModelData grouped;
    ASSERT_TRUE(LoadFbxModelWith(Kit, "Assets\\Models\\group.fbx", grouped));
    ASSERT_EQ(grouped.Meshes.size(), 1u);
    EXPECT_EQ(grouped.Meshes[0].Name, "Group");
    EXPECT_TRUE(grouped.Meshes[0].Positions.empty());
}

TEST_F(FbxImport, NodeAnimationKeysFramesFiveAndTwentyOfThirty)
{
    ASSERT_TRUE(Load("Windmill.fbx", Model));
    ASSERT_EQ(Model.Meshes.size(), 2u);
    EXPECT_EQ(Model.Meshes[0].Name, "Hub");
    EXPECT_EQ(Model.Meshes[1].Name, "Blades");
    AnimationClip* root = Animations.FindClip("Windmill.fbx");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Kind, 2);
    EXPECT_EQ(root->FrameRate, 30);
    EXPECT_EQ(root->Keys.size(), 30u);
    EXPECT_NEAR(root->Duration, 29.0f / 30.0f, 1e-6f);
    ASSERT_EQ(root->Children.size(), 2u);
    const AnimationClip& hub = *root->Children[0];
    const AnimationClip& blades = *root->Children[1];
    EXPECT_EQ(hub.Name, "Hub");
    EXPECT_TRUE(hub.Keys.empty());
    EXPECT_EQ(hub.Flags & AnimationClip::FlagHasMesh, AnimationClip::FlagHasMesh);
    EXPECT_EQ(blades.Index, root->Index);
    std::vector<int32_t> frames;
    for (const AnimationKey& key : blades.Keys)
        frames.push_back(key.Frame);
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 5, 20, 29}));
    // Frame 5: no turn. Frame 20: 180 degrees about z, which mirroring z leaves as it is.
    ExpectRotation(blades.Keys[1].Transform.Rotation, QuaternionIdentity());
    ExpectRotation(blades.Keys[2].Transform.Rotation, Quaternion(0, 0, 0, 1));
    EXPECT_NEAR(blades.Keys[2].Transform.Translation.z, -0.6f, 1e-5f);
}

TEST_F(FbxImport, NodeTransformsAreConvertedAndKeysKeptInsideTheTake)
{
    Kit.Stacks = 1;
    Kit.LayerSources = 1;
    FakeFbxNode group = FakeFbxKit::Group("Pivot"); // converted as a mesh node is
    group.Local = platform::KitCompose({1, 2, 3}, {10, 20, 30}, {2, 2, 2});
    group.CurveFrames[3 * 1 + 2] = {40, 5, -3, 5};
    const int32_t pivot = Kit.Add(group);
    Kit.Add(FakeFbxKit::Triangle("Leaf"), pivot);
    ASSERT_TRUE(LoadFbxModelWith(Kit, "Assets\\Models\\sub\\pivot.fbx", Model));
    AnimationClip* root = Animations.FindClip("pivot.fbx");
    ASSERT_NE(root, nullptr);
    const AnimationClip& node = *root->Children.at(0);
    EXPECT_EQ(node.RestTranslation[0], 1.0f);
    EXPECT_NEAR(node.RestTranslation[1], 2.0f, 1e-6f);
    EXPECT_NEAR(node.RestTranslation[2], -3.0f, 1e-6f);
    EXPECT_EQ(node.RestTranslation[3], 1.0f);
    EXPECT_NEAR(node.RestScale[1], 2.0f, 1e-5f);
    // The turn mirrored in z: the x and y parts of its quaternion change sign.
    const Quaternion q = KitEuler(10, 20, 30);
    ExpectRotation(node.RestRotation, Quaternion(q.w, -q.x, -q.y, q.z));
    std::vector<int32_t> frames;
    for (const AnimationKey& key : node.Keys)
        frames.push_back(key.Frame);
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 5, 29}));
    // The child has a mesh: it became a mesh of the model.
    ASSERT_EQ(node.Children.size(), 1u);
    EXPECT_EQ(node.Children[0]->Flags, AnimationClip::FlagHasMesh);
    EXPECT_EQ(Model.Meshes.at(0).Name, "Leaf");

    // A time mode without a frame rate is refused.
    FakeFbxKit unknown = Kit;
    unknown.Mode = 0;
    ModelData other;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadFbxModelWith(unknown, "Assets\\Models\\pivot.fbx", other));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no take with a known frame rate"), std::string::npos);
}

TEST_F(FbxImport, SkinnedBarHasBonesAndBindPosePalettes)
{
    ASSERT_TRUE(Load("Eel.fbx", Model));
    ASSERT_EQ(Model.Meshes.size(), 1u);
    const MeshData& mesh = Model.Meshes[0];
    EXPECT_EQ(mesh.Name, "EelBody");
    const size_t vertices = mesh.Positions.size();
    ASSERT_GT(vertices, 0u);
    ASSERT_EQ(mesh.BoneIndices.size(), vertices * 4);
    ASSERT_EQ(mesh.BoneWeights.size(), vertices * 4);
    EXPECT_TRUE(Has(mesh.Positions, {0.0f, -0.2f, -0.2f})); // file (0, -0.2, 0.2), z mirrored
    for (size_t v = 0; v < vertices; ++v)
    {
        float sum = 0;
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_GE(mesh.BoneIndices[v * 4 + k], 0);
            EXPECT_LT(mesh.BoneIndices[v * 4 + k], 3);
            sum += mesh.BoneWeights[v * 4 + k];
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
    AnimationClip* clip = Animations.FindClip("EelBody");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Kind, 1);
    EXPECT_EQ(clip->BoneCount, 3);
    ASSERT_EQ(clip->Keys.size(), 30u);
    EXPECT_NEAR(clip->Keys[3].Time, 0.1f, 1e-6f);
    EXPECT_NEAR(clip->Duration, 29.0f / 30.0f, 1e-6f);
    // Frame 0 is the bind pose: every palette entry the identity.
    for (int b = 0; b < 3; ++b)
        for (int e = 0; e < 16; ++e)
        {
            EXPECT_NEAR(clip->Keys[0].VertexPalette[size_t(b)].m[e], Matrix4Identity().m[e], 1e-5f);
            EXPECT_NEAR(clip->Keys[0].NormalPalette[size_t(b)].m[e], Matrix4Identity().m[e], 1e-5f);
        }
    // Frame 10: Bone1 turned 25 degrees about z around its joint at x = 1; stored in the kit's
    // element order (translation in elements 12 to 14).
    const float a = 25.0f * kPi / 180.0f;
    const Vec3 moved = QuaternionRotate(QuaternionFromAxisAngle({0, 0, 1}, a), {1, 0, 0}) + Vec3{1, 0, 0};
    const Matrix4& v1 = clip->Keys[10].VertexPalette[1];
    EXPECT_NEAR(v1.m[0], std::cos(a), 1e-4f);
    EXPECT_NEAR(v1.m[1], std::sin(a), 1e-4f);
    // The bone's bind point x = 2 goes where the turned joint takes it.
    EXPECT_NEAR(2.0f * v1.m[0] + v1.m[12], moved.x, 1e-4f);
    EXPECT_NEAR(2.0f * v1.m[1] + v1.m[13], moved.y, 1e-4f);
}

TEST_F(FbxImport, SkinWeightsKeepFourInfluencesOnDrawnBones)
{
    Kit.Stacks = 1;
    Kit.LayerSources = 1;
    Kit.Poses = 1;
    FakeFbxNode mesh = FakeFbxKit::Triangle("Skin");
    mesh.Skins = 1;
    for (int j = 0; j < 257; ++j)
    {
        platform::KitCluster cluster;
        if (j < 5)
        {
            cluster.ControlPoints = {0};
            cluster.Weights = {0.1 * (j + 1)};
        }
        if (j == 256)
        {
            cluster.ControlPoints = {1, 99}; // 99 names no control point
            cluster.Weights = {1.0, 1.0};
        }
        mesh.Clusters.push_back(cluster);
    }
    Kit.Add(mesh);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(LoadFbxModelWith(Kit, "Assets\\Models\\skin.fbx", Model));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("bones past 256 are dropped"), std::string::npos) << out;
    const MeshData& m = Model.Meshes.at(0);
    // Vertex 0: clusters 0 to 4; the first four in cluster order are kept, unnormalised.
    EXPECT_EQ(std::vector<int32_t>(m.BoneIndices.begin(), m.BoneIndices.begin() + 4),
              (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(m.BoneWeights[3], 0.4f);
    // Vertex 1 was only on cluster 256, past the drawn palette: no influence at all.
    for (int k = 4; k < 8; ++k)
    {
        EXPECT_EQ(m.BoneIndices[size_t(k)], 0);
        EXPECT_EQ(m.BoneWeights[size_t(k)], 0.0f);
    }
    EXPECT_EQ(Animations.FindClip("Skin")->BoneCount, 257);

    // Without a skin deformer the load fails; with two, no bone data and success.
    FakeFbxKit noSkin = Kit;
    noSkin.Nodes[1].Skins = 0;
    ModelData a;
    EXPECT_FALSE(LoadFbxModelWith(noSkin, "Assets\\Models\\skin.fbx", a));
    FakeFbxKit twoSkins = Kit;
    twoSkins.Nodes[1].Skins = 2;
    ModelData b;
    ASSERT_TRUE(LoadFbxModelWith(twoSkins, "Assets\\Models\\skin.fbx", b));
    for (float w : b.Meshes.at(0).BoneWeights)
        EXPECT_EQ(w, 0.0f);
}

TEST_F(FbxImport, ModelCacheReadsFbxFilesAndRefusesDamagedOnes)
{
    ModelCache::Create();
    testing::internal::CaptureStdout();
    ModelData* model = ModelCache::Load("FbxStatic.fbx");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Meshes.at(0).Tangents.size(), model->Meshes[0].Positions.size());
    EXPECT_EQ(ModelCache::Load("FbxStatic.FBX"), nullptr);

    // Damaged bytes: cut in half, and noise with the ASCII header.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::ReadBinaryFile("Assets\\Models\\Eel.fbx", bytes));
    const std::string half(bytes.begin(), bytes.begin() + long(bytes.size() / 2));
    const std::string names[] = {"damaged_half.fbx", "damaged_noise.fbx"};
    std::ofstream("Assets/Models/" + names[0], std::ios::binary) << half;
    std::ofstream("Assets/Models/" + names[1], std::ios::binary)
        << "; FBX 7.4.0 project file\nObjects: { Model: 1 {{{ \x01\xff";
    for (const std::string& name : names)
        EXPECT_EQ(ModelCache::Load(name), nullptr) << name;
    const std::string out = testing::internal::GetCapturedStdout();
    for (const std::string& name : names)
        std::filesystem::remove("Assets/Models/" + name);
    EXPECT_NE(out.find("Cannot Load 3D File damaged_half.fbx into memory. \n"), std::string::npos) << out;
    ModelCache::Release("FbxStatic.fbx");
    ModelCache::Create();
}

TEST_F(FbxImport, ImportedClipsAnimateComponents)
{
    ASSERT_TRUE(Load("Windmill.fbx", Model));
    AnimationClip* root = Animations.FindClip("Windmill.fbx");
    ASSERT_NE(root, nullptr);
    Animation3D* blades = Animated("Blades");
    blades->SetAnimationInstance(0);
    blades->BindClip(root->FindNode("Blades"));
    blades->SetLooping(true);
    blades->SetPlaying(true);
    Transform* t = blades->GetOwner()->GetTransform();
    Animations.Update(10.0f / 30.0f);
    const Quaternion early = t->Rotation;
    Animations.Update(5.0f / 30.0f);
    EXPECT_LT(std::fabs(QuaternionDot(early, t->Rotation)), 0.999f);

    ModelData eel;
    ASSERT_TRUE(Load("Eel.fbx", eel));
    Animation3D* body = Animated("Eel", true);
    body->SetAnimationInstance(1);
    body->BindClip(Animations.FindClip("EelBody"));
    body->SetPlaying(true);
    Animations.Update(0.3f);
    const Matrix4* palette = FakeRenderers::Data()[body->OwnerIndex].Vertices;
    ASSERT_EQ(palette, body->GetVertexPalette());
    EXPECT_FALSE(palette[1] == Matrix4Identity());
}

TEST_F(FbxImport, CachedModelGetsItsClipsAgainAfterTheSceneClearedThem)
{
    ModelCache::Create();
    testing::internal::CaptureStdout();
    ASSERT_NE(ModelCache::Load("Windmill.fbx"), nullptr);
    ASSERT_NE(Animations.FindClip("Windmill.fbx"), nullptr);
    ASSERT_NE(ModelCache::Load("Windmill.fbx"), nullptr); // a hit with its clip present: nothing made
    EXPECT_EQ(Animations.ClipCount(), 1);
    Animations.Clear();
    ASSERT_NE(ModelCache::Load("Windmill.fbx"), nullptr);
    const AnimationClip* clip = Animations.FindClip("Windmill.fbx");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Animations.CurrentClip, clip->Index);
    EXPECT_EQ(ModelCache::UserCount("Windmill.fbx"), 3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Loaded Windmill.fbx into memory.\n");
    ModelCache::Create();
}

namespace
{

// +1 when every triangle's corners turn about its normals as the engine's front faces do (the
// corners' cross product along the normals), -1 when every one turns the other way, 0 when mixed.
int FacingOf(const MeshData& mesh)
{
    int front = 0, back = 0;
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3)
    {
        const uint32_t a = mesh.Indices[t], b = mesh.Indices[t + 1], c = mesh.Indices[t + 2];
        const Vec3 turn = Vec3Cross(mesh.Positions[b] - mesh.Positions[a], mesh.Positions[c] - mesh.Positions[a]);
        const Vec3 normal = mesh.Normals[a] + mesh.Normals[b] + mesh.Normals[c];
        const float along = Vec3Dot(turn, normal);
        if (along > 0)
            ++front;
        else if (along < 0)
            ++back;
    }
    return back == 0 && front > 0 ? 1 : front == 0 && back > 0 ? -1 : 0;
}

} // namespace

TEST_F(FbxImport, EveryPathFacesOutwardAsTheObjPrimitivesDo)
{
    ModelData primitives;
    std::string mtl;
    ASSERT_TRUE(LoadObj("Assets\\Models\\Primitives.obj", primitives, mtl));
    const MeshData* box = primitives.FindMesh("Box");
    ASSERT_NE(box, nullptr);
    const int outward = FacingOf(*box);
    ASSERT_NE(outward, 0);

    const struct
    {
        const char* File;
        const char* Mesh;
    } cases[] = {{"FbxStatic.fbx", "Board"}, {"StaticPair.fbx", "Left"}, {"StaticPair.fbx", "Right"},
                 {"Windmill.fbx", "Hub"},    {"Windmill.fbx", "Blades"}, {"Eel.fbx", "EelBody"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.File);
        ModelData model;
        ASSERT_TRUE(Load(c.File, model));
        ASSERT_FALSE(model.Meshes.empty());
        const MeshData* mesh = model.FindMesh(c.Mesh);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(FacingOf(*mesh), outward);
    }
}

namespace
{

// FBX text written into the run folder's model folder for one test, removed again after it.
class WrittenModel
{
public:
    WrittenModel(std::string name, const std::string& text) : Name(std::move(name))
    {
        std::ofstream("Assets/Models/" + Name, std::ios::binary) << text;
    }
    ~WrittenModel() { std::filesystem::remove("Assets/Models/" + Name); }
    std::string Path() const { return "Assets\\Models\\" + Name; }

private:
    std::string Name;
};

struct PlacedMesh
{
    const char* Name;
    fbxgen::P3 Translation;
    fbxgen::MeshGeometry Geometry;
};

// One mesh node per entry under the root; with a take, the first node's height keyed to the
// heights at the frames.
std::string MeshesFile(const std::vector<PlacedMesh>& meshes, const std::vector<int>& frames = {},
                       const std::vector<double>& heights = {})
{
    fbxgen::FbxText fbx(30, "FbxImportTest");
    std::vector<int64_t> models;
    for (const PlacedMesh& mesh : meshes)
    {
        const int64_t model = fbx.NewId(), geometry = fbx.NewId();
        fbx.Model(model, mesh.Name, "Mesh", mesh.Translation);
        fbx.Geometry(geometry, mesh.Name, mesh.Geometry);
        fbx.Connect(model, 0);
        fbx.Connect(geometry, model);
        models.push_back(model);
    }
    if (!frames.empty())
        fbx.TranslationYCurve(fbx.AnimationStack("Lift"), models.front(), frames, heights);
    return fbx.Text();
}

float LowestY(const MeshData& mesh)
{
    float y = INFINITY;
    for (const Vec3& p : mesh.Positions)
        y = std::fmin(y, p.y);
    return y;
}

float HighestY(const MeshData& mesh)
{
    float y = -INFINITY;
    for (const Vec3& p : mesh.Positions)
        y = std::fmax(y, p.y);
    return y;
}

int ObjBoxFacing()
{
    ModelData primitives;
    std::string mtl;
    if (!LoadObj("Assets\\Models\\Primitives.obj", primitives, mtl))
        return 0;
    const MeshData* box = primitives.FindMesh("Box");
    return box ? FacingOf(*box) : 0;
}

} // namespace

// A static file of one mesh: a box standing on the ground, authored counter-clockwise seen from
// outside as every content file is, faces outward and stays standing.
TEST_F(FbxImport, SingleStaticMeshFacesOutwardAndStandsUp)
{
    const int outward = ObjBoxFacing();
    ASSERT_NE(outward, 0);
    const WrittenModel file("one_box.fbx",
                            MeshesFile({{"Crate", {0, 0, 0}, fbxgen::Box({0, 0.5, 0.25}, {0.5, 0.5, 0.5})}}));
    ASSERT_TRUE(LoadFbxModel(file.Path(), Model));
    ASSERT_EQ(Model.Meshes.size(), 1u);
    const MeshData& crate = Model.Meshes[0];
    EXPECT_EQ(FacingOf(crate), outward);
    EXPECT_NEAR(LowestY(crate), 0.0f, 1e-6f);
    EXPECT_NEAR(HighestY(crate), 1.0f, 1e-6f);
    // The file's +z front comes out at -z, where the OBJ reader puts it.
    EXPECT_TRUE(Has(crate.Positions, {0.5f, 1.0f, -0.75f}));
}

// A static file of two meshes: a base with a mast standing on it keeps its up direction and
// faces outward.
TEST_F(FbxImport, TwoMeshStaticModelKeepsItsUpDirection)
{
    const int outward = ObjBoxFacing();
    ASSERT_NE(outward, 0);
    const WrittenModel file("base_and_mast.fbx",
                            MeshesFile({{"Base", {0, 0, 0}, fbxgen::Box({0, 0.25, 0}, {1, 0.25, 1})},
                                        {"Mast", {0, 0.5, 0}, fbxgen::Box({0, 1, 0}, {0.1, 1, 0.1})}}));
    ASSERT_TRUE(LoadFbxModel(file.Path(), Model));
    ASSERT_EQ(Model.Meshes.size(), 2u);
    const struct
    {
        float Low, High, NodeHeight;
    } want[] = {{0.0f, 0.5f, 0.0f}, {0.0f, 2.0f, 0.5f}};
    for (size_t m = 0; m < 2; ++m)
    {
        const MeshData& mesh = Model.Meshes[m];
        SCOPED_TRACE(mesh.Name);
        EXPECT_NEAR(LowestY(mesh), want[m].Low, 1e-6f);
        EXPECT_NEAR(HighestY(mesh), want[m].High, 1e-6f);
        EXPECT_NEAR(mesh.Position.y, want[m].NodeHeight, 1e-6f);
        EXPECT_EQ(FacingOf(mesh), outward);
        // The top face's normals point up, the bottom face's down.
        const float middle = (want[m].Low + want[m].High) / 2;
        for (size_t v = 0; v < mesh.Positions.size(); ++v)
            EXPECT_GE(mesh.Normals[v].y * (mesh.Positions[v].y - middle), 0.0f) << v;
    }
}

// A node animation keyed from height 1 up to 4 keeps its heights, and a component playing it
// rises to 4.
TEST_F(FbxImport, NodeAnimationKeepsTheSignOfKeyedHeights)
{
    const WrittenModel file(
        "lift.fbx", MeshesFile({{"Lift", {0, 1, 0}, fbxgen::Box({0, 0.5, 0}, {0.5, 0.5, 0.5})}}, {0, 29}, {1, 4}));
    ASSERT_TRUE(LoadFbxModel(file.Path(), Model));
    AnimationClip* root = Animations.FindClip("lift.fbx");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Children.size(), 1u);
    const AnimationClip& lift = *root->Children[0];
    EXPECT_NEAR(lift.RestTranslation[1], 1.0f, 1e-5f);
    ASSERT_EQ(lift.Keys.size(), 2u);
    EXPECT_NEAR(lift.Keys[0].Transform.Translation.y, 1.0f, 1e-5f);
    EXPECT_NEAR(lift.Keys[1].Transform.Translation.y, 4.0f, 1e-5f);
    ExpectRotation(lift.Keys[1].Transform.Rotation, QuaternionIdentity());
    EXPECT_GE(LowestY(Model.Meshes.at(0)), -1e-6f);

    Animation3D* animated = Animated("Lift");
    animated->SetAnimationInstance(0);
    animated->BindClip(root->FindNode("Lift"));
    animated->SetPlaying(true);
    Animations.Update(29.0f / 30.0f);
    EXPECT_NEAR(animated->GetOwner()->GetTransform()->Position.y, 4.0f, 1e-4f);
}

// The file's axis system is read from its global settings: the same box written Z up (front -y,
// as some tools write) comes out as its Y-up twin, vertex for vertex.
TEST_F(FbxImport, ZUpFileReadsAsItsYUpTwin)
{
    const fbxgen::MeshGeometry box = fbxgen::Box({0.25, 0.5, 0.75}, {0.5, 0.5, 0.25});
    fbxgen::MeshGeometry zUp = box;
    for (std::vector<fbxgen::P3>* list : {&zUp.Points, &zUp.Normals})
        for (fbxgen::P3& p : *list)
            p = {p.x, -p.z, p.y};
    std::string text = MeshesFile({{"Crate", {0, 0, 0}, zUp}});
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"UpAxis\", \"int\", \"Integer\", \"\",1",
                                              "\"UpAxis\", \"int\", \"Integer\", \"\",2"},
          {"\"FrontAxis\", \"int\", \"Integer\", \"\",2", "\"FrontAxis\", \"int\", \"Integer\", \"\",1"},
          {"\"FrontAxisSign\", \"int\", \"Integer\", \"\",1", "\"FrontAxisSign\", \"int\", \"Integer\", \"\",-1"}})
    {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    const WrittenModel yFile("crate_y.fbx", MeshesFile({{"Crate", {0, 0, 0}, box}}));
    const WrittenModel zFile("crate_z.fbx", text);
    ModelData yModel, zModel;
    ASSERT_TRUE(LoadFbxModel(yFile.Path(), yModel));
    ASSERT_TRUE(LoadFbxModel(zFile.Path(), zModel));
    const MeshData& y = yModel.Meshes.at(0);
    const MeshData& z = zModel.Meshes.at(0);
    ASSERT_EQ(y.Positions.size(), z.Positions.size());
    EXPECT_EQ(y.Indices, z.Indices);
    for (size_t v = 0; v < y.Positions.size(); ++v)
    {
        EXPECT_LT(Vec3Length(y.Positions[v] - z.Positions[v]), 1e-5f) << v;
        EXPECT_LT(Vec3Length(y.Normals[v] - z.Normals[v]), 1e-5f) << v;
    }
    EXPECT_NEAR(LowestY(z), 0.0f, 1e-6f);
}
