// The texture table on the null GPU device, in a folder of its own holding Assets/Textures with
// the generated textures of the run folder and whatever fixtures a test writes. The render
// system and the GUI manager are not built yet, so the tests make their scene-load calls
// themselves, in the order the engine makes them: the placeholder (Graphics::LoadPrimitives),
// "notexture.dds" (the render system), "UI_Default_Cursor.png" (the GUI's default cursor), then
// the scene's textures.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/HashName.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/textures/TextureCache.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "tests/support/DdsFixtures.h"

namespace fs = std::filesystem;
using platform::NullGpuDevice;
using platform::TextureFormat;

namespace
{

// Checks how loading, sharing and releasing textures change three things together: the entry
// table, the device's view slots and the GPU objects alive. A load returns an entry index, the
// entry's ViewIndex leads to a slot in Device.TextureViews, and the null GPU describes the texture
// found there. The first load after AddPlaceholder fills the placeholder and also appends an
// entry, so the first index handed out is 1 and two entries share one view. Failed loads are held
// to leave the index, the table and the GPU as they were. One test goes through the static
// Graphics front-end, with a device separate from the fixture's.
const char* const kGenerated[] = {"notexture.dds", "UI_Default_Cursor.png", "Sky_Cube.dds", "Crate.png",
                                  "Bricks.dds", "Quadrants.png"};

// Cache keeps to the Device it is built with, so Device is declared first: members are constructed
// in that order and destroyed in reverse, and the cache never outlives its device.
class TextureCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Kept for TearDown, because the working directory belongs to the whole process and would
        // carry over into the next test.
        Previous = fs::current_path();
        // The clock count and the test name together keep the folders of parallel or repeated runs
        // apart.
        Folder = fs::temp_directory_path() /
                 ("qw_textures_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                  "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Folder / "Assets" / "Textures");
        for (const char* name : kGenerated)
            fs::copy_file(fs::path(QW_RUN_DIR) / "Assets" / "Textures" / name, Folder / "Assets" / "Textures" / name);
        // Texture names resolve against the working directory, so this has to come before the
        // first load. Write and the tests' own relative paths depend on it too.
        fs::current_path(Folder);
        auto gpu = std::make_unique<NullGpuDevice>();
        // The raw pointer is taken before the move, as Device owns the GPU device from the next
        // line on. Gpu only observes it and is valid no longer than Device keeps it.
        Gpu = gpu.get();
        Device.UseGpuDevice(std::move(gpu));
        testing::internal::CaptureStdout();
        ASSERT_TRUE(Device.Init(nullptr, 1280, 720));
        testing::internal::GetCapturedStdout();
        // Takes the count left by Init, so that TearDown judges the test's own calls.
        Gpu->TakeErrorCount();
    }

    void TearDown() override
    {
        // Read before Device.Release, while the GPU device behind Gpu is still owned and alive.
        EXPECT_EQ(Gpu->TakeErrorCount(), 0u) << "a call with a released or unknown handle";
        Device.Release();
        // Step out of the folder before deleting it: Windows refuses to remove a directory that is
        // some process's current one.
        fs::current_path(Previous);
        fs::remove_all(Folder);
    }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // a Load right after it sees all the bytes. Binary mode keeps byte 10 from being expanded to
    // 13 10 on Windows.
    static void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(fs::path("Assets") / "Textures" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The scene-load steps before the scene file: placeholder, default texture, default cursor.
    void LoadSceneDefaults()
    {
        // Afterwards entries 0 and 1 share the default texture in view 0 and entry 2 holds the
        // cursor in view 1. The next new texture therefore gets entry 3 and view 2, the numbers
        // the tests count on.
        Cache.AddPlaceholder();
        int32_t index = -1;
        Cache.Load("notexture.dds", index, 0);
        Cache.Load("UI_Default_Cursor.png", index, 0);
    }

    // Loads the name and captures what was printed meanwhile.
    bool LoadCapturing(const std::string& name, int32_t& index, int32_t mode, std::string& printed)
    {
        testing::internal::CaptureStdout();
        bool ok = Cache.Load(name, index, mode);
        printed = testing::internal::GetCapturedStdout();
        return ok;
    }

    // Goes from entry index to view slot to description. A bad index records a failure and yields
    // a default description, since the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    platform::TextureDesc DescOf(int32_t textureIndex) const
    {
        platform::TextureDesc desc;
        const int32_t view = Cache.ViewIndex(textureIndex);
        EXPECT_GE(view, 0);
        // EXPECT_GE does not stop the function, so the range is tested again before the slot is
        // read.
        if (view >= 0 && size_t(view) < Device.TextureViews.size())
        {
            EXPECT_TRUE(Gpu->GetTextureDesc(Device.TextureViews[view], desc));
        }
        return desc;
    }

    fs::path Previous;
    fs::path Folder;
    GraphicsDevice Device;
    NullGpuDevice* Gpu = nullptr;
    TextureCache Cache{Device};
};

