// The mesh table on the null GPU device: rows and entries, their counts and free slots, layouts,
// bounds and the scene unload. Models come from the run folder's "Primitives.obj" and from a
// fake FBX reader that builds small meshes in code.

#include "engine/graphics/models/FbxImport.h"
#include "engine/graphics/models/MeshTable.h"

#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/models/ModelCache.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

// Two triangles share the diagonal from corner 0 to corner 2, so 4 vertices carry 6 indices and 3
// is the highest valid index. Leaving out the UVs gives a mesh that a texture layout cannot be
// built from.
MeshData FlatSquare(float y, bool withUVs)
{
    MeshData mesh;
    mesh.SetName("Square");
    mesh.Positions = {{-1, y, -1}, {1, y, -1}, {1, y, 1}, {-1, y, 1}};
    mesh.Normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    if (withUVs)
        mesh.UVs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// "Assets\Models\<name>.fbx" by name: Flat0 and Flat2 (squares at y = 0 and 2, no UVs),
// Textured, Skin (with tangents, bones and weights) and BadIndices (an index past the end).
bool FakeFbx(const std::string& path, ModelData& model)
{
    // Without a backslash find_last_of returns npos, and npos + 1 wraps to 0, so a bare file name
    // is taken whole.
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    if (name == "Flat0.fbx")
        model.Meshes.push_back(FlatSquare(0, false));
    else if (name == "Flat2.fbx")
        model.Meshes.push_back(FlatSquare(2, false));
    else if (name == "Textured.fbx")
        model.Meshes.push_back(FlatSquare(-3, true));
    else if (name == "Skin.fbx")
    {
        MeshData mesh = FlatSquare(0, true);
        // 16 values are four bones for each of the square's 4 vertices, and four weights of 0.25
        // add up to 1.
        mesh.BoneIndices.assign(16, 0);
        mesh.BoneWeights.assign(16, 0.25f);
        model.Meshes.push_back(mesh);
    }
    else if (name == "BadIndices.fbx")
    {
        MeshData mesh = FlatSquare(0, true);
        // The square has vertices 0 to 3, so 4 is the first index past the end.
        mesh.Indices[2] = 4;
        model.Meshes.push_back(mesh);
    }
    else
        return false;
    return true;
}

// Stands in for the clip library. Tests set Kinds to steer the layout choice, and compare Calls
// exactly, so both the number and the order of Select and Delete calls matter.
class FakeClips : public MeshClipLibrary
{
public:
    void SelectClip(const std::string& fileName) override { Calls.push_back("Select " + fileName); }
    int32_t ClipKindForNewMesh(const std::string& fileName) override
    {
        // find is used rather than operator[], so asking about an unknown file does not add it to
        // Kinds; such a file answers -1, no clip.
        auto found = Kinds.find(fileName);
        return found == Kinds.end() ? -1 : found->second;
    }
    void DeleteClip(const std::string& fileName) override { Calls.push_back("Delete " + fileName); }
    // Does nothing and logs nothing, so a call to it cannot upset the comparisons of Calls.
    void ForgetCreatedClip() override {}

    std::map<std::string, int32_t> Kinds;
    std::vector<std::string> Calls;
};

// Brings the graphics layer up on a null device with an empty cache and takes it down again for
// every test. Stdout is captured from SetUp to TearDown, and googletest allows one capture at a
// time, so a test here must not start its own.
class MeshTable : public testing::Test
{
protected:
    void SetUp() override
    {
        qwtest::TestWindow().CreateMainWindow("GameWindow", "Quarrowind - Tessaport", 1280, 720);
        auto gpu = std::make_unique<platform::NullGpuDevice>();
        // The plain pointer has to be read before the move below, which leaves the local
        // unique_ptr empty.
        Gpu = gpu.get();
        Graphics::Device.UseGpuDevice(std::move(gpu));
        testing::internal::CaptureStdout();
        // A failure here skips the rest of SetUp and the test body, but googletest still runs
        // TearDown, which ends the capture.
        ASSERT_TRUE(Graphics::Init(qwtest::TestWindow()));
        ModelCache::Create();
        ModelCache::SetFbxReader(FakeFbx);
        SetMeshClipLibrary(&Clips);
    }

    void TearDown() override
    {
        // Clips is a member of the fixture and dies with it, so the global pointer must be cleared
        // first. Clearing it before the release also keeps teardown from calling the fake.
        SetMeshClipLibrary(nullptr);
        ModelCache::SetFbxReader(&LoadFbxModel);
        // Scene resources go while the device still exists; Shutdown comes after them.
        Graphics::ReleaseSceneResources();
        Graphics::Shutdown();
        ModelCache::Create();
        testing::internal::GetCapturedStdout();
    }

    // at() throws on a bad index, and size_t(-1) is huge, so a handle without a row or mesh fails
    // the test instead of reading outside the vector.
    static const ModelRow& Row(int32_t row) { return Graphics::Resources.ModelRows.at(size_t(row)); }
    static const MeshEntry& Entry(MeshHandle h) { return Row(h.Row).Meshes.at(size_t(h.Mesh)); }
    // An entry holds an index into the device's buffer list, not a pointer, so the lookup goes
    // row, entry, buffer.
    static const MeshBuffer& Buffer(MeshHandle h)
    {
        return Graphics::Device.MeshBuffers.at(size_t(Entry(h).MeshBuffer));
    }

    // Not owned: the device was handed to Graphics::Device in SetUp. It is kept for counting live
    // GPU objects.
    platform::NullGpuDevice* Gpu = nullptr;
    FakeClips Clips;
};

// GetMesh takes the layout as a plain integer, which lets the tests also pass values such as 13 or
// 99.
constexpr int32_t TextureDiffuse = int32_t(ShaderType::TextureDiffuse);
constexpr int32_t ColorUnlit = int32_t(ShaderType::ColorUnlit);

} // namespace

