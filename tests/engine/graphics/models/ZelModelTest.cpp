/*
 * Writes models built in memory with WriteBinaryModel and reads them back with ReadBinaryModel, to
 * pin down the binary layout and what the two functions refuse. FileOf turns a model into file
 * bytes, and ExpectSameMesh compares a mesh with the one read back. Some tests patch the bytes at
 * fixed offsets, so a change to the header or mesh layout must be followed here. The header check
 * is also tried alone, on changed copies of ValidHeader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "engine/graphics/models/ZelModel.h"

namespace
{

ModelFileHeader ValidHeader()
{
    ModelFileHeader header{};
    header.Version1 = 9;
    header.VersionWord = 10;
    // Three bytes without the terminator, since Kind is the byte right after the magic.
    std::memcpy(header.Magic, "ZEL", 3);
    header.Kind = 'A';
    return header;
}

// The arrays agree in length and the indices stay below 3, so the writer accepts the mesh as it
// is. The name goes through SetName because ExpectSameMesh compares NameHash as well.
MeshData TriangleMesh(const std::string& name)
{
    MeshData mesh;
    mesh.SetName(name);
    mesh.Material = "Rock.png";
    mesh.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.UVs = {{0, 0}, {1, 0}, {0, 1}};
    mesh.Normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh.Tangents = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    mesh.Indices = {0, 1, 2};
    mesh.Position = {1, 2, 3};
    mesh.Rotation = {0.5f, 0.5f, 0.5f, 0.5f};
    mesh.Scale = {2, 2, 2};
    return mesh;
}

// Uses EXPECT because a fatal assertion needs a function that returns void. If the writer refuses
// the model, the failure is recorded and the caller goes on with whatever is in the vector.
std::vector<uint8_t> FileOf(const ModelData& model)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WriteBinaryModel(model, bytes));
    return bytes;
}

// Floats are compared without a tolerance, as the format must give back the very values written.
// Bone arrays are not compared.
void ExpectSameMesh(const MeshData& a, const MeshData& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.NameHash, b.NameHash);
    EXPECT_EQ(a.Material, b.Material);
    EXPECT_EQ(a.Positions, b.Positions);
    EXPECT_EQ(a.UVs, b.UVs);
    EXPECT_EQ(a.Normals, b.Normals);
    EXPECT_EQ(a.Tangents, b.Tangents);
    EXPECT_EQ(a.Indices, b.Indices);
    EXPECT_EQ(a.Position, b.Position);
    EXPECT_EQ(a.Rotation, b.Rotation);
    EXPECT_EQ(a.Scale, b.Scale);
}

}  // namespace

// The result is 1 for the magic, 2 for the kind, 3 for the version and 0 for a valid header. Cases
// with several bad fields prove the order: a bad kind together with a bad Version1 gives 2, and a
// bad magic on top of both gives 1.
TEST(ZelModel, HeaderChecksRunInOrderAndTheFirstFailureDecides)
{
    struct Case
    {
        const char* What;
        void (*Change)(ModelFileHeader&);
        int Expected;
    };
    const Case cases[] = {
        {"valid A", [](ModelFileHeader&) {}, 0},
        {"valid B", [](ModelFileHeader& h) { h.Kind = 'B'; }, 0},
        {"version word 11", [](ModelFileHeader& h) { h.Kind = 'B'; h.VersionWord = 11; }, 3},
        {"version byte", [](ModelFileHeader& h) { h.Version0 = 1; }, 3},
        {"kind X", [](ModelFileHeader& h) { h.Kind = 'X'; }, 2},
        {"magic", [](ModelFileHeader& h) { h.Magic[2] = 'X'; }, 1},
        {"magic before kind and version", [](ModelFileHeader& h) { h.Magic[0] = 'z'; h.Kind = 'X'; h.Version1 = 0; }, 1},
        {"kind before version", [](ModelFileHeader& h) { h.Kind = 'a'; h.Version1 = 0; }, 2},
    };
    for (const Case& c : cases)
    {
        ModelFileHeader header = ValidHeader();
        c.Change(header);
        EXPECT_EQ(CheckModelHeader(header), c.Expected) << c.What;
    }
    // The bytes a valid file starts with.
    std::vector<uint8_t> bytes = FileOf(ModelData{});
    // Guards the begin() + 8 below. In the expected bytes VersionWord 10 is stored low byte first,
    // as 0x0A 0x00.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x00, 0x09, 0x0A, 0x00, 'Z', 'E', 'L', 'A'}));
}

TEST(ZelModel, RoundTripKeepsEveryField)
{
    ModelData model;
    model.Meshes = {TriangleMesh("Rock"), TriangleMesh("")};
    // The second mesh has neither name nor material, so zero-length strings are covered too.
    model.Meshes[1].Material.clear();
    model.NodeDepths = {1, 2};
    ModelData read;
    ASSERT_TRUE(ReadBinaryModel(FileOf(model), read));
    ASSERT_EQ(read.Meshes.size(), 2u);
    ExpectSameMesh(read.Meshes[0], model.Meshes[0]);
    ExpectSameMesh(read.Meshes[1], model.Meshes[1]);
    EXPECT_EQ(read.Meshes[1].NameHash, 2166136261u);
    EXPECT_EQ(read.NodeDepths, model.NodeDepths);
    EXPECT_TRUE(read.Meshes[0].BoneIndices.empty());
}

TEST(ZelModel, DepthTableAndTheNoMeshFlag)
{
    ModelData model;
    model.Meshes = {TriangleMesh("a"), TriangleMesh("b"), TriangleMesh("c")};
    model.NodeDepths = {1, 2, 3};
    std::vector<uint8_t> bytes = FileOf(model);
    // Byte 32 holds the flags. Bit 0 announces the depth table, written here because there is one
    // depth for each mesh.
    ASSERT_EQ(bytes[32], 1);

    ModelData read;
    ASSERT_TRUE(ReadBinaryModel(bytes, read));
    EXPECT_EQ(read.NodeDepths, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(read.Meshes.size(), 3u);

    // Flags 3 with a non-zero mesh-data word: depths only, and still a success.
    bytes[32] = 3;
    // Both bit 1 and a non-zero word at byte 28 are needed to skip the meshes. Their bytes are
    // still in the file.
    bytes[28] = 7;
    ModelData depthsOnly;
    ASSERT_TRUE(ReadBinaryModel(bytes, depthsOnly));
    EXPECT_EQ(depthsOnly.NodeDepths, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(depthsOnly.Meshes.empty());

    // Flag bit 1 alone, with the word 0, still reads the meshes.
    bytes[28] = 0;
    ModelData meshes;
    ASSERT_TRUE(ReadBinaryModel(bytes, meshes));
    EXPECT_EQ(meshes.Meshes.size(), 3u);
}

TEST(ZelModel, EmptyMeshReadsAsEmptyArrays)
{
    ModelData model;
    model.Meshes.resize(1);
    model.Meshes[0].SetName("Empty");
    ModelData read;
    ASSERT_TRUE(ReadBinaryModel(FileOf(model), read));
    ASSERT_EQ(read.Meshes.size(), 1u);
    EXPECT_TRUE(read.Meshes[0].Positions.empty());
    EXPECT_TRUE(read.Meshes[0].Indices.empty());
}

TEST(ZelModel, DamagedFilesAreRefusedAndLeaveTheModelEmpty)
{
    ModelData model;
    model.Meshes = {TriangleMesh("Rock")};
    model.NodeDepths = {1};
    const std::vector<uint8_t> good = FileOf(model);
    const size_t header = sizeof(ModelFileHeader);
    const size_t mesh = header + 4;  // after the depth table
    // Skips the name length, "Rock", the material length, "Rock.png" and ten floats of position,
    // rotation and scale: 4 + 4 + 4 + 8 + 40 = 60 bytes.
    const size_t vertexCount = mesh + 4 + 4 + 4 + 8 + 40;
    // Each of the three vertices takes 44 bytes: 12 for the position, 8 for the UV, 12 for the
    // normal and 12 for the tangent.
    const size_t indexCount = vertexCount + 4 + 3 * 44;

    auto setU32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto setFloat = [](std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); };
    struct Case
    {
        const char* What;
        std::function<void(std::vector<uint8_t>&)> Damage;
    };
    // The huge counts also catch size sums done in 32 bits: 0x40000000 depths of 4 bytes would
    // wrap to 0. The partial triangle drops its last index too, so the file length still fits a
    // count of 2 and only the count itself is wrong.
    const Case cases[] = {
        {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"short header", [](std::vector<uint8_t>& b) { b.resize(35); }},
        {"wrong magic", [](std::vector<uint8_t>& b) { b[4] = 'X'; }},
        {"truncated in the depth table", [&](std::vector<uint8_t>& b) { b.resize(header + 2); }},
        {"truncated in the name", [&](std::vector<uint8_t>& b) { b.resize(mesh + 6); }},
        {"truncated in the vertices", [&](std::vector<uint8_t>& b) { b.resize(vertexCount + 20); }},
        {"truncated in the indices", [&](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
        {"huge mesh count", [&](std::vector<uint8_t>& b) { b[32] = 0; setU32(b, 24, 0xFFFFFFFFu); }},
        {"huge depth count", [&](std::vector<uint8_t>& b) { setU32(b, 24, 0x40000000u); }},
        {"huge name length", [&](std::vector<uint8_t>& b) { setU32(b, mesh, 0xFFFFFFF0u); }},
        {"huge vertex count", [&](std::vector<uint8_t>& b) { setU32(b, vertexCount, 0x20000000u); }},
        {"huge index count", [&](std::vector<uint8_t>& b) { setU32(b, indexCount, 0xFFFFFFFFu); }},
        {"index past the vertices", [&](std::vector<uint8_t>& b) { setU32(b, indexCount + 8, 3); }},
        {"partial triangle", [&](std::vector<uint8_t>& b) { setU32(b, indexCount, 2); b.resize(b.size() - 4); }},
        {"NaN position", [&](std::vector<uint8_t>& b) {
             setFloat(b, vertexCount + 4, std::numeric_limits<float>::quiet_NaN()); }},
        {"infinite scale", [&](std::vector<uint8_t>& b) {
             // The four bytes before the vertex count are the last component of the scale.
             setFloat(b, vertexCount - 4, std::numeric_limits<float>::infinity()); }},
    };
    // The undamaged file must load first, or the refusals below would prove nothing about the
    // damage.
    ModelData check;
    ASSERT_TRUE(ReadBinaryModel(good, check));
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.Damage(bytes);
        ModelData read;
        EXPECT_FALSE(ReadBinaryModel(bytes, read)) << c.What;
        // Depths are stored before the meshes, so a file cut in its vertices has already yielded a
        // depth that must be dropped again.
        EXPECT_TRUE(read.Meshes.empty()) << c.What;
        EXPECT_TRUE(read.NodeDepths.empty()) << c.What;
    }
}

TEST(ZelModel, WriterRefusesMeshesWhoseArraysDisagree)
{
    ModelData model;
    model.Meshes = {TriangleMesh("Rock")};
    // Three positions but two UVs: the writer must refuse and leave the output empty.
    model.Meshes[0].UVs.pop_back();
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(WriteBinaryModel(model, bytes));
    EXPECT_TRUE(bytes.empty());

    model.Meshes = {TriangleMesh("Rock")};
    model.Meshes[0].Normals.clear();  // missing normals are written as zeros
    ASSERT_TRUE(WriteBinaryModel(model, bytes));
    ModelData read;
    ASSERT_TRUE(ReadBinaryModel(bytes, read));
    EXPECT_EQ(read.Meshes[0].Normals, std::vector<Vec3>(3));
}
