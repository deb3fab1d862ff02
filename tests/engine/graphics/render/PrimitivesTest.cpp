#include <gtest/gtest.h>

#include "engine/graphics/models/ModelCache.h"

// The generated "Primitives.obj" of the run folder, read the way the renderer reads it.
TEST(Primitives, FileHoldsTheSevenNamedMeshesWithFrontFacesOutward)
{
    ModelCache::Create();
    testing::internal::CaptureStdout();
    ModelData* model = ModelCache::Load("Primitives.obj");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(model, nullptr) << out;
    EXPECT_EQ(out, "Loaded Primitives.obj into memory.\n");
    ASSERT_EQ(model->Meshes.size(), 7u);
    const char* const names[] = {"Box", "Sphere", "Teapot", "Plane", "Cylinder", "Arrow", "Viewer"};
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(names[i]);
        MeshData* mesh = model->FindMesh(names[i]);
        ASSERT_EQ(mesh, &model->Meshes[i]);
        const size_t count = mesh->Positions.size();
        ASSERT_GT(count, 0u);
        EXPECT_EQ(mesh->UVs.size(), count);
        EXPECT_EQ(mesh->Normals.size(), count);
        EXPECT_EQ(mesh->Tangents.size(), count);
        ASSERT_TRUE(MeshIndicesValid(*mesh));
        // Clockwise seen from outside: in the left-handed engine space the face normal
        // (b - a) x (c - a) then points the way the vertex normals do.
        size_t inward = 0;
        for (size_t t = 0; t < mesh->Indices.size(); t += 3)
        {
            const Vec3& a = mesh->Positions[mesh->Indices[t]];
            const Vec3& b = mesh->Positions[mesh->Indices[t + 1]];
            const Vec3& c = mesh->Positions[mesh->Indices[t + 2]];
            Vec3 n = mesh->Normals[mesh->Indices[t]] + mesh->Normals[mesh->Indices[t + 1]] +
                     mesh->Normals[mesh->Indices[t + 2]];
            if (Vec3Dot(Vec3Cross(b - a, c - a), n) <= 0.0f)
                ++inward;
        }
        EXPECT_EQ(inward, 0u);
        for (const Vec3& p : mesh->Positions)
            EXPECT_LE(Vec3Length(p), 1.01f);
    }
    // The box is a unit cube about its origin; the plane faces up in y = 0.
    const MeshData& box = model->Meshes[0];
    EXPECT_EQ(box.Positions.size(), 24u);
    EXPECT_EQ(box.Indices.size(), 36u);
    for (const Vec3& n : model->Meshes[3].Normals)
        EXPECT_EQ(n, Vec3(0, 1, 0));
    ModelCache::Create();
}