// Both parts must be zero or more. {3, -1} is the form LoadModelRow returns: a row is known but no
// mesh has been chosen.
TEST(MeshHandle, IsValidOnlyWithARowAndAMesh)
{
    EXPECT_FALSE((MeshHandle{-1, -1}.IsValid()));
    EXPECT_FALSE((MeshHandle{3, -1}.IsValid()));
    EXPECT_FALSE((MeshHandle{-1, 2}.IsValid()));
    EXPECT_TRUE((MeshHandle{0, 0}.IsValid()));
}

TEST(MeshBounds, CentreAndHalfExtentsPerAxis)
{
    struct Case
    {
        const char* Name;
        std::vector<Vec3> Positions;
        Vec3 Centre, Half;
    } cases[] = {
        {"unit box", {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"offset box", {{1, 2, 3}, {3, 6, 4}}, {2, 4, 3.5f}, {1, 2, 0.5f}},
        // A flat axis takes the centre's value as its half extent, sign and all.
        {"flat at y = 0", {{-1, 0, -1}, {1, 0, 1}}, {0, 0, 0}, {1, 0, 1}},
        {"flat at y = 2", {{-1, 2, -1}, {1, 2, 1}}, {0, 2, 0}, {1, 2, 1}},
        {"flat at y = -2", {{-1, -2, -1}, {1, -2, 1}}, {0, -2, 0}, {1, -2, 1}},
        {"one point", {{4, 5, 6}}, {4, 5, 6}, {4, 5, 6}},
        {"no positions", {}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The 9s show that both outputs are written even when there are no positions, where they
        // must become zero. For the offset box, x runs from 1 to 3, giving centre (1 + 3) / 2 = 2
        // and half extent (3 - 1) / 2 = 1.
        Vec3 centre{9, 9, 9}, half{9, 9, 9};
        ComputeMeshBounds(c.Positions.data(), c.Positions.size(), centre, half);
        EXPECT_EQ(centre.x, c.Centre.x);
        EXPECT_EQ(centre.y, c.Centre.y);
        EXPECT_EQ(centre.z, c.Centre.z);
        EXPECT_EQ(half.x, c.Half.x);
        EXPECT_EQ(half.y, c.Half.y);
        EXPECT_EQ(half.z, c.Half.z);
    }
}

TEST_F(MeshTable, AFileLoadedTwiceSharesItsRowAndAFreedRowIsReusedLowestFirst)
{
    const MeshHandle a = Graphics::LoadModelRow("Primitives.obj");
    const MeshHandle again = Graphics::LoadModelRow("Primitives.obj");
    EXPECT_EQ(a, (MeshHandle{0, -1}));
    EXPECT_EQ(again, a);
    EXPECT_EQ(Row(0).ReferenceCount, 2);
    EXPECT_EQ(ModelCache::UserCount("Primitives.obj"), 1) << "the second load is the row's, not the cache's";

    EXPECT_EQ(Graphics::LoadModelRow("Flat0.fbx").Row, 1);
    EXPECT_EQ(Graphics::LoadModelRow("Flat2.fbx").Row, 2);
    EXPECT_EQ(Graphics::LoadModelRow("Missing.obj"), (MeshHandle{}));
    // Two loads of one file and one failed load added no rows beyond the three files that could be
    // read.
    EXPECT_EQ(Graphics::Resources.ModelRows.size(), 3u);

    Graphics::ReleaseModelRow(0, -1);
    EXPECT_EQ(Row(0).ReferenceCount, 1);
    EXPECT_EQ(ModelCache::UserCount("Primitives.obj"), 1);
    // The row's count reaches 0 here, and with it the row gives back its single use of the cached
    // model.
    Graphics::ReleaseModelRow(0, -1);
    EXPECT_EQ(Row(0).ReferenceCount, 0);
    EXPECT_EQ(ModelCache::UserCount("Primitives.obj"), 0);
    Graphics::ReleaseModelRow(0, -1); // releasing a free row again changes nothing
    Graphics::ReleaseModelRow(-1, -1);
    Graphics::ReleaseModelRow(1, -1);
    // Delete is reported once for each row that becomes free, not once per release: row 0 was
    // released three times but is listed once. Row 2 is still in use and absent.
    EXPECT_EQ(Clips.Calls, (std::vector<std::string>{"Delete Primitives.obj", "Delete Flat0.fbx"}));

    // Rows 0 and 1 are free; the next new file takes row 0, the one after row 1.
    EXPECT_EQ(Graphics::LoadModelRow("Textured.fbx").Row, 0);
    EXPECT_EQ(Row(0).Name, "Textured.fbx");
    // A reused row takes the new file's name and starts without entries from its former model.
    EXPECT_TRUE(Row(0).Meshes.empty());
    EXPECT_EQ(Graphics::LoadModelRow("Primitives.obj").Row, 1);
}

TEST_F(MeshTable, EachLayoutOfAMeshHasItsOwnEntryAndBuffers)
{
    const int32_t row = Graphics::LoadModelRow("Primitives.obj").Row;
    const MeshHandle textured = Graphics::GetMesh("Box", TextureDiffuse, row, -1);
    const MeshHandle coloured = Graphics::GetMesh("Box", ColorUnlit, row, -1);
    EXPECT_EQ(textured, (MeshHandle{row, 0}));
    EXPECT_EQ(coloured, (MeshHandle{row, 1}));
    EXPECT_NE(Entry(textured).MeshBuffer, Entry(coloured).MeshBuffer);
    EXPECT_EQ(Buffer(textured).Stride, 40u);
    EXPECT_EQ(Buffer(coloured).Stride, 32u);
    // 36 indices are 12 triangles, two for each side of the box.
    EXPECT_EQ(Buffer(textured).IndexCount, 36u);
    EXPECT_EQ(Entry(textured).Layout, ShaderType::TextureDiffuse);
    EXPECT_EQ(Entry(textured).HalfExtents.x, 0.5f);
    EXPECT_EQ(Entry(textured).Centre.y, 0.0f);

    const MeshHandle shared = Graphics::GetMesh("Box", TextureDiffuse, row, -1);
    EXPECT_EQ(shared, textured);
    EXPECT_EQ(Entry(textured).ReferenceCount, 2);
    // The one Select comes from the third GetMesh, which shared an existing entry. Building new
    // entries does not report it, as the scene unload test shows with its empty call list.
    EXPECT_EQ(Clips.Calls, (std::vector<std::string>{"Select Primitives.obj"}));
    EXPECT_EQ(Graphics::Device.MeshBuffers.size(), 2u);

    // The last release frees the buffers; the entry stays as a free slot for the next new one.
    Graphics::ReleaseMeshEntry(row, textured.Mesh);
    EXPECT_TRUE(Buffer(textured).VertexBuffer);
    Graphics::ReleaseMeshEntry(row, textured.Mesh);
    // The freed slot still remembers its buffer index, which is why the emptied buffer can be
    // looked up here.
    EXPECT_FALSE(Graphics::Device.MeshBuffers[size_t(Entry(textured).MeshBuffer)].VertexBuffer);
    EXPECT_EQ(Graphics::FindMeshEntry(textured), nullptr);
    Graphics::ReleaseMeshEntry(row, textured.Mesh); // a third release is harmless
    // The count stops at 0; going below it would spoil the test for a free slot.
    EXPECT_EQ(Entry(textured).ReferenceCount, 0);
    // Sphere moves into the slot Box had, so the old handle now names another mesh. A handle must
    // not be used after its last release.
    EXPECT_EQ(Graphics::GetMesh("Sphere", TextureDiffuse, row, -1), textured);
    EXPECT_EQ(Entry(textured).Name, "Sphere");
}

TEST_F(MeshTable, WhatCannotBeBuiltGivesARowWithoutAMeshOrTheFallback)
{
    const int32_t row = Graphics::LoadModelRow("Flat0.fbx").Row;
    // The last argument is the fallback mesh. It is ignored here because there is no row, and on
    // the next line because the row has no mesh of that name; a mesh that exists but cannot be
    // built does return it.
    EXPECT_EQ(Graphics::GetMesh("Square", 0, -1, 5), (MeshHandle{}));
    EXPECT_EQ(Graphics::GetMesh("Nothing", ColorUnlit, row, 5), (MeshHandle{row, -1}));
    // No UVs for a texture layout, no writer for a GUI layout or a value outside the table.
    for (int32_t layout : {TextureDiffuse, int32_t(ShaderType::GUIQuad), 13, -1, 99})
        EXPECT_EQ(Graphics::GetMesh("Square", layout, row, 5), (MeshHandle{row, 5})) << layout;
    // The failed attempts left no half-made entries behind.
    EXPECT_TRUE(Row(row).Meshes.empty());
    EXPECT_TRUE(Graphics::GetMesh("Square", ColorUnlit, row, 5).IsValid());

    const int32_t bad = Graphics::LoadModelRow("BadIndices.fbx").Row;
    EXPECT_EQ(Graphics::GetMesh("Square", ColorUnlit, bad, -1), (MeshHandle{bad, -1}))
        << "indices past the vertices never reach the GPU";
}

TEST_F(MeshTable, ChangingTheLayoutSwapsEntriesOnlyWhenTheNewOneCanBeBuilt)
{
    const int32_t row = Graphics::LoadModelRow("Flat0.fbx").Row;
    const MeshHandle old = Graphics::GetMesh("Square", ColorUnlit, row, -1);
    ASSERT_TRUE(old.IsValid());

    // A failed change returns the old handle with its use intact, so the caller can go on drawing
    // with it.
    EXPECT_EQ(Graphics::ChangeMeshLayout(TextureDiffuse, row, old.Mesh), old) << "no UVs for a texture layout";
    EXPECT_EQ(Entry(old).ReferenceCount, 1);
    EXPECT_EQ(Graphics::ChangeMeshLayout(ColorUnlit, row, old.Mesh), old);
    EXPECT_EQ(Entry(old).ReferenceCount, 1) << "the same layout keeps the one use";

    // The new entry is made before the old one is given up: slot 0 is still taken at that moment,
    // so the result is slot 1.
    const MeshHandle lit = Graphics::ChangeMeshLayout(int32_t(ShaderType::ColorDiffuse), row, old.Mesh);
    EXPECT_EQ(lit, (MeshHandle{row, 1}));
    EXPECT_EQ(Entry(old).ReferenceCount, 0);
    EXPECT_EQ(Entry(lit).Layout, ShaderType::ColorDiffuse);
    // A mesh or row that does not exist comes back unchanged.
    EXPECT_EQ(Graphics::ChangeMeshLayout(ColorUnlit, row, 7), (MeshHandle{row, 7}));
    EXPECT_EQ(Graphics::ChangeMeshLayout(ColorUnlit, -1, 0), (MeshHandle{-1, 0}));
}

TEST_F(MeshTable, AModelWithASkinnedClipIsAlwaysBuiltSkinned)
{
    // Kind 1 is a skinned clip, and it overrides the layout that the caller asks for.
    Clips.Kinds["Skin.fbx"] = 1;
    const int32_t row = Graphics::LoadModelRow("Skin.fbx").Row;
    const MeshHandle first = Graphics::GetMesh("Square", TextureDiffuse, row, -1);
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(Entry(first).Layout, ShaderType::Skinned);
    EXPECT_EQ(Buffer(first).Stride, 88u);
    // The stored layout is 9, so asking with 4 again builds another skinned entry.
    const MeshHandle second = Graphics::GetMesh("Square", TextureDiffuse, row, -1);
    EXPECT_EQ(second, (MeshHandle{row, 1}));
    EXPECT_EQ(Entry(second).Layout, ShaderType::Skinned);
    // Both entries are Square with the skinned layout, and the later one is the one shared.
    EXPECT_EQ(Graphics::GetMesh("Square", int32_t(ShaderType::Skinned), row, -1), second);
    EXPECT_EQ(Entry(second).ReferenceCount, 2);

    // A node-animated clip (kind 2) leaves the layout alone.
    Clips.Kinds["Textured.fbx"] = 2;
    const int32_t other = Graphics::LoadModelRow("Textured.fbx").Row;
    EXPECT_EQ(Entry(Graphics::GetMesh("Square", TextureDiffuse, other, -1)).Layout, ShaderType::TextureDiffuse);
}

TEST_F(MeshTable, SceneUnloadEmptiesTheTableButLeavesTheModelsCached)
{
    const int32_t row = Graphics::LoadModelRow("Primitives.obj").Row;
    Graphics::GetMesh("Box", TextureDiffuse, row, -1);
    Graphics::GetMesh("Plane", TextureDiffuse, row, -1);
    Graphics::LoadModelRow("Flat2.fbx");
    // Counted after the loads. Two meshes with a vertex and an index buffer each make the 4
    // objects that disappear; Flat2 has a row but no mesh, so it adds none.
    const size_t live = Gpu->LiveObjects();
    Graphics::ReleaseSceneResources();
    EXPECT_TRUE(Graphics::Resources.ModelRows.empty());
    EXPECT_TRUE(Graphics::Device.MeshBuffers.empty());
    EXPECT_EQ(Gpu->LiveObjects(), live - 4);
    // Unloading drops the rows without giving back their use of the cache, unlike ReleaseModelRow,
    // and it reports no Delete to the clip library.
    EXPECT_EQ(ModelCache::UserCount("Primitives.obj"), 1);
    EXPECT_TRUE(Clips.Calls.empty());

    // The next scene starts again at row 0 and finds the model in the cache.
    EXPECT_EQ(Graphics::LoadModelRow("Primitives.obj").Row, 0);
    EXPECT_TRUE(Graphics::GetMesh("Box", TextureDiffuse, 0, -1).IsValid());
}
