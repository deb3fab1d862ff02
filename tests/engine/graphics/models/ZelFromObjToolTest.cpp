/*
 * Runs the built zel_from_obj tool on Primitives.obj, loads both the source and the result through
 * ModelCache, and compares them mesh by mesh with exact equality. The relative paths need a
 * working directory that holds Assets and has tools beside it. Without the tool the test skips
 * instead of failing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/graphics/models/ModelCache.h"

namespace fs = std::filesystem;

// The content tool turns "Primitives.obj" into a binary model that loads to the same meshes.
TEST(ZelFromObjTool, BinaryModelLoadsLikeTheObjItCameFrom)
{
    const fs::path tool = fs::path("..") / "tools" / "zel_from_obj";
    if (!fs::exists(tool))
        GTEST_SKIP() << "tool not built: " << tool;
    // The clock value gives each run its own file name, so an earlier run's leftover is not loaded
    // by mistake.
    const std::string name =
        "Primitives_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".zel";
    const fs::path output = fs::path("Assets") / "Models" / name;
    const std::string command = tool.string() + " Assets/Models/Primitives.obj " + output.string() + " B > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    ModelCache::Create();
    testing::internal::CaptureStdout();
    ModelData* obj = ModelCache::Load("Primitives.obj");
    ModelData* zel = ModelCache::Load(name);
    testing::internal::GetCapturedStdout();
    // Removed before the assertions, because a failing ASSERT returns at once.
    fs::remove(output);
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(zel, nullptr);
    ASSERT_EQ(zel->Meshes.size(), obj->Meshes.size());
    for (size_t i = 0; i < obj->Meshes.size(); ++i)
    {
        const MeshData& a = obj->Meshes[i];
        const MeshData& b = zel->Meshes[i];
        SCOPED_TRACE(a.Name);
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.Positions, a.Positions);
        EXPECT_EQ(b.UVs, a.UVs);
        EXPECT_EQ(b.Normals, a.Normals);
        EXPECT_EQ(b.Tangents, a.Tangents);
        EXPECT_EQ(b.Indices, a.Indices);
    }
    ModelCache::Create();
}
