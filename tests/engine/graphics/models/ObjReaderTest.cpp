/*
 * Feeds OBJ and MTL text straight from strings to the reader and checks the meshes that come out.
 * ReadObjText converts coordinates, welds equal corners, splits the text into meshes and reports
 * the path of the material file; ReadMtlText then runs on the finished model and swaps material
 * names for texture names. Corner numbers count through the whole text, but a face can reach just
 * the vertices of its own section. Malformed input must cost no more than the face or number
 * concerned.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "engine/graphics/models/ObjReader.h"

namespace
{

// The fixed path matters: its folder is put before the mtllib name, and its file name appears in
// the warnings. Without mtlPath the material path is dropped.
ModelData ReadObj(const std::string& text, std::string* mtlPath = nullptr)
{
    ModelData model;
    std::string mtl;
    ReadObjText(text, "Assets\\Models\\test.obj", model, mtl);
    if (mtlPath)
        *mtlPath = mtl;
    return model;
}

// The first corner has z = 2, v = 0.25 and a normal of length 2, so a missing mirror, flip or
// reversal shows up in the result.
const char* const kTriangle =
    "v 0 0 2\nv 1 0 0\nv 0 1 0\n"
    "vt 0 0.25 0\nvt 1 0 0\nvt 0 1 0\n"
    "vn 0 0 2\nvn 0 0 1\nvn 0 0 1\n"
    "f 1/1/1 2/2/2 3/3/3\n";

}  // namespace

TEST(ObjReader, MirrorsZFlipsVAndReversesCorners)
{
    ModelData model = ReadObj(kTriangle);
    ASSERT_EQ(model.Meshes.size(), 1u);
    const MeshData& mesh = model.Meshes[0];
    ASSERT_EQ(mesh.Positions.size(), 3u);
    // Corners come out third, second, first.
    EXPECT_EQ(mesh.Positions[0], Vec3(0, 1, 0));
    EXPECT_EQ(mesh.Positions[1], Vec3(1, 0, 0));
    // Corner 1 now comes last, with z = 2 mirrored to -2 and, below, v = 1 - 0.25 = 0.75.
    // Mirroring one axis turns the winding round, and the reversed corner order turns it back.
    EXPECT_EQ(mesh.Positions[2], Vec3(0, 0, -2));
    EXPECT_EQ(mesh.UVs[2], Vec2(0, 0.75f));
    // The normal is mirrored like a position but keeps its length of 2.
    EXPECT_EQ(mesh.Normals[2], Vec3(0, 0, -2));
    EXPECT_EQ(mesh.Indices, (std::vector<uint32_t>{0, 1, 2}));
    // No "g": the empty name, whose hash is the FNV-1a offset basis.
    EXPECT_EQ(mesh.Name, "");
    EXPECT_EQ(mesh.NameHash, 2166136261u);
}

TEST(ObjReader, EqualCornersShareAVertexAndAnotherUvMakesANewOne)
{
    ModelData model = ReadObj(
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
        "vt 0 0 0\nvt 1 0 0\nvt 0 1 0\nvt 1 1 0\nvt 0.5 0.5 0\n"
        "vn 0 0 1\n"
        "f 1/1/1 2/2/1 3/3/1\n"
        "f 2/2/1 4/4/1 3/3/1\n"
        "f 1/5/1 2/2/1 3/3/1\n");
    ASSERT_EQ(model.Meshes.size(), 1u);
    const MeshData& mesh = model.Meshes[0];
    // Four shared corners, plus position 1 again with the fifth texture coordinate.
    EXPECT_EQ(mesh.Positions.size(), 5u);
    EXPECT_EQ(mesh.Indices.size(), 9u);
    EXPECT_EQ(mesh.Indices[3], mesh.Indices[0]);  // corner 3/3/1 of both faces
    // The third face is stored as 3/3, 2/2, 1/5, so index 8 is its first corner: position 1 with
    // the fifth UV.
    EXPECT_EQ(mesh.Positions[mesh.Indices[8]], Vec3(0, 0, 0));
    EXPECT_EQ(mesh.UVs[mesh.Indices[8]], Vec2(0.5f, 0.5f));
}

TEST(ObjReader, MinusZeroAndZeroWeldAsEqualCoordinates)
{
    ModelData model = ReadObj(
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 -0\n"
        "vt 0 0 0\nvt 1 0 0\nvt 0 1 0\n"
        "f 1/1 2/2 3/3\nf 4/1 3/3 2/2\n");
    ASSERT_EQ(model.Meshes.size(), 1u);
    // Position 4 differs from position 1 just in the sign of zero, so the second face reuses all
    // three vertices. Comparing raw bytes would have made a fourth.
    EXPECT_EQ(model.Meshes[0].Positions.size(), 3u);
}

TEST(ObjReader, FourCornerFaceKeepsItsFirstTriangleAndItsLastCornerEndsTheMesh)
{
    ModelData model = ReadObj(
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0 0\nvt 1 0 0\nvt 1 1 0\nvt 0 1 0\n"
        "f 1/1 2/2 3/3 4/4 the rest of the line is skipped f 1/1 2/2 3/3\n");
    ASSERT_EQ(model.Meshes.size(), 1u);
    // Corner 4/4 makes no second triangle, and the "f" later on the same line does not start a new
    // face.
    EXPECT_EQ(model.Meshes[0].Indices.size(), 3u);
    EXPECT_EQ(model.Meshes[0].Positions.size(), 3u);
}

TEST(ObjReader, SectionWithoutNormalsReadsTwoNumberCorners)
{
    ModelData model = ReadObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0 0\nvt 1 0 0\nvt 0 1 0\nf 1/1 2/2 3/3\n");
    ASSERT_EQ(model.Meshes.size(), 1u);
    // With no vn lines in the section a corner is position/texture, and the normals stay empty
    // instead of being filled in.
    EXPECT_TRUE(model.Meshes[0].Normals.empty());
    EXPECT_EQ(model.Meshes[0].Positions.size(), 3u);
    EXPECT_EQ(model.Meshes[0].UVs.size(), 3u);
}

TEST(ObjReader, GroupsMaterialsAndVertexDataSplitMeshes)
{
    const std::string section = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0 0\nvt 1 0 0\nvt 0 1 0\n";
    ModelData model = ReadObj("g First\nusemtl Stone\n" + section +
                              "f 1/1 2/2 3/3\n"
                              "usemtl Wood\n" + section +   // completes First, names the next material
                              "f 4/4 5/5 6/6\n"
                              "v 0 0 1\nv 1 0 1\nv 0 1 1\nvt 0 0 0\nvt 1 0 0\nvt 0 1 0\n"
                              "f 7/7 8/8 9/9\n");
    // The second mesh begins at usemtl and the third at the new v lines alone. Neither takes over
    // the group name, and the third has no material either.
    ASSERT_EQ(model.Meshes.size(), 3u);
    EXPECT_EQ(model.Meshes[0].Name, "First");
    EXPECT_EQ(model.Meshes[0].Material, "Stone");
    EXPECT_EQ(model.Meshes[1].Name, "");
    EXPECT_EQ(model.Meshes[1].Material, "Wood");
    EXPECT_EQ(model.Meshes[2].Material, "");
    // Numbers stay global: the third section's vertices are 7 to 9.
    EXPECT_EQ(model.Meshes[2].Positions[0], Vec3(0, 1, -1));
}

TEST(ObjReader, FileWithoutFacesHasNoMeshes)
{
    EXPECT_TRUE(ReadObj("# nothing but vertices\nv 1 2 3\nvt 0 0 0\n").Meshes.empty());
    EXPECT_TRUE(ReadObj("").Meshes.empty());
}

TEST(ObjReader, BadCornersSkipTheFaceOnly)
{
    const std::string section = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0 0\nvt 1 0 0\nvt 0 1 0\n";
    const char* const badFaces[] = {
        "f 1/1 2/2 4/3\n",          // position past the section
        "f 1/1 2/2 3/4\n",          // texture coordinate past the section
        "f 0/1 2/2 3/3\n",          // numbers are 1-based
        "f -1/-1 -2/-2 -3/-3\n",    // relative numbers are not read
        "f 1 2 3\n",                // position numbers alone
        "f 1//1 2//2 3//3\n",       // no texture number
        "f 1/1 2/2 x/3\n",          // not a number
        "f 1/1 2/2 99999999999999999999/1\n",
        "f 1/1 2/2\n",              // the file ends inside the face
    };
    for (const char* bad : badFaces)
    {
        testing::internal::CaptureStdout();
        ModelData model = ReadObj(section + bad + "\nf 1/1 2/2 3/3\n");
        // The capture ends before the first ASSERT, so a failing case cannot leave it open.
        std::string out = testing::internal::GetCapturedStdout();
        SCOPED_TRACE(bad);
        // The good face after the bad one keeps the mesh alive, and whatever was read of the bad
        // face must not leave an index past the vertices.
        ASSERT_EQ(model.Meshes.size(), 1u);
        const MeshData& mesh = model.Meshes[0];
        for (uint32_t index : mesh.Indices)
            EXPECT_LT(index, mesh.Positions.size());
        EXPECT_NE(out.find("test.obj:7"), std::string::npos) << out;
    }
}

TEST(ObjReader, LaterSectionCannotReachEarlierVertices)
{
    ModelData model = ReadObj(
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0 0\nvt 1 0 0\nvt 0 1 0\nf 1/1 2/2 3/3\n"
        "g Second\nf 1/1 2/2 3/3\n");
    ASSERT_EQ(model.Meshes.size(), 2u);
    // "g Second" starts a section without vertices of its own, so numbers 1 to 3 are out of its
    // reach. The mesh still exists, just without indices.
    EXPECT_TRUE(model.Meshes[1].Indices.empty());
}

TEST(ObjReader, LongCommentLinesAreSkippedWhole)
{
    // A comment longer than any fixed buffer must not leak its words as keywords.
    std::string comment = "# " + std::string(300, 'x') + " f 9/9/9 9/9/9 9/9/9 v 5 5 5\n";
    // If words of the comment leaked out, the "v 5 5 5" or the 9/9/9 corners would disturb the
    // triangle.
    ModelData model = ReadObj(comment + kTriangle);
    ASSERT_EQ(model.Meshes.size(), 1u);
    EXPECT_EQ(model.Meshes[0].Positions.size(), 3u);

    std::string longName(100000, 'n');
    model = ReadObj("g " + longName + "\n" + kTriangle);
    ASSERT_EQ(model.Meshes.size(), 1u);
    // The name is kept at its full 100000 characters, not cut to a buffer size.
    EXPECT_EQ(model.Meshes[0].Name, longName);
}

TEST(ObjReader, ShortAndMalformedNumberLinesLeaveTheNextKeywordInPlace)
{
    ModelData model = ReadObj(
        "v 0 0 0\nv 1 0\nv 0 1 nan\n"
        "vt 0 0\nvt 1 0\nvt 0 1\n"
        "f 1/1 2/2 3/3\n");
    ASSERT_EQ(model.Meshes.size(), 1u);
    const MeshData& mesh = model.Meshes[0];
    ASSERT_EQ(mesh.Positions.size(), 3u);
    for (const Vec3& p : mesh.Positions)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // The line "v 1 0" has no z. It reads as 0 and is mirrored to -0, and the "v" of the next line
    // is not swallowed in search of a third number.
    EXPECT_EQ(mesh.Positions[1], Vec3(1, 0, -0.0f));
}

TEST(ObjReader, NumbersOutsideTheFloatRangeReadAsTheNearestFloat)
{
    ModelData model = ReadObj(
        "v 1 1e-50 5\nv 0 1e39 7\nv -1e400 -1e-400 1e-40\n"
        "vt 1e-50 2 0\nvt 1e39 1 0\nvt 0 -1e39 -1e39\n"
        "f 1/1 2/2 3/3\n");
    ASSERT_EQ(model.Meshes.size(), 1u);
    const MeshData& mesh = model.Meshes[0];
    ASSERT_EQ(mesh.Positions.size(), 3u);
    // Corners come out third, second, first.
    EXPECT_EQ(mesh.Positions[2], Vec3(1, 0, -5));
    // 1e39 is above the largest float and becomes FLT_MAX rather than infinity, which would spread
    // through later arithmetic.
    EXPECT_EQ(mesh.Positions[1], Vec3(0, FLT_MAX, -7));
    // 1e-40 is small but still fits a denormal float, so it survives; -1e-400 does not and becomes
    // -0.
    EXPECT_EQ(mesh.Positions[0], Vec3(-FLT_MAX, -0.0f, -1e-40f));
    // -0 and 0 compare equal, so the sign has to be checked separately.
    EXPECT_TRUE(std::signbit(mesh.Positions[0].y));
    // v = 2 is flipped to 1 - 2 = -1; values outside 0 to 1 are not clamped.
    EXPECT_EQ(mesh.UVs[2], Vec2(0, -1));
    EXPECT_EQ(mesh.UVs[1], Vec2(FLT_MAX, 0));
    // 1 - (-FLT_MAX) rounds back to FLT_MAX, so the flip does not overflow.
    EXPECT_EQ(mesh.UVs[0], Vec2(0, FLT_MAX));
}

TEST(ObjReader, AByteOrderMarkAtTheStartIsSkipped)
{
    // The three bytes of the UTF-8 byte order mark. Left in place they would stick to the first
    // keyword, and that line would not be recognised.
    const std::string mark = "\xEF\xBB\xBF";
    ModelData model = ReadObj(mark + kTriangle);
    ASSERT_EQ(model.Meshes.size(), 1u);
    EXPECT_EQ(model.Meshes[0].Positions.size(), 3u);
    EXPECT_EQ(model.Meshes[0].Positions[2], Vec3(0, 0, -2)) << "the first vertex is not lost";

    std::string mtl;
    ReadObj(mark + "mtllib crate.mtl\n", &mtl);
    EXPECT_EQ(mtl, "Assets\\Models\\crate.mtl");

    model.Meshes[0].Material = "Crate";
    // The MTL reader has to skip the mark as well: if newmtl were missed, map_Ka would have no
    // material to apply to.
    ReadMtlText(mark + "newmtl Crate\nmap_Ka Crate.png\n", model);
    EXPECT_EQ(model.Meshes[0].Material, "Crate.png");
}

TEST(ObjReader, MtllibIsFoundBesideTheObj)
{
    std::string mtl;
    ReadObj("mtllib crate.mtl\n", &mtl);
    EXPECT_EQ(mtl, "Assets\\Models\\crate.mtl");
    // With several mtllib lines the last one wins.
    ReadObj("mtllib a.mtl\nmtllib b.mtl\n", &mtl);
    EXPECT_EQ(mtl, "Assets\\Models\\b.mtl");
}

TEST(ObjReader, MapKaNamesTheTextureOfMeshesWithThatMaterial)
{
    ModelData model;
    model.Meshes.resize(3);
    model.Meshes[0].Material = "Crate";
    model.Meshes[1].Material = "Metal";
    model.Meshes[2].Material = "Crate";
    // Both kinds of slash count as folder separators, so just Crate.png is left of the path.
    // map_Kd is ignored, and Metal, which has no map_Ka, keeps its name.
    ReadMtlText(
        "newmtl Crate\nKd 1 1 1\nmap_Kd ignored.png\nmap_Ka C:\\textures/wood\\Crate.png\n"
        "newmtl Metal\nNs 10\n"
        "newmtl Crate\nmap_Ka Again.png\n",
        model);
    EXPECT_EQ(model.Meshes[0].Material, "Crate.png");
    EXPECT_EQ(model.Meshes[1].Material, "Metal");
    // Once renamed, a later map_Ka of the same material no longer finds the mesh.
    EXPECT_EQ(model.Meshes[2].Material, "Crate.png");
}
