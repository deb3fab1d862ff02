#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/assets/DdsFile.h"
#include "tests/support/DdsFixtures.h"

using namespace platform;
using namespace qwtest;

namespace
{

using Texel = std::array<int, 4>;

Texel At(const DdsImage& image, size_t subresource, int x, int y)
{
    const DdsImage::Subresource& s = image.Subresources.at(subresource);
    const uint8_t* p = image.Data.data() + s.Offset + size_t(y) * s.RowPitch + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

DdsImage Read(const std::vector<uint8_t>& bytes)
{
    DdsImage image;
    EXPECT_EQ(ReadDds(bytes, image), DdsError::None);
    return image;
}

}  // namespace

TEST(DdsFile, UncompressedLayoutsComeOutAsRgba8ByTheirMasks)
{
    // 32-bit BGRA: 2x1, bytes b g r a.
    DdsSpec bgra;
    bgra.Width = 2, bgra.Height = 1;
    DdsImage a = Read(DdsBytes(bgra, {10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(a.Format, DdsFormat::RGBA8);
    EXPECT_EQ(At(a, 0, 0, 0), (Texel{30, 20, 10, 40}));
    EXPECT_EQ(At(a, 0, 1, 0), (Texel{70, 60, 50, 80}));

    // 32-bit RGBA through the DX10 header, 1x2: rows from the top.
    DdsImage b = Read(DdsBytes(DdsSpec::Dxgi(28, 1, 2), {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(At(b, 0, 0, 0), (Texel{1, 2, 3, 4}));
    EXPECT_EQ(At(b, 0, 0, 1), (Texel{5, 6, 7, 8}));

    // 24-bit BGR without alpha: opaque.
    DdsSpec bgr;
    bgr.Width = 2, bgr.Height = 1, bgr.Bits = 24, bgr.PixelFlags = kPfRgb;
    bgr.Masks[3] = 0xFF000000;  // ignored without the alpha flag
    DdsImage c = Read(DdsBytes(bgr, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(At(c, 0, 0, 0), (Texel{3, 2, 1, 255}));
    EXPECT_EQ(At(c, 0, 1, 0), (Texel{6, 5, 4, 255}));

    // 16-bit 565: full red, half green (32 of 63), no blue.
    DdsSpec r565;
    r565.Width = 1, r565.Height = 1, r565.Bits = 16, r565.PixelFlags = kPfRgb;
    r565.Masks[0] = 0xF800, r565.Masks[1] = 0x07E0, r565.Masks[2] = 0x001F, r565.Masks[3] = 0;
    const uint16_t pixel = 0xF800 | (32 << 5);
    DdsImage d = Read(DdsBytes(r565, {uint8_t(pixel), uint8_t(pixel >> 8)}));
    EXPECT_EQ(At(d, 0, 0, 0), (Texel{255, 130, 0, 255}));
}

TEST(DdsFile, BlockFormatsStayBlocksAndDecodeToTheirPalettes)
{
    // BC1, four-colour mode (c0 > c1): red, blue and the two thirds between them, indices
    // 0 1 2 3 along the first row and 0 elsewhere.
    const std::vector<uint8_t> block = Bc1Block(0xF800, 0x001F, 0b11100100);
    DdsImage bc1 = Read(DdsBytes(DdsSpec::Blocks("DXT1", 4, 4), block));
    EXPECT_EQ(bc1.Format, DdsFormat::BC1);
    EXPECT_EQ(bc1.Data, block);
    DdsImage rgba = DecodeDdsBlocks(bc1);
    EXPECT_EQ(rgba.Format, DdsFormat::RGBA8);
    EXPECT_EQ(At(rgba, 0, 0, 0), (Texel{255, 0, 0, 255}));
    EXPECT_EQ(At(rgba, 0, 1, 0), (Texel{0, 0, 255, 255}));
    EXPECT_EQ(At(rgba, 0, 2, 0), (Texel{170, 0, 85, 255}));
    EXPECT_EQ(At(rgba, 0, 3, 0), (Texel{85, 0, 170, 255}));
    EXPECT_EQ(At(rgba, 0, 3, 3), (Texel{255, 0, 0, 255}));

    // BC1, three-colour mode (c0 <= c1): index 2 the midpoint, index 3 transparent black.
    uint8_t texels[64];
    DecodeDdsBlock(DdsFormat::BC1, Bc1Block(0x001F, 0xF800, 0b11100100).data(), texels);
    EXPECT_EQ((Texel{texels[8], texels[9], texels[10], texels[11]}), (Texel{127, 0, 127, 255}));
    EXPECT_EQ((Texel{texels[12], texels[13], texels[14], texels[15]}), (Texel{0, 0, 0, 0}));

    // BC2: explicit 4-bit alpha (texel t's nibble), then a colour block that is always four-colour.
    std::vector<uint8_t> bc2Block = {0x0F, 0x00, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> colour = Bc1Block(0x001F, 0xF800, 0b11);  // c0 < c1, yet index 3 is opaque
    bc2Block.insert(bc2Block.end(), colour.begin(), colour.end());
    DdsImage bc2 = DecodeDdsBlocks(Read(DdsBytes(DdsSpec::Blocks("DXT3", 4, 4), bc2Block)));
    EXPECT_EQ(At(bc2, 0, 0, 0), (Texel{170, 0, 85, 255}));  // index 3 of blue..red, alpha 15
    EXPECT_EQ(At(bc2, 0, 1, 0), (Texel{0, 0, 255, 0}));     // alpha 0

    // BC3: a0 = 255 > a1 = 0 gives eight steps; texel 0 index 2 (6/7), texel 1 index 7 (1/7).
    std::vector<uint8_t> bc3Block = {255, 0, 0b00111010, 0, 0, 0, 0, 0};
    bc3Block.insert(bc3Block.end(), block.begin(), block.end());
    DdsImage bc3 = DecodeDdsBlocks(Read(DdsBytes(DdsSpec::Blocks("DXT5", 4, 4), bc3Block)));
    EXPECT_EQ(At(bc3, 0, 0, 0)[3], 219);
    EXPECT_EQ(At(bc3, 0, 1, 0)[3], 36);
    EXPECT_EQ(At(bc3, 0, 2, 0)[3], 255);  // index 0

    // A 2x2 BC1 image is one block, cut to the image.
    DdsImage small = DecodeDdsBlocks(Read(DdsBytes(DdsSpec::Blocks("DXT1", 2, 2), block)));
    ASSERT_EQ(small.Data.size(), 16u);
    EXPECT_EQ(At(small, 0, 1, 0), (Texel{0, 0, 255, 255}));
    EXPECT_EQ(At(small, 0, 1, 1), (Texel{255, 0, 0, 255}));
}

TEST(DdsFile, MipChainsAndCubeFacesComeInDeviceOrder)
{
    // 4x2 with three levels: 4x2, 2x1, 1x1, each texel holding its level number in red.
    DdsSpec mips;
    mips.Width = 4, mips.Height = 2, mips.MipCount = 3;
    std::vector<uint8_t> payload;
    for (int level = 0, count = 8; level < 3; ++level, count = std::max(1, count / 4))
        for (int i = 0; i < count; ++i)
            payload.insert(payload.end(), {0, 0, uint8_t(level), 255});
    DdsImage chain = Read(DdsBytes(mips, payload));
    ASSERT_EQ(chain.MipLevels, 3);
    ASSERT_EQ(chain.Subresources.size(), 3u);
    EXPECT_EQ(chain.Subresources[1].Width, 2);
    EXPECT_EQ(chain.Subresources[1].Height, 1);
    EXPECT_EQ(chain.Subresources[2].Width, 1);
    EXPECT_EQ(At(chain, 1, 1, 0)[0], 1);
    EXPECT_EQ(At(chain, 2, 0, 0)[0], 2);

    // A 2x2 cube with two levels: face f, level l holds (f * 40, l * 100, 0).
    DdsSpec cube;
    cube.Width = cube.Height = 2, cube.MipCount = 2, cube.Caps2 = kCaps2Cube | kCaps2AllFaces;
    payload.clear();
    for (int face = 0; face < 6; ++face)
        for (int level = 0; level < 2; ++level)
            for (int i = 0; i < (level ? 1 : 4); ++i)
                payload.insert(payload.end(), {0, uint8_t(level * 100), uint8_t(face * 40), 255});
    DdsImage faces = Read(DdsBytes(cube, payload));
    EXPECT_TRUE(faces.Cube);
    ASSERT_EQ(faces.Subresources.size(), 12u);
    EXPECT_EQ(At(faces, 0, 1, 1), (Texel{0, 0, 0, 255}));
    EXPECT_EQ(At(faces, 7, 0, 0), (Texel{120, 100, 0, 255}));  // face 3 (-y), level 1
    EXPECT_EQ(At(faces, 10, 1, 0), (Texel{200, 0, 0, 255}));   // face 5 (-z), level 0

    // The same cube as BC1 through the DX10 header: six faces of one block each.
    DdsSpec dx10 = DdsSpec::Dxgi(71, 4, 4);
    dx10.MiscFlag = 4;
    payload.clear();
    for (int face = 0; face < 6; ++face)
    {
        const std::vector<uint8_t> b = Bc1Block(uint16_t(0x0800 * face), 0, 0);
        payload.insert(payload.end(), b.begin(), b.end());
    }
    DdsImage bcCube = DecodeDdsBlocks(Read(DdsBytes(dx10, payload)));
    ASSERT_TRUE(bcCube.Cube);
    ASSERT_EQ(bcCube.Subresources.size(), 6u);
    EXPECT_EQ(At(bcCube, 4, 2, 2)[0], (4 << 3) | (4 >> 2));
}

TEST(DdsFile, BadFilesAreRefusedWithTheirReason)
{
    const std::vector<uint8_t> pixels4x4(64, 7);
    struct Case
    {
        const char* What;
        std::vector<uint8_t> Bytes;
        DdsError Expected;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, const DdsSpec& spec, std::vector<uint8_t> payload, DdsError expected) {
        cases.push_back({what, DdsBytes(spec, payload), expected});
    };
    DdsSpec s;
    {
        std::vector<uint8_t> bytes = DdsBytes(s, pixels4x4);
        bytes[3] = 'X';
        cases.push_back({"wrong magic", bytes, DdsError::BadMagic});
        cases.push_back({"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, DdsError::BadMagic});
        cases.push_back({"empty", {}, DdsError::BadMagic});
        cases.push_back({"header cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60), DdsError::BadMagic});
    }
    cases.back().Bytes[3] = ' ';
    cases.back().Expected = DdsError::Truncated;
    s = {}, s.HeaderSize = 120, add("header size", s, pixels4x4, DdsError::BadMagic);
    s = {}, s.PixelFormatSize = 24, add("pixel-format size", s, pixels4x4, DdsError::BadMagic);
    s = {}, s.Width = 0, add("zero width", s, {}, DdsError::BadSize);
    s = {}, s.Height = 0, add("zero height", s, {}, DdsError::BadSize);
    s = {}, s.Width = 16385, s.Height = 1, add("too wide", s, {}, DdsError::BadSize);
    s = {}, s.Width = 0xFFFFFFFF, add("huge width", s, {}, DdsError::BadSize);
    s = {}, s.Width = 4, s.Height = 2, s.Caps2 = kCaps2Cube | kCaps2AllFaces,
    add("cube faces not square", s, std::vector<uint8_t>(6 * 32), DdsError::BadSize);
    s = {}, s.MipCount = 4, add("mips beyond the size", s, std::vector<uint8_t>(4096), DdsError::BadMipCount);
    s = {}, s.MipCount = 0xFFFFFFFF, add("absurd mip count", s, std::vector<uint8_t>(4096), DdsError::BadMipCount);
    s = {}, add("one byte short", s, std::vector<uint8_t>(63), DdsError::Truncated);
    s = {}, s.MipCount = 3, add("mip chain cut", s, std::vector<uint8_t>(64 + 16), DdsError::Truncated);
    s = {}, s.Caps2 = kCaps2Cube | kCaps2AllFaces, add("cube cut", s, std::vector<uint8_t>(5 * 64), DdsError::Truncated);
    s = DdsSpec::Blocks("DXT5", 8, 8), add("blocks cut", s, std::vector<uint8_t>(63), DdsError::Truncated);
    s = {}, s.Width = 16384, s.Height = 16384, add("a huge promise", s, pixels4x4, DdsError::Truncated);
    s = DdsSpec::Blocks("ETC2", 4, 4), add("unknown FourCC", s, std::vector<uint8_t>(16), DdsError::Unsupported);
    s = {}, s.Caps2 = kCaps2Volume, add("volume", s, pixels4x4, DdsError::Unsupported);
    s = {}, s.Caps2 = kCaps2Cube | 0x0C00, add("partial cube", s, std::vector<uint8_t>(128), DdsError::Unsupported);
    s = {}, s.Bits = 32, s.PixelFlags = kPfLuminance, add("32-bit luminance", s, std::vector<uint8_t>(64), DdsError::Unsupported);
    s = {}, s.Bits = 12, add("12-bit pixels", s, pixels4x4, DdsError::Unsupported);
    s = {}, s.Bits = 16, s.PixelFlags = kPfLuminance | kPfAlpha, s.Masks[0] = 0xFF000000, s.Masks[3] = 0xFF00,
    add("luminance mask beyond a 16-bit pixel", s, std::vector<uint8_t>(32), DdsError::Unsupported);
    s = {}, s.Bits = 8, s.PixelFlags = kPfLuminance | kPfAlpha, s.Masks[0] = 0x0F, s.Masks[3] = 0xFF00,
    add("alpha mask beyond an 8-bit pixel", s, std::vector<uint8_t>(16), DdsError::Unsupported);
    s = {}, s.Masks[0] = s.Masks[1] = s.Masks[2] = 0, s.PixelFlags = kPfRgb,
    add("no colour masks", s, pixels4x4, DdsError::Unsupported);
    s = {}, s.Masks[1] = 0x00FFFF00, add("overlapping masks", s, pixels4x4, DdsError::Unsupported);
    s = {}, s.Bits = 16, s.Masks[0] = 0xFF0000, add("mask beyond the pixel", s, pixels4x4, DdsError::Unsupported);
    s = DdsSpec::Dxgi(2, 4, 4), add("DX10 float format", s, std::vector<uint8_t>(256), DdsError::Unsupported);
    s = DdsSpec::Dxgi(28, 4, 4), s.ArraySize = 2, add("DX10 array", s, std::vector<uint8_t>(128), DdsError::Unsupported);
    s = DdsSpec::Dxgi(28, 4, 4), s.Dimension = 4, add("DX10 volume", s, pixels4x4, DdsError::Unsupported);
    {
        std::vector<uint8_t> bytes = DdsBytes(DdsSpec::Dxgi(28, 4, 4), {});
        bytes.resize(136);
        cases.push_back({"DX10 header cut", bytes, DdsError::Truncated});
    }

    for (const Case& c : cases)
    {
        DdsImage image;
        image.Width = 99;
        EXPECT_EQ(ReadDds(c.Bytes, image), c.Expected) << c.What;
        EXPECT_EQ(image.Width, 0) << c.What;
        EXPECT_TRUE(image.Data.empty()) << c.What;
    }
    DdsImage image;
    EXPECT_EQ(LoadDdsFile("no/such/file.dds", image), DdsError::Unreadable);
}

TEST(DdsFile, WrittenFilesReadBackAndEncodedBlocksStayCloseToTheirTexels)
{
    DdsImage cube;
    cube.Width = cube.Height = 8;
    cube.Cube = true;
    cube.MipLevels = FullMipCount(8, 8);
    ASSERT_EQ(cube.MipLevels, 4);
    LayoutDdsImage(cube);
    for (size_t i = 0; i < cube.Data.size(); ++i)
        cube.Data[i] = uint8_t(i * 7);
    for (size_t face = 0; face < 6; ++face)
        cube.Data[cube.Subresources[face * 4].Offset] = uint8_t(face);
    GenerateDdsMips(cube);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteDds(cube, bytes));
    DdsImage again = Read(bytes);
    EXPECT_TRUE(again.Cube);
    EXPECT_EQ(again.MipLevels, 4);
    EXPECT_EQ(again.Data, cube.Data);

    // A gradient along a line of colours (red rising, green falling) with an alpha ramp survives
    // the block formats within a few steps.
    DdsImage ramp;
    ramp.Width = ramp.Height = 8;
    ramp.MipLevels = 1;
    LayoutDdsImage(ramp);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint8_t* p = ramp.Data.data() + (y * 8 + x) * 4;
            p[0] = uint8_t((x + y) * 15), p[1] = uint8_t(220 - (x + y) * 15), p[2] = 100, p[3] = uint8_t(255 - y * 30);
        }
    for (DdsFormat format : {DdsFormat::BC1, DdsFormat::BC2, DdsFormat::BC3})
    {
        DdsImage decoded = DecodeDdsBlocks(Read([&] {
            std::vector<uint8_t> out;
            EXPECT_TRUE(WriteDds(EncodeDdsBlocks(ramp, format), out));
            return out;
        }()));
        ASSERT_EQ(decoded.Data.size(), ramp.Data.size());
        for (size_t t = 0; t < ramp.Data.size(); t += 4)
        {
            const uint8_t* want = ramp.Data.data() + t;
            const uint8_t* got = decoded.Data.data() + t;
            // BC1 keeps one bit of alpha: texels under half alpha become transparent black.
            if (format == DdsFormat::BC1 && want[3] < 128)
            {
                EXPECT_EQ((Texel{got[0], got[1], got[2], got[3]}), (Texel{0, 0, 0, 0})) << "texel " << t / 4;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 24) << "format " << int(format) << " texel " << t / 4;
            EXPECT_NEAR(got[3], format == DdsFormat::BC1 ? 255 : want[3], 18) << "format " << int(format);
        }
    }
}

namespace
{

// A BC4 block: two end values and sixteen 3-bit indices, texel 0 in the lowest bits.
std::vector<uint8_t> Bc4Block(uint8_t r0, uint8_t r1, uint64_t indices)
{
    std::vector<uint8_t> block{r0, r1};
    for (int i = 0; i < 6; ++i)
        block.push_back(uint8_t(indices >> (8 * i)));
    return block;
}

// Texels 0, 1 and 2 take indices 0, 1 and 2 (the ends, then the first step); the rest index 7.
constexpr uint64_t kFirstThree = 0 | 1 << 3 | 2 << 6 | 0xFFFFFFFFFFFull << 9;

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Luminance, luminance with alpha and alpha-only pixels, by their legacy flags and by the DX10
// format: grey with its alpha, or black with its alpha.
TEST(DdsFile, LuminanceAndAlphaPixelsComeOutAsGreyAndAlpha)
{
    DdsSpec l8;
    l8.Width = 2, l8.Height = 1, l8.Bits = 8, l8.PixelFlags = kPfLuminance;
    l8.Masks[0] = 0xFF, l8.Masks[1] = l8.Masks[2] = l8.Masks[3] = 0;
    DdsSpec a8l8 = l8;
    a8l8.Bits = 16, a8l8.PixelFlags = kPfLuminance | kPfAlpha, a8l8.Masks[3] = 0xFF00;
    DdsSpec a8 = l8;
    a8.PixelFlags = 0x2, a8.Masks[0] = 0, a8.Masks[3] = 0xFF;
    // As another tool writes L8: the luminance mask of a wider format, beyond the one byte.
    DdsSpec l8WideMask = l8;
    l8WideMask.Masks[0] = 0xFF000000;
    const struct
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        Texel First, Second;
    } cases[] = {
        {"L8", DdsBytes(l8, {0x40, 0xC0}), {0x40, 0x40, 0x40, 255}, {0xC0, 0xC0, 0xC0, 255}},
        {"L8 with a wide mask", DdsBytes(l8WideMask, {0x40, 0xC0}), {0x40, 0x40, 0x40, 255}, {0xC0, 0xC0, 0xC0, 255}},
        {"A8L8", DdsBytes(a8l8, {0x40, 0x80, 0xFF, 0x00}), {0x40, 0x40, 0x40, 0x80}, {255, 255, 255, 0}},
        {"A8", DdsBytes(a8, {0x80, 0x10}), {0, 0, 0, 0x80}, {0, 0, 0, 0x10}},
        {"A8_UNORM", DdsBytes(DdsSpec::Dxgi(65, 2, 1), {0x80, 0x10}), {0, 0, 0, 0x80}, {0, 0, 0, 0x10}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        DdsImage image = Read(c.Bytes);
        ASSERT_EQ(image.Format, DdsFormat::RGBA8);
        EXPECT_EQ(At(image, 0, 0, 0), c.First);
        EXPECT_EQ(At(image, 0, 1, 0), c.Second);
    }
}

// BC4 and BC5 by their FourCCs and DX10 formats stay blocks and decode to their channels; BC6H
// and BC7 are taken as blocks for the device; signed BC4 and BC5 are refused.
TEST(DdsFile, DirectX11BlockFormatsAreReadByFourCCAndByFormat)
{
    const std::vector<uint8_t> red = Bc4Block(200, 100, kFirstThree);
    const std::vector<uint8_t> green = Bc4Block(10, 80, kFirstThree);
    const struct
    {
        const char* Name;
        DdsSpec Spec;
        DdsFormat Format;
        std::vector<uint8_t> Payload;
    } cases[] = {
        {"ATI1", DdsSpec::Blocks("ATI1", 4, 4), DdsFormat::BC4, red},
        {"BC4U", DdsSpec::Blocks("BC4U", 4, 4), DdsFormat::BC4, red},
        {"BC4_UNORM", DdsSpec::Dxgi(80, 4, 4), DdsFormat::BC4, red},
        {"ATI2", DdsSpec::Blocks("ATI2", 4, 4), DdsFormat::BC5, Join(red, green)},
        {"BC5U", DdsSpec::Blocks("BC5U", 4, 4), DdsFormat::BC5, Join(red, green)},
        {"BC5_UNORM", DdsSpec::Dxgi(83, 4, 4), DdsFormat::BC5, Join(red, green)},
        {"BC6H_UF16", DdsSpec::Dxgi(95, 4, 4), DdsFormat::BC6H, std::vector<uint8_t>(16, 0x33)},
        {"BC6H_SF16", DdsSpec::Dxgi(96, 4, 4), DdsFormat::BC6HSigned, std::vector<uint8_t>(16, 0x33)},
        {"BC7_UNORM", DdsSpec::Dxgi(98, 4, 4), DdsFormat::BC7, std::vector<uint8_t>(16, 0x44)},
        {"BC7_UNORM_SRGB", DdsSpec::Dxgi(99, 8, 4), DdsFormat::BC7, std::vector<uint8_t>(32, 0x44)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        DdsImage image = Read(DdsBytes(c.Spec, c.Payload));
        ASSERT_EQ(image.Format, c.Format);
        ASSERT_EQ(image.Subresources.size(), 1u);
        EXPECT_EQ(image.Data, c.Payload);
        EXPECT_EQ(DdsCanDecode(c.Format), c.Format == DdsFormat::BC4 || c.Format == DdsFormat::BC5);
        if (!DdsCanDecode(c.Format))
            continue;
        const DdsImage decoded = DecodeDdsBlocks(image);
        ASSERT_EQ(decoded.Format, DdsFormat::RGBA8);
        const bool two = c.Format == DdsFormat::BC5;
        // Ends, the first of six steps, and the last index (7: the sixth step toward the end).
        EXPECT_EQ(At(decoded, 0, 0, 0), (Texel{200, two ? 10 : 0, 0, 255}));
        EXPECT_EQ(At(decoded, 0, 1, 0), (Texel{100, two ? 80 : 0, 0, 255}));
        EXPECT_EQ(At(decoded, 0, 2, 0), (Texel{(6 * 200 + 100 + 3) / 7, two ? (4 * 10 + 80 + 2) / 5 : 0, 0, 255}));
        // Green's ends rise, so its index 2 and 7 use the five-step table: 7 is full.
        EXPECT_EQ(At(decoded, 0, 3, 3), (Texel{(200 + 6 * 100 + 3) / 7, two ? 255 : 0, 0, 255}));
    }
    // Signed channel formats are refused, with their reason.
    for (const std::vector<uint8_t>& bytes : {DdsBytes(DdsSpec::Blocks("BC4S", 4, 4), red),
                                              DdsBytes(DdsSpec::Blocks("BC5S", 4, 4), Join(red, green)),
                                              DdsBytes(DdsSpec::Dxgi(81, 4, 4), red),
                                              DdsBytes(DdsSpec::Dxgi(84, 4, 4), Join(red, green))})
    {
        DdsImage image;
        EXPECT_EQ(ReadDds(bytes, image), DdsError::Unsupported);
        EXPECT_TRUE(image.Data.empty());
    }
    EXPECT_NE(std::string(DdsErrorText(DdsError::Unsupported)), "");
    // The writer refuses what it cannot describe.
    DdsImage bc7 = Read(DdsBytes(DdsSpec::Dxgi(98, 4, 4), std::vector<uint8_t>(16, 0)));
    std::vector<uint8_t> written;
    EXPECT_FALSE(WriteDds(bc7, written));
}
