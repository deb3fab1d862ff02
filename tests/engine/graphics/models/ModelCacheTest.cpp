/*
 * Checks how models are cached by file name and how tangents are computed. The cache tests write
 * small files into a temporary Assets/Models folder, load them by name and compare pointers, user
 * counts and the exact console text. Paths are relative, so the fixture changes the working
 * directory before it makes a new cache, and undoes this afterwards because both are shared by the
 * whole process. The tangent tests need no files: they build meshes in memory and call
 * ComputeTangents directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/graphics/models/ModelCache.h"
#include "engine/graphics/models/ZelModel.h"

namespace fs = std::filesystem;

namespace
{

// Two triangles over four corners. It names quad.mtl, which most tests do not write, so loading
// must also succeed without it.
const char* const kQuadObj =
    "mtllib quad.mtl\n"
    "g Quad\nusemtl Board\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0 0\nvt 1 0 0\nvt 1 1 0\nvt 0 1 0\n"
    "vn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";

// Runs each test in a folder of its own holding Assets/Models, so files can be made freely.
class ModelCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Previous = fs::current_path();
        // The clock value and the test name together keep repeated or parallel runs out of each
        // other's folders.
        Folder = fs::temp_directory_path() /
                 ("qw_models_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                  "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Folder / "Assets" / "Models");
        fs::current_path(Folder);
        ModelCache::Create();
    }

    void TearDown() override
    {
        // A new cache drops the models read from this folder, so the next test cannot get one of
        // them by the same name.
        ModelCache::Create();
        // The folder has to be left before it is removed, since Windows refuses to delete the
        // current directory.
        fs::current_path(Previous);
        fs::remove_all(Folder);
    }

    static void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps line ends and model bytes exactly as given. The stream is a temporary
        // that closes at the end of the statement, so the file is complete when a test loads it.
        std::ofstream(fs::path("Assets") / "Models" / name, std::ios::binary) << text;
    }

    fs::path Previous;
    fs::path Folder;
};

}  // namespace

TEST_F(ModelCacheTest, SameNameIsReadOnceAndReleasedByItsLastUser)
{
    Write("quad.obj", kQuadObj);
    // One capture spans both loads, so a single "Loaded" line shows that the file was read once.
    testing::internal::CaptureStdout();
    ModelData* first = ModelCache::Load("quad.obj");
    ModelData* second = ModelCache::Load("quad.obj");
    std::string loaded = testing::internal::GetCapturedStdout();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(loaded, "Loaded quad.obj into memory.\n");
    EXPECT_EQ(first->FileName, "quad.obj");
    EXPECT_EQ(ModelCache::UserCount("quad.obj"), 2);

    testing::internal::CaptureStdout();
    // The count falls from 2 to 1 without a message; the next release is the last one and prints.
    ModelCache::Release("quad.obj");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    ModelCache::Release("quad.obj");
    ModelCache::Release("quad.obj");  // no longer cached: nothing happens
    ModelCache::Release("never.obj");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Released quad.obj in memory.\n");
    EXPECT_EQ(ModelCache::UserCount("quad.obj"), 0);
}

TEST_F(ModelCacheTest, UnreadableNamesFailWithTheirLineAndAreTriedAgain)
{
    Write("quad.obj", kQuadObj);
    Write("quad.fbx", "not read without an importer");
    Write("quad.txt", kQuadObj);
    for (const char* name : {"QUAD.OBJ", "quad.OBJ", "quad", "missing.obj", "quad.txt", "quad.", "quad.fbx"})
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(ModelCache::Load(name), nullptr) << name;
        // The space before the line end is part of the expected message.
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Cannot Load 3D File ") + name + " into memory. \n");
        // A failure leaves nothing in the cache, which is what lets a later call try the file
        // again.
        EXPECT_EQ(ModelCache::UserCount(name), 0);
    }
    // A later call reads the file again once it exists.
    Write("missing.obj", kQuadObj);
    testing::internal::CaptureStdout();
    EXPECT_NE(ModelCache::Load("missing.obj"), nullptr);
    testing::internal::GetCapturedStdout();
}

TEST_F(ModelCacheTest, MtlNamesTheTextureAndAMissingMtlKeepsTheMaterial)
{
    Write("quad.obj", kQuadObj);
    testing::internal::CaptureStdout();
    ModelData* model = ModelCache::Load("quad.obj");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Meshes[0].Material, "Board");
    // Without this release the next Load would be a cache hit and would not see the MTL written
    // below. The old pointer must not be used after it.
    ModelCache::Release("quad.obj");

    Write("quad.mtl", "newmtl Board\nmap_Ka textures\\board.png\n");
    model = ModelCache::Load("quad.obj");
    testing::internal::GetCapturedStdout();
    ASSERT_NE(model, nullptr);
    // The material name is replaced by the texture's file name, with its folder cut off.
    EXPECT_EQ(model->Meshes[0].Material, "board.png");
    EXPECT_NE(model->FindMesh("Quad"), nullptr);

    testing::internal::CaptureStdout();
    EXPECT_EQ(model->FindMesh("Missing"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot Load Mesh Missing\n");
}

TEST_F(ModelCacheTest, CacheHitsAreReported)
{
    // Static, because a lambda without captures can still reach it. It outlives the test, so it is
    // cleared first in case the test is repeated.
    static std::vector<std::string> hits;
    hits.clear();
    ModelCache::SetCacheHitHandler([](const std::string& name) { hits.push_back(name); });
    Write("quad.obj", kQuadObj);
    testing::internal::CaptureStdout();
    ModelCache::Load("quad.obj");
    ModelCache::Load("quad.obj");
    testing::internal::GetCapturedStdout();
    // The handler is global, so it is removed before other tests load models.
    ModelCache::SetCacheHitHandler(nullptr);
    EXPECT_EQ(hits, std::vector<std::string>{"quad.obj"});
}

TEST_F(ModelCacheTest, BinaryModelsAreReadAndDamagedOnesRefused)
{
    ModelData source;
    MeshData& mesh = source.Meshes.emplace_back();
    mesh.SetName("Rock");
    mesh.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.UVs = {{0, 0}, {1, 0}, {0, 1}};
    mesh.Indices = {0, 1, 2};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteBinaryModel(source, bytes));
    // The string is built from a pair of iterators, so zero bytes in the model do not end it
    // early.
    Write("rock.zel", std::string(bytes.begin(), bytes.end()));
    Write("broken.zel", std::string(bytes.begin(), bytes.end() - 2));

    testing::internal::CaptureStdout();
    ModelData* rock = ModelCache::Load("rock.zel");
    ModelData* broken = ModelCache::Load("broken.zel");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->Meshes[0].Name, "Rock");
    // The source mesh had UVs but no tangents, yet the loaded one has a tangent for each of its 3
    // vertices.
    EXPECT_EQ(rock->Meshes[0].Tangents.size(), 3u);
    EXPECT_EQ(broken, nullptr);
    // A search, not an exact comparison, because the captured text also covers the load of
    // rock.zel.
    EXPECT_NE(out.find("Cannot Load 3D File broken.zel into memory. \n"), std::string::npos);
}

TEST(ComputeTangents, SharedVertexGetsTheMeanOfItsFaceTangents)
{
    // Vertex 0 is used by three triangles whose UVs give the tangents (1,0,0), (0,2,0), (0,0,4).
    ModelData model;
    MeshData& mesh = model.Meshes.emplace_back();
    mesh.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, 0}};
    mesh.UVs = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 1}};
    mesh.Positions[6] = {1, 1, 1};
    // In each face the first edge runs along u alone, so dv1 is 0 and the tangent is simply that
    // edge.
    mesh.Indices = {0, 1, 2, 0, 3, 4, 0, 5, 6};
    ComputeTangents(model);
    ASSERT_EQ(mesh.Tangents.size(), 7u);
    // T = (dv2 e1 - dv1 e2) / det with det = 1 for every face here.
    EXPECT_EQ(mesh.Tangents[1], Vec3(1, 0, 0));
    EXPECT_EQ(mesh.Tangents[3], Vec3(0, 2, 0));
    EXPECT_EQ(mesh.Tangents[5], Vec3(0, 0, 4));
    // The sum (1, 2, 4) is divided by the three faces. The result is not normalised, so longer
    // face tangents weigh more.
    EXPECT_NEAR(mesh.Tangents[0].x, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(mesh.Tangents[0].y, 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(mesh.Tangents[0].z, 4.0f / 3.0f, 1e-6f);
}

TEST(ComputeTangents, StoredTangentsAreSummedAndUnusedVerticesKeepTheirs)
{
    ModelData model;
    MeshData& mesh = model.Meshes.emplace_back();
    mesh.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
    mesh.UVs = {{0, 0}, {1, 0}, {0, 1}, {0, 0}};
    mesh.Tangents = {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {7, 7, 7}};
    mesh.Indices = {0, 1, 2};
    ComputeTangents(model);
    // The stored value is not counted in the divisor; if it were, the result would be (1, 0.5,
    // 0.5).
    EXPECT_EQ(mesh.Tangents[0], Vec3(2, 1, 1));  // stored (1,1,1) plus face (1,0,0), one face
    // No face uses vertex 3, so there is no count to divide by and its value must stay untouched.
    EXPECT_EQ(mesh.Tangents[3], Vec3(7, 7, 7));
}

TEST(ComputeTangents, DegenerateUvsGiveFiniteTangentsAndMeshesWithoutUvsGetNone)
{
    ModelData model;
    // Both meshes exist before references to them are taken, since growing the vector later could
    // move them.
    model.Meshes.resize(2);
    MeshData& mesh = model.Meshes[0];
    mesh.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // The first triangle's UVs lie on one line; the second spans an area.
    mesh.UVs = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1, 0}};
    mesh.Indices = {0, 1, 2, 1, 3, 2, 0, 1, 9};  // the last triangle points outside the mesh
    MeshData& bare = model.Meshes[1];
    bare.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.Indices = {0, 1, 2};
    ComputeTangents(model);
    for (const Vec3& t : mesh.Tangents)
        EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z));
    EXPECT_EQ(mesh.Tangents[0], Vec3(0, 0, 0));  // used only by the degenerate triangle
    EXPECT_TRUE(bare.Tangents.empty());
}