void ExpectEntry(const TextureEntry& e, const char* name, int32_t view, int32_t count, int32_t mode)
{
    EXPECT_EQ(e.Name, name);
    // The placeholder's empty name is stored with hash 0, not with the hash of an empty string.
    EXPECT_EQ(e.NameHash, name[0] ? HashName(name) : 0u) << name;
    EXPECT_EQ(e.ViewIndex, view) << name;
    EXPECT_EQ(e.ReferenceCount, count) << name;
    EXPECT_EQ(e.LoadMode, mode) << name;
}

}  // namespace

TEST_F(TextureCacheTest, SceneLoadFillsThePlaceholderAndKeepsTheTableOrder)
{
    Cache.AddPlaceholder();
    ASSERT_EQ(Cache.Entries().size(), 1u);
    // View -1 and count 0 mark an entry that holds nothing, which the next new texture may fill.
    ExpectEntry(Cache.Entries()[0], "", -1, 0, 0);

    int32_t index = -1;
    ASSERT_TRUE(Cache.Load("notexture.dds", index, 0));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(Cache.Load("UI_Default_Cursor.png", index, 0));
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(Cache.Load("Crate.png", index, 0));
    EXPECT_EQ(index, 3);
    ASSERT_TRUE(Cache.Load("Sky_Cube.dds", index, 1));
    EXPECT_EQ(index, 4);
    // A repeated load returns the existing index and raises the count to 2, with no new entry or
    // view.
    ASSERT_TRUE(Cache.Load("Crate.png", index, 0));
    EXPECT_EQ(index, 3);

    const std::vector<TextureEntry>& table = Cache.Entries();
    ASSERT_EQ(table.size(), 5u);
    ExpectEntry(table[0], "notexture.dds", 0, 1, 0);
    ExpectEntry(table[1], "notexture.dds", 0, 1, 0);
    ExpectEntry(table[2], "UI_Default_Cursor.png", 1, 1, 0);
    ExpectEntry(table[3], "Crate.png", 2, 2, 0);
    ExpectEntry(table[4], "Sky_Cube.dds", 3, 1, 1);
    // Five entries but four views, because entries 0 and 1 point at the same one.
    EXPECT_EQ(Device.TextureViews.size(), 4u);
    EXPECT_TRUE(DescOf(4).Cube);
    EXPECT_EQ(DescOf(4).MipLevels, 8);   // 128 x 128, its own full chain
    EXPECT_EQ(DescOf(0).MipLevels, 7);   // notexture.dds: 64 x 64
    EXPECT_EQ(DescOf(3).MipLevels, 8);   // Crate.png: 128 x 128, chain made at load
    // Halving rounds down: 34, 17, 8, 4, 2, 1 makes six levels.
    EXPECT_EQ(DescOf(2).MipLevels, 6);   // the cursor: 34 x 34
    EXPECT_EQ(Cache.ViewIndex(5), -1);
    EXPECT_EQ(Cache.ViewIndex(-1), -1);
}

