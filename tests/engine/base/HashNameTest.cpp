/*
 * Checks HashName against known 32-bit FNV-1a values and against ReferenceFnv1a, a separate
 * implementation, so a slip in one is not hidden by the same slip in the other. The static_asserts
 * pin the result during compilation, while the tests cover the const char* and string_view forms
 * at run time. A table then drives the path helpers with both slash kinds, missing parts and empty
 * text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/base/HashName.h"
#include "engine/core/util/PathHelpers.h"

namespace
{
// A second FNV-1a, written byte by byte from the published definition, to check against.
uint32_t ReferenceFnv1a(const std::string& text)
{
    // Held in 64 bits so the product cannot overflow: a value under 2^32 times a factor under 2^25
    // stays under 2^57, and the mask cuts it back to 32 bits.
    uint64_t hash = 0x811c9dc5u;
    for (unsigned char c : text)
        hash = ((hash ^ c) * 0x01000193u) & 0xFFFFFFFFu;
    return static_cast<uint32_t>(hash);
}

// Fixed at compile time: registrations before main rely on this.
static_assert(HashName("") == 2166136261u);
static_assert(HashName("a") == 0xe40c292cu);
static_assert(HashName("foobar") == 0xbf9cf968u);
} // namespace

TEST(HashName, KnownNamesHashAsPublishedFnv1a)
{
    struct Case
    {
        const char* name;
        uint32_t hash;
    };
    // Published FNV-1a 32-bit test vectors.
    const Case cases[] = {
        {"", 2166136261u}, {"a", 3826002220u}, {"b", 0xe70c2de5u}, {"foobar", 0xbf9cf968u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HashName(c.name), c.hash) << c.name;
        EXPECT_EQ(ReferenceFnv1a(c.name), c.hash) << c.name;
    }
}

TEST(HashName, ClassNamesMatchTheReferenceAndTheCompileTimeValue)
{
    constexpr uint32_t transform = HashName("Transform");
    EXPECT_EQ(transform, ReferenceFnv1a("Transform"));
    for (const char* name : {"Transform", "Renderer", "TimedDestroy", "Event", "LevelEventType", "Active"})
    {
        std::string runtime(name);
        EXPECT_EQ(HashName(runtime.c_str()), ReferenceFnv1a(runtime)) << name;
        EXPECT_EQ(HashName(std::string_view(runtime)), ReferenceFnv1a(runtime)) << name;
    }
    // Bytes above 127 are hashed as unsigned bytes.
    EXPECT_EQ(HashName("\xe9t\xe9"), ReferenceFnv1a("\xe9t\xe9"));
    // A null pointer must give the starting value with no byte mixed in, 0x811c9dc5 written in
    // decimal.
    EXPECT_EQ(HashName(static_cast<const char*>(nullptr)), 2166136261u);
}

TEST(PathHelpers, SplitAndReplaceTable)
{
    struct Case
    {
        std::string path;
        std::string fileName;
        std::string directory;
        std::string withMtl;
    };
    // The directory keeps its final separator, so directory plus file name gives back the path. A
    // dot starts an extension only after the last separator: a.b\c has none, so .mtl is appended.
    const Case cases[] = {
        {"Assets\\Models\\box.obj", "box.obj", "Assets\\Models\\", "Assets\\Models\\box.mtl"},
        {"readme", "readme", "", "readme.mtl"},
        {"Assets/Models/box.obj", "box.obj", "Assets/Models/", "Assets/Models/box.mtl"},
        {"a.b\\c", "c", "a.b\\", "a.b\\c.mtl"},
        {"..\\x", "x", "..\\", "..\\x.mtl"},
        {"dir\\", "", "dir\\", "dir\\.mtl"},
        {"box.", "box.", "", "box.mtl"},
        {"", "", "", ".mtl"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PathFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(PathFileName(c.path.c_str()), c.fileName) << c.path;
        EXPECT_EQ(PathDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(PathReplaceExtension(c.path, "mtl"), c.withMtl) << c.path;
    }
    EXPECT_EQ(PathFileName(nullptr), "");
    // Only the first length characters count.
    EXPECT_EQ(PathFileName("Models\\box.obj\\tail", 14), "box.obj");
}
