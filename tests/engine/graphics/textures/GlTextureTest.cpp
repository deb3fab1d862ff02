// Textures of the run folder loaded through the texture table onto the OpenGL device and read
// back level by level. Needs a display (the test run uses Xvfb) and skips without one. The
// level-0 read-backs are saved as PNGs in test_output/ of the run folder for a look by eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/textures/TextureCache.h"
#include "engine/platform/assets/DdsFile.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/window/WindowHost.h"

using namespace platform;

namespace
{

class GlTextureTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY"))
            return;
        Host = CreateSdlWindowHost("GameWindow").release();
        if (!Host || !Host->CreateMainWindow("GameWindow", "GL texture test", 64, 64))
            return;
        Device = new GraphicsDevice;
        testing::internal::CaptureStdout();
        Ready = Device->Init(Host->NativeHandle(), 64, 64);
        testing::internal::GetCapturedStdout();
        std::filesystem::create_directories("test_output");
    }

    static void TearDownTestSuite()
    {
        if (Device)
            Device->Release();
        delete Device;
        Device = nullptr;
        if (Host)
            Host->DestroyMainWindow();
        delete Host;
        Host = nullptr;
    }

    void SetUp() override
    {
        if (!Host || !Host->HasWindow())
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Ready) << "no OpenGL 4.5 core device on this display";
        Cache = std::make_unique<TextureCache>(*Device);
        Cache->AddPlaceholder();
    }

    void TearDown() override
    {
        if (!Ready)
            return;
        EXPECT_EQ(Device->Gpu()->TakeErrorCount(), 0u);
        Device->ReleaseSceneResources();
    }

    GpuTexture Load(const char* name, int32_t mode = 0)
    {
        int32_t index = -1;
        EXPECT_TRUE(Cache->Load(name, index, mode)) << name;
        const int32_t view = Cache->ViewIndex(index);
        return view >= 0 ? Device->TextureViews[view] : GpuTexture{};
    }

    TextureDesc Desc(GpuTexture texture)
    {
        TextureDesc desc;
        EXPECT_TRUE(Device->Gpu()->GetTextureDesc(texture, desc));
        return desc;
    }

    std::vector<uint8_t> Level(GpuTexture texture, int face, int level)
    {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(Device->Gpu()->ReadBackTexture(texture, face, level, rgba)) << "face " << face << " level " << level;
        return rgba;
    }

    static void Save(const std::string& name, const std::vector<uint8_t>& rgba, int w, int h)
    {
        WritePngFile("test_output/" + name + ".png", Image{w, h, rgba});
    }

    // Every subresource of the device texture matches the file's own pixels (decoded in software).
    void ExpectSameAsFile(GpuTexture texture, const char* name, int tolerance)
    {
        DdsImage file;
        ASSERT_EQ(LoadDdsFile(std::string("Assets\\Textures\\") + name, file), DdsError::None);
        file = DecodeDdsBlocks(file);
        const TextureDesc desc = Desc(texture);
        ASSERT_EQ(desc.MipLevels, file.MipLevels);
        ASSERT_EQ(desc.Cube, file.Cube);
        for (size_t i = 0; i < file.Subresources.size(); ++i)
        {
            const DdsImage::Subresource& s = file.Subresources[i];
            const int face = int(i) / file.MipLevels, level = int(i) % file.MipLevels;
            std::vector<uint8_t> rgba = Level(texture, face, level);
            ASSERT_EQ(rgba.size(), s.Size) << name << " face " << face << " level " << level;
            int worst = 0;
            for (size_t b = 0; b < s.Size; ++b)
                worst = std::max(worst, std::abs(int(rgba[b]) - int(file.Data[s.Offset + b])));
            EXPECT_LE(worst, tolerance) << name << " face " << face << " level " << level;
            if (level == 0)
                Save(std::string(name) + "_face" + std::to_string(face), rgba, s.Width, s.Height);
        }
    }

    static WindowHost* Host;
    static GraphicsDevice* Device;
    static bool Ready;
    std::unique_ptr<TextureCache> Cache;
};

WindowHost* GlTextureTest::Host = nullptr;
GraphicsDevice* GlTextureTest::Device = nullptr;
bool GlTextureTest::Ready = false;

}  // namespace

TEST_F(GlTextureTest, UncompressedDdsFilesUploadEveryLevelAndFace)
{
    GpuTexture checker = Load("notexture.dds");
    ASSERT_TRUE(checker);
    EXPECT_EQ(Desc(checker).Format, TextureFormat::RGBA8);
    ExpectSameAsFile(checker, "notexture.dds", 0);
    std::vector<uint8_t> top = Level(checker, 0, 0);
    EXPECT_EQ((std::vector<uint8_t>(top.begin(), top.begin() + 4)), (std::vector<uint8_t>{255, 0, 255, 255}));

    GpuTexture sky = Load("Sky_Cube.dds", 1);
    ASSERT_TRUE(sky);
    EXPECT_TRUE(Desc(sky).Cube);
    ExpectSameAsFile(sky, "Sky_Cube.dds", 0);
    // +x is red, -z yellow: the faces arrive in their order.
    std::vector<uint8_t> east = Level(sky, 0, 0), south = Level(sky, 5, 0);
    EXPECT_GT(east[0], 200);
    EXPECT_LT(east[2], 60);
    EXPECT_GT(south[0], 200);
    EXPECT_GT(south[1], 180);
}