TEST_F(TextureCacheTest, SceneUnloadEmptiesTheTableAndTheNextLoadRepeatsTheOrder)
{
    // Through the front-end, as the engine's load and unload steps call it.
    auto gpu = std::make_unique<NullGpuDevice>();
    NullGpuDevice* frontGpu = gpu.get();
    Graphics::Device.UseGpuDevice(std::move(gpu));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Graphics::Device.Init(nullptr, 1280, 720));
    testing::internal::GetCapturedStdout();
    // The baseline after Init. Every unload below has to come back to exactly this number.
    const size_t idle = frontGpu->LiveObjects();

    int32_t index = -1;
    // The second scene swaps one texture but expects the same indices and views, which holds only
    // if the first unload left neither entries nor slots behind.
    for (int scene = 0; scene < 2; ++scene)
    {
        Graphics::LoadPrimitives();
        ASSERT_TRUE(Graphics::LoadTexture("notexture.dds", index, 0));
        ASSERT_TRUE(Graphics::LoadTexture("UI_Default_Cursor.png", index, 0));
        ASSERT_TRUE(Graphics::LoadTexture(scene == 0 ? "Crate.png" : "Bricks.dds", index, 0));
        EXPECT_EQ(index, 3);
        const std::vector<TextureEntry>& table = Graphics::Textures.Entries();
        ASSERT_EQ(table.size(), 4u);
        ExpectEntry(table[0], "notexture.dds", 0, 1, 0);
        ExpectEntry(table[1], "notexture.dds", 0, 1, 0);
        ExpectEntry(table[2], "UI_Default_Cursor.png", 1, 1, 0);
        ExpectEntry(table[3], scene == 0 ? "Crate.png" : "Bricks.dds", 2, 1, 0);
        // Three textures for four entries, as the shared default texture is created once.
        EXPECT_EQ(frontGpu->LiveObjects(), idle + 3);
        // Leaves an empty view slot, so the unload has to pass over it without releasing the same
        // handle twice. The error count at the end would show it.
        Graphics::Textures.Release(3);  // a manual release before the unload
        Graphics::ReleaseSceneResources();
        EXPECT_TRUE(Graphics::Textures.Entries().empty());
        EXPECT_TRUE(Graphics::Device.TextureViews.empty());
        EXPECT_EQ(frontGpu->LiveObjects(), idle);
    }
    EXPECT_FALSE(Graphics::LoadTexture("", index, 0));
    EXPECT_FALSE(Graphics::LoadTexture(nullptr, index, 0));
    // Still the value from the last scene: a refused name does not write the index.
    EXPECT_EQ(index, 3);
    // Read before Shutdown, since frontGpu points into what Graphics::Device owns.
    EXPECT_EQ(frontGpu->TakeErrorCount(), 0u);
    Graphics::Shutdown();
}

TEST_F(TextureCacheTest, SameNameAndModeShareAnEntryMatchedByHashAlone)
{
    LoadSceneDefaults();
    int32_t first = -1, second = -1, cube = -1;
    ASSERT_TRUE(Cache.Load("Sky_Cube.dds", first, 0));
    ASSERT_TRUE(Cache.Load("Sky_Cube.dds", second, 0));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(Cache.Entries()[3].ReferenceCount, 2);
    // The mode is part of the key, so the same file in another mode gets an entry and a view of
    // its own.
    ASSERT_TRUE(Cache.Load("Sky_Cube.dds", cube, 1));
    EXPECT_EQ(cube, 4);
    EXPECT_NE(Cache.ViewIndex(4), Cache.ViewIndex(3));
    EXPECT_EQ(Cache.Entries().size(), 5u);

    // Two names of one hash: the second never reaches the disk.
    static_assert(HashName("costarring") == HashName("liquid"));
    // No file called liquid exists, so its load can only succeed through the hash match.
    fs::copy_file("Assets/Textures/Crate.png", "Assets/Textures/costarring");
    int32_t a = -1, b = -1;
    ASSERT_TRUE(Cache.Load("costarring", a, 0));
    ASSERT_TRUE(Cache.Load("liquid", b, 0));
    EXPECT_EQ(a, b);
    EXPECT_EQ(Cache.Entries()[a].Name, "costarring");
    EXPECT_EQ(Cache.Entries()[a].ReferenceCount, 2);

    // The data path takes backslashes and a name of another case.
    int32_t c = -1;
    ASSERT_TRUE(Cache.Load("CRATE.PNG", c, 0));
    EXPECT_EQ(DescOf(c).Width, 128);
}