TEST_F(GlTextureTest, BlockDdsFilesUploadAsBlocksWhereSupportedAndReadBackAsDecoded)
{
    GpuDevice& gpu = *Device->Gpu();
    std::printf("S3TC block textures on this device: %s\n", gpu.SupportsFormat(TextureFormat::BC1) ? "yes" : "no");
    for (const char* name : {"Bricks.dds", "Glass.dds"})
    {
        GpuTexture texture = Load(name);
        ASSERT_TRUE(texture) << name;
        const bool blocks = gpu.SupportsFormat(TextureFormat::BC1);
        EXPECT_EQ(IsBlockFormat(Desc(texture).Format), blocks) << name;
        // The driver's decoder and ours may round the in-between colours apart by a step.
        ExpectSameAsFile(texture, name, 2);
    }
}

TEST_F(GlTextureTest, ImagesGetAFullMipChainOfMeans)
{
    GpuTexture quadrants = Load("Quadrants.png");
    ASSERT_TRUE(quadrants);
    const TextureDesc desc = Desc(quadrants);
    EXPECT_EQ(desc.Width, 64);
    EXPECT_EQ(desc.MipLevels, 7);
    std::vector<uint8_t> top = Level(quadrants, 0, 0);
    Save("Quadrants_level0", top, 64, 64);
    auto texel = [&](int x, int y) {
        const uint8_t* p = &top[(size_t(y) * 64 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(texel(0, 0), (std::vector<int>{255, 0, 0, 255}));     // row 0 is the image's top
    EXPECT_EQ(texel(63, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(texel(0, 63), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(texel(63, 63), (std::vector<int>{255, 255, 255, 255}));
    std::vector<uint8_t> two = Level(quadrants, 0, 5);  // 2x2: one quadrant each
    EXPECT_EQ((std::vector<uint8_t>(two.begin(), two.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));
    std::vector<uint8_t> one = Level(quadrants, 0, 6);
    ASSERT_EQ(one.size(), 4u);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(one[c], 128, 1);
    std::vector<uint8_t> beyond;
    EXPECT_FALSE(Device->Gpu()->ReadBackTexture(quadrants, 0, 7, beyond));

    GpuTexture cursor = Load("UI_Default_Cursor.png");
    ASSERT_TRUE(cursor);
    std::vector<uint8_t> arrow = Level(cursor, 0, 0);
    Save("UI_Default_Cursor_level0", arrow, 34, 34);
    EXPECT_EQ(arrow[3], 255);                    // the tip at the top left
    EXPECT_EQ(arrow[(33 * 34 + 33) * 4 + 3], 0);  // clear at the far corner
}

namespace
{

// Sets count bits of value at bit position at of a little-endian block.
void PutBits(std::vector<uint8_t>& block, int at, int count, uint32_t value)
{
    for (int i = 0; i < count; ++i)
        if (value >> i & 1)
            block[size_t((at + i) / 8)] |= uint8_t(1 << ((at + i) % 8));
}

}  // namespace

// Hand-built blocks of the Direct3D 11 formats, uploaded as blocks where the device has them,
// read back through the driver's decoder: BC4 and BC5 as ours decodes them, and a BC7 mode 6
// block whose every texel takes its first end colour.
TEST_F(GlTextureTest, DirectX11BlocksUploadAsBlocksAndReadBackTheirKnownTexels)
{
    GpuDevice& gpu = *Device->Gpu();
    // BC4 and BC5: ends 200 and 100 (and 10, 80), every texel index 1 but texel 0.
    const std::vector<uint8_t> red{200, 100, 0b11001000, 0b10010010, 0b00100100, 0b01001001, 0b10010010, 0b00100100};
    std::vector<uint8_t> redGreen = red;
    redGreen.insert(redGreen.end(), {10, 80, 0b11001000, 0b10010010, 0b00100100, 0b01001001, 0b10010010, 0b00100100});
    // BC7 mode 6: R0 127, G0 0, B0 64, A0 127, both p bits 1, indices 0 -> (255, 1, 129, 255).
    std::vector<uint8_t> bc7(16, 0);
    PutBits(bc7, 0, 7, 1u << 6);
    PutBits(bc7, 7, 7, 127);
    PutBits(bc7, 35, 7, 64);
    PutBits(bc7, 49, 7, 127);
    PutBits(bc7, 63, 1, 1);
    PutBits(bc7, 64, 1, 1);
    const struct
    {
        const char* Name;
        TextureFormat Format;
        DdsFormat File;
        const std::vector<uint8_t>& Block;
    } cases[] = {{"BC4", TextureFormat::BC4, DdsFormat::BC4, red},
                 {"BC5", TextureFormat::BC5, DdsFormat::BC5, redGreen},
                 {"BC7", TextureFormat::BC7, DdsFormat::BC7, bc7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        if (!gpu.SupportsFormat(c.Format))
        {
            std::printf("%s block textures on this device: no\n", c.Name);
            continue;
        }
        const std::vector<TextureData> data{{c.Block.data(), int(c.Block.size())}};
        GpuTexture texture = gpu.CreateTexture({4, 4, 1, false, c.Format}, data);
        ASSERT_TRUE(texture);
        EXPECT_EQ(Desc(texture).Format, c.Format);
        std::vector<uint8_t> rgba = Level(texture, 0, 0);
        ASSERT_EQ(rgba.size(), 64u);
        std::vector<uint8_t> expected(64);
        if (DdsCanDecode(c.File))
            DecodeDdsBlock(c.File, c.Block.data(), expected.data());
        else
            for (size_t t = 0; t < 16; ++t)
                std::copy_n(std::array<uint8_t, 4>{255, 1, 129, 255}.begin(), 4, expected.begin() + 4 * t);
        int worst = 0;
        for (size_t b = 0; b < 64; ++b)
            worst = std::max(worst, std::abs(int(rgba[b]) - int(expected[b])));
        EXPECT_LE(worst, 1) << int(rgba[0]) << " " << int(rgba[1]) << " " << int(rgba[2]) << " " << int(rgba[3]);
        gpu.ReleaseTexture(texture);
    }
}