TEST_F(TextureCacheTest, MissingDefaultTextureLeavesThePlaceholderToTheCursor)
{
    fs::remove("Assets/Textures/notexture.dds");
    Cache.AddPlaceholder();
    // An unlikely start value, so that an index written by a failed load would show.
    int32_t index = 77;
    std::string printed;
    EXPECT_FALSE(LoadCapturing("notexture.dds", index, 0, printed));
    EXPECT_EQ(printed, "");  // a missing file is quiet
    EXPECT_EQ(index, 77);
    ASSERT_TRUE(Cache.Load("UI_Default_Cursor.png", index, 0));
    // The failed load left the placeholder free, so the cursor fills entry 0 and is appended as
    // entry 1, just as the default texture would have been.
    EXPECT_EQ(index, 1);
    ASSERT_EQ(Cache.Entries().size(), 2u);
    ExpectEntry(Cache.Entries()[0], "UI_Default_Cursor.png", 0, 1, 0);
    ExpectEntry(Cache.Entries()[1], "UI_Default_Cursor.png", 0, 1, 0);
}

TEST_F(TextureCacheTest, FilesThatCannotBeDecodedAreRefusedWithALineAndChangeNothing)
{
    LoadSceneDefaults();
    using namespace qwtest;
    DdsSpec tooManyMips;
    // A 4 x 4 image has at most three levels: 4, 2 and 1.
    tooManyMips.MipCount = 9;
    DdsSpec cube;
    cube.Caps2 = kCaps2Cube | kCaps2AllFaces;
    DdsSpec volume;
    volume.Caps2 = kCaps2Volume;
    Write("magic.dds", {'D', 'D', 'S', '!', 0, 0, 0, 0});
    // One byte less than the 64 that 4 x 4 texels of 4 bytes need.
    Write("short.dds", DdsBytes(DdsSpec{}, std::vector<uint8_t>(63)));
    Write("zero.dds", DdsBytes([] { DdsSpec s; s.Width = 0; return s; }(), {}));
    Write("mips.dds", DdsBytes(tooManyMips, std::vector<uint8_t>(4096)));
    // The header promises six faces of 64 bytes, 384 in all, but only five are there.
    Write("cube.dds", DdsBytes(cube, std::vector<uint8_t>(5 * 64)));
    Write("volume.dds", DdsBytes(volume, std::vector<uint8_t>(64)));
    Write("bc4s.dds", DdsBytes(DdsSpec::Blocks("BC4S", 4, 4), std::vector<uint8_t>(8)));
    // A valid PNG signature and a header chunk that announces 13 bytes but ends after three.
    Write("broken.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 1, 2, 3});
    // An empty file exists, so it is reported like a damaged one, unlike a missing file, which
    // prints nothing.
    Write("empty.png", {});

    const size_t live = Gpu->LiveObjects();
    for (const char* name : {"magic.dds", "short.dds", "zero.dds", "mips.dds", "cube.dds", "volume.dds", "bc4s.dds",
                             "broken.png", "empty.png"})
    {
        for (int32_t mode : {0, 1})
        {
            int32_t index = 55;
            std::string printed;
            EXPECT_FALSE(LoadCapturing(name, index, mode, printed)) << name;
            EXPECT_EQ(printed, std::string("Cannot load Assets\\Textures\\") + name + "\n");
            EXPECT_EQ(index, 55) << name;
        }
    }
    std::string printed;
    int32_t index = 55;
    EXPECT_FALSE(LoadCapturing("nothing-here.png", index, 0, printed));
    EXPECT_FALSE(LoadCapturing("Crate.png", index, 2, printed));  // no such mode
    EXPECT_EQ(printed, "");
    EXPECT_EQ(index, 55);
    EXPECT_EQ(Cache.Entries().size(), 3u);
    // The refused files left no GPU object behind.
    EXPECT_EQ(Gpu->LiveObjects(), live);

    // A device that cannot make the texture refuses it the same way.
    Gpu->FailCall("CreateTexture");
    EXPECT_FALSE(LoadCapturing("Crate.png", index, 0, printed));
    EXPECT_EQ(printed, "Cannot load Assets\\Textures\\Crate.png\n");
    EXPECT_EQ(index, 55);
}

TEST_F(TextureCacheTest, CubeModeTakesTheFileAsItIs)
{
    LoadSceneDefaults();
    int32_t flat = -1, sky = -1, skyFlat = -1;
    ASSERT_TRUE(Cache.Load("Crate.png", flat, 1));  // a 2-D image as a cube: a 2-D view
    EXPECT_FALSE(DescOf(flat).Cube);
    // The entry records the mode asked for, even though the view is not a cube. Later lookups
    // compare that mode.
    EXPECT_EQ(Cache.Entries()[flat].LoadMode, 1);
    ASSERT_TRUE(Cache.Load("Sky_Cube.dds", sky, 1));
    EXPECT_TRUE(DescOf(sky).Cube);
    ASSERT_TRUE(Cache.Load("Sky_Cube.dds", skyFlat, 0));  // a cube file stays a cube, as it is stored
    EXPECT_TRUE(DescOf(skyFlat).Cube);
}

TEST_F(TextureCacheTest, BlocksAreDecodedOnlyForDevicesThatCannotSampleThem)
{
    LoadSceneDefaults();
    int32_t index = -1;
    ASSERT_TRUE(Cache.Load("Bricks.dds", index, 0));
    EXPECT_EQ(DescOf(index).Format, TextureFormat::BC1);
    EXPECT_EQ(DescOf(index).MipLevels, 8);
    Cache.Release(index);

    Gpu->BlockFormats = false;
    // Mode 1 does not match the earlier load in mode 0, so the file is read again for the changed
    // device. All eight levels have to come through the decoding.
    ASSERT_TRUE(Cache.Load("Bricks.dds", index, 1));
    EXPECT_EQ(DescOf(index).Format, TextureFormat::RGBA8);
    EXPECT_EQ(DescOf(index).MipLevels, 8);
}

TEST_F(TextureCacheTest, ReleasingIsSafeTwiceAndFreesAViewOnlyWithItsLastEntry)
{
    LoadSceneDefaults();
    const size_t live = Gpu->LiveObjects();
    int32_t crate = -1, again = -1;
    ASSERT_TRUE(Cache.Load("Crate.png", crate, 0));
    ASSERT_TRUE(Cache.Load("Crate.png", again, 0));
    Cache.Release(crate);
    EXPECT_EQ(Cache.Entries()[crate].ReferenceCount, 1);
    // One reference is left, so the texture is still alive.
    EXPECT_EQ(Gpu->LiveObjects(), live + 1);
    Cache.Release(crate);
    Cache.Release(crate);  // already free
    Cache.Release(-1);
    Cache.Release(99);
    EXPECT_EQ(Cache.Entries()[crate].ReferenceCount, 0);
    EXPECT_EQ(Gpu->LiveObjects(), live);
    // The slot is emptied but not erased. Erasing it would shift the later slots and break the
    // view indices stored in other entries.
    EXPECT_FALSE(Device.TextureViews[2]);

    // Entries 0 and 1 share the default texture's view: it stays until both are given back.
    Cache.Release(1);
    EXPECT_TRUE(Device.TextureViews[0]);
    Cache.Release(0);
    EXPECT_FALSE(Device.TextureViews[0]);
    EXPECT_EQ(Gpu->LiveObjects(), live - 1);

    // The last free entry met is filled, the highest free view slot reused, and an entry appended.
    int32_t bricks = -1;
    ASSERT_TRUE(Cache.Load("Bricks.dds", bricks, 1));
    // Entries 0, 1 and 3 and view slots 0 and 2 are free here. The load fills entry 3, puts its
    // view in slot 2 and appends entry 4, whose index it returns. Each of the two entries counts
    // one reference, so the view goes only when both are released.
    EXPECT_EQ(bricks, 4);
    ExpectEntry(Cache.Entries()[3], "Bricks.dds", 2, 1, 0);  // the free entry keeps its mode
    ExpectEntry(Cache.Entries()[4], "Bricks.dds", 2, 1, 1);

    // The device gives up the views and the cache drops its entries, so an unload needs both
    // calls. Some slots are already empty by now, and TearDown checks that none was released
    // twice.
    Device.ReleaseSceneResources();  // the unload after the manual releases
    Cache.Clear();
    EXPECT_TRUE(Cache.Entries().empty());
}
