/*
 * Reads DDS textures into one memory layout, converts them between RGBA8 and compressed blocks,
 * builds mip levels and writes the result back. Reading turns the header into a Description,
 * compares the size it promises with the bytes present, and then allocates; uncompressed pixels
 * become RGBA8 while blocks are copied unchanged. LayoutDdsImage decides where each face and level
 * sits, in the order the file uses, and the readers, converters and writer rely on it. Encoding
 * and decoding go block by block through 64 bytes of RGBA that hold 4 x 4 texels row by row.
 */
#include "engine/platform/assets/DdsFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/platform/system/FileSystem.h"

namespace platform
{

namespace
{

constexpr size_t HeaderBytes = 4 + 124;
constexpr size_t Dx10HeaderBytes = 20;

constexpr uint32_t PixelAlpha = 0x1;  // DDPF_ALPHAPIXELS
constexpr uint32_t PixelAlphaOnly = 0x2;  // DDPF_ALPHA
constexpr uint32_t PixelFourCC = 0x4;
constexpr uint32_t PixelLuminance = 0x20000;
constexpr uint32_t PixelRgb = 0x40;
constexpr uint32_t Caps2Cube = 0x200;
constexpr uint32_t Caps2AllFaces = 0xFC00;
constexpr uint32_t Caps2Volume = 0x200000;
constexpr uint32_t Dx10MiscCube = 0x4;
constexpr uint32_t Dx10Texture2D = 3;

// Puts the first character in the low byte, so the result equals what ReadU32 takes from the file:
// DXT1 is 0x31545844.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Uncompressed pixels: where each channel sits in a pixel of BytesPerPixel bytes.
struct MaskLayout
{
    int BytesPerPixel = 0;
    uint32_t Masks[4] = {};  // r, g, b, a; a 0 mask reads as 255 (or 0 for colour)
    bool Luminance = false;  // the r mask is the luminance, copied to g and b
};

// One channel: bits under the mask, scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask, uint8_t absent)
{
    if (mask == 0)
        return absent;
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    const uint32_t value = (pixel & mask) >> shift;
    // Rounds to the nearest value: 16 in a 5-bit channel gives (16 * 255 + 15) / 31 = 132. The
    // product is 64-bit because a wide channel would overflow 32 bits.
    return uint8_t((uint64_t(value) * 255 + max / 2) / max);
}

// Accepts masks that fit in the pixel, do not overlap and are one unbroken run each, with at least
// one not zero. Channel relies on the run, as it takes the shifted mask for the largest value.
// 0xF0F0 shifts to 0xF0F, which has 8 bits set but is 12 wide, and is refused.
bool MasksValid(const MaskLayout& layout)
{
    const uint64_t limit = layout.BytesPerPixel == 4 ? 0xFFFFFFFFull : (1ull << (8 * layout.BytesPerPixel)) - 1;
    uint32_t seen = 0;
    for (int c = 0; c < 4; ++c)
    {
        const uint32_t m = layout.Masks[c];
        if (m > limit || (m & seen))
            return false;
        // A channel is one run of bits.
        if (m && std::popcount(m >> std::countr_zero(m)) != int(std::bit_width(m >> std::countr_zero(m))))
            return false;
        seen |= m;
    }
    // Alpha-only pixels (A8) have no colour mask.
    return layout.Masks[0] | layout.Masks[1] | layout.Masks[2] | layout.Masks[3];
}

// What the header says about the file, gathered before an image is built. Source has meaning when
// Format is RGBA8; block formats are copied as they are.
struct Description
{
    int Width = 0;
    int Height = 0;
    int MipLevels = 1;
    int Faces = 1;
    bool Cube = false;
    DdsFormat Format = DdsFormat::RGBA8;
    MaskLayout Source;  // for uncompressed files
};

// Where two codes share a line, they are the plain and sRGB variants of one layout. Both give the
// same DdsFormat, so the distinction is not kept.
DdsError ReadDx10Format(uint32_t dxgi, Description& d)
{
    auto masks = [&](uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        d.Source.BytesPerPixel = 4;
        d.Source.Masks[0] = r, d.Source.Masks[1] = g, d.Source.Masks[2] = b, d.Source.Masks[3] = a;
        d.Format = DdsFormat::RGBA8;
    };
    switch (dxgi)
    {
    case 28: case 29: masks(0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000); break;  // R8G8B8A8
    case 87: case 91: masks(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000); break;  // B8G8R8A8
    case 88: case 93: masks(0x00FF0000, 0x0000FF00, 0x000000FF, 0); break;           // B8G8R8X8
    case 71: case 72: d.Format = DdsFormat::BC1; break;
    case 74: case 75: d.Format = DdsFormat::BC2; break;
    case 77: case 78: d.Format = DdsFormat::BC3; break;
    case 80: d.Format = DdsFormat::BC4; break;
    case 83: d.Format = DdsFormat::BC5; break;
    case 95: d.Format = DdsFormat::BC6H; break;
    case 96: d.Format = DdsFormat::BC6HSigned; break;
    case 98: case 99: d.Format = DdsFormat::BC7; break;
    case 65:  // A8_UNORM
        d.Source.BytesPerPixel = 1;
        d.Source.Masks[3] = 0xFF;
        d.Format = DdsFormat::RGBA8;
        break;
    default: return DdsError::Unsupported;
    }
    return DdsError::None;
}

// pf points at the 32-byte pixel format inside the header: flags at 4, four-character code at 8,
// bit count at 12 and the four masks from 16. A four-character code outranks the other flags. dx10
// is set when the format has to be read from the extra header instead, and d.Format then still has
// its default.
DdsError ReadPixelFormat(const uint8_t* pf, Description& d, bool& dx10)
{
    if (ReadU32(pf) != 32)
        return DdsError::BadMagic;
    const uint32_t flags = ReadU32(pf + 4);
    if (flags & PixelFourCC)
    {
        switch (ReadU32(pf + 8))
        {
        case FourCC('D', 'X', 'T', '1'): d.Format = DdsFormat::BC1; return DdsError::None;
        // DXT2 and DXT4 differ from DXT3 and DXT5 by premultiplied alpha; the block layout is the
        // same and the difference is not recorded.
        case FourCC('D', 'X', 'T', '2'):
        case FourCC('D', 'X', 'T', '3'): d.Format = DdsFormat::BC2; return DdsError::None;
        case FourCC('D', 'X', 'T', '4'):
        case FourCC('D', 'X', 'T', '5'): d.Format = DdsFormat::BC3; return DdsError::None;
        case FourCC('A', 'T', 'I', '1'):
        case FourCC('B', 'C', '4', 'U'): d.Format = DdsFormat::BC4; return DdsError::None;
        case FourCC('A', 'T', 'I', '2'):
        case FourCC('B', 'C', '5', 'U'): d.Format = DdsFormat::BC5; return DdsError::None;
        case FourCC('D', 'X', '1', '0'): dx10 = true; return DdsError::None;
        default: return DdsError::Unsupported;
        }
    }
    const uint32_t bits = ReadU32(pf + 12);
    if (flags & (PixelLuminance | PixelAlphaOnly) && !(flags & PixelRgb))
    {
        // L8, A8L8 (luminance in the low byte) and A8.
        if (bits != 8 && bits != 16)
            return DdsError::Unsupported;
        d.Source.BytesPerPixel = int(bits / 8);
        if (flags & PixelLuminance)
        {
            // One byte of luminance alone is L8 whatever its mask says: some writers leave the
            // mask of a wider format there (0xFF000000), which no 8-bit pixel could hold.
            const bool l8 = bits == 8 && !(flags & (PixelAlpha | PixelAlphaOnly));
            d.Source.Masks[0] = l8 ? 0xFFu : ReadU32(pf + 16);
            d.Source.Luminance = true;
        }
        d.Source.Masks[3] = (flags & (PixelAlpha | PixelAlphaOnly)) ? ReadU32(pf + 28) : 0;
        d.Format = DdsFormat::RGBA8;
        return MasksValid(d.Source) ? DdsError::None : DdsError::Unsupported;
    }
    if (!(flags & PixelRgb))
        return DdsError::Unsupported;
    if (bits != 16 && bits != 24 && bits != 32)
        return DdsError::Unsupported;
    d.Source.BytesPerPixel = int(bits / 8);
    for (int c = 0; c < 3; ++c)
        d.Source.Masks[c] = ReadU32(pf + 16 + 4 * c);
    // The mask counts when the flag says there is alpha; otherwise 0 makes the pixels opaque.
    d.Source.Masks[3] = (flags & PixelAlpha) ? ReadU32(pf + 28) : 0;
    d.Format = DdsFormat::RGBA8;
    return MasksValid(d.Source) ? DdsError::None : DdsError::Unsupported;
}

// Bytes of one level in the file's own layout.
uint64_t SourceLevelBytes(const Description& d, int w, int h)
{
    if (d.Format == DdsFormat::RGBA8)
        return uint64_t(w) * h * d.Source.BytesPerPixel;
    // Sizes round up to whole blocks: a 5 x 5 level of BC1 takes 2 x 2 blocks of 8 bytes, so 32
    // bytes.
    return uint64_t((w + 3) / 4) * ((h + 3) / 4) * DdsBlockBytes(d.Format);
}

// Checks the headers step by step and fills d, which counts when the result is None. The size is
// then in range and dataOffset lies within bytes, as ReadDds requires. A short file that does
// begin with the magic is Truncated, not BadMagic.
DdsError Describe(std::span<const uint8_t> bytes, Description& d, size_t& dataOffset)
{
    if (!IsDdsData(bytes))
        return DdsError::BadMagic;
    if (bytes.size() < HeaderBytes)
        return DdsError::Truncated;
    const uint8_t* h = bytes.data() + 4;
    if (ReadU32(h) != 124)
        return DdsError::BadMagic;
    const uint32_t height = ReadU32(h + 8), width = ReadU32(h + 12), mips = ReadU32(h + 24);
    const uint32_t caps2 = ReadU32(h + 108);
    bool dx10 = false;
    if (DdsError e = ReadPixelFormat(h + 72, d, dx10); e != DdsError::None)
        return e;
    dataOffset = HeaderBytes;
    if (dx10)
    {
        if (bytes.size() < HeaderBytes + Dx10HeaderBytes)
            return DdsError::Truncated;
        const uint8_t* x = bytes.data() + HeaderBytes;
        if (DdsError e = ReadDx10Format(ReadU32(x), d); e != DdsError::None)
            return e;
        // Takes a 2D texture with one array element; for a cube that element is the whole set of
        // six faces.
        if (ReadU32(x + 4) != Dx10Texture2D || ReadU32(x + 12) != 1)
            return DdsError::Unsupported;
        d.Cube = (ReadU32(x + 8) & Dx10MiscCube) != 0;
        dataOffset += Dx10HeaderBytes;
    }
    else
    {
        if (caps2 & Caps2Volume)
            return DdsError::Unsupported;
        if (caps2 & Caps2Cube)
        {
            // A device cube has six faces; a file with fewer has no sound meaning here.
            if ((caps2 & Caps2AllFaces) != Caps2AllFaces)
                return DdsError::Unsupported;
            d.Cube = true;
        }
    }
    if (width == 0 || height == 0 || width > uint32_t(DdsMaxSize) || height > uint32_t(DdsMaxSize) ||
        (d.Cube && width != height))
        return DdsError::BadSize;
    d.Width = int(width);
    d.Height = int(height);
    d.Faces = d.Cube ? 6 : 1;
    // A full chain halves the longer side down to 1: 256 gives 9 levels, and so does 300.
    const int maxLevels = std::bit_width(uint32_t(std::max(width, height)));
    d.MipLevels = mips == 0 ? 1 : int(std::min<uint32_t>(mips, 64));
    if (mips > uint32_t(maxLevels))
        return DdsError::BadMipCount;
    return DdsError::None;
}

void ConvertPixels(const uint8_t* src, const MaskLayout& layout, size_t count, uint8_t* dst)
{
    // The common layouts copy straight through or swap two bytes.
    const bool rgba = layout.BytesPerPixel == 4 && layout.Masks[0] == 0xFF && layout.Masks[1] == 0xFF00 &&
                      layout.Masks[2] == 0xFF0000 && layout.Masks[3] == 0xFF000000;
    if (rgba)
        return void(std::memcpy(dst, src, count * 4));
    const uint8_t alphaAbsent = 255;
    for (size_t i = 0; i < count; ++i, src += layout.BytesPerPixel, dst += 4)
    {
        // The first byte lands in the low bits, matching the masks. Bytes 10, 20, 30 with a red
        // mask of 0xFF0000 give red 30.
        uint32_t pixel = 0;
        for (int b = 0; b < layout.BytesPerPixel; ++b)
            pixel |= uint32_t(src[b]) << (8 * b);
        dst[0] = Channel(pixel, layout.Masks[0], 0);
        dst[1] = layout.Luminance ? dst[0] : Channel(pixel, layout.Masks[1], 0);
        dst[2] = layout.Luminance ? dst[0] : Channel(pixel, layout.Masks[2], 0);
        dst[3] = Channel(pixel, layout.Masks[3], alphaAbsent);
    }
}

struct Rgb
{
    int r, g, b;
};

// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 255 and a red
// of 16 becomes 128 | 4 = 132.
Rgb Expand565(uint16_t c)
{
    int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// Rounds each channel to its nearest level: a red of 132 gives (132 * 31 + 127) / 255 = 16, which
// Expand565 turns back into 132.
uint16_t Pack565(int r, int g, int b)
{
    auto q = [](int v, int levels) { return std::clamp((v * levels + 127) / 255, 0, levels); };
    return uint16_t(q(r, 31) << 11 | q(g, 63) << 5 | q(b, 31));
}

// Builds a palette of four from the two end colours and looks each texel up in it. fourColours is
// for BC2 and BC3, which have no three-colour mode; for BC1 the order of c0 and c1 picks the mode.
void DecodeColourBlock(const uint8_t* block, bool fourColours, uint8_t texels[64])
{
    const uint16_t c0 = ReadU16(block), c1 = ReadU16(block + 2);
    const Rgb a = Expand565(c0), b = Expand565(c1);
    uint8_t palette[4][4] = {{uint8_t(a.r), uint8_t(a.g), uint8_t(a.b), 255},
                             {uint8_t(b.r), uint8_t(b.g), uint8_t(b.b), 255}};
    if (fourColours || c0 > c1)
    {
        for (int i = 0; i < 3; ++i)
        {
            const int x = i == 0 ? a.r : i == 1 ? a.g : a.b, y = i == 0 ? b.r : i == 1 ? b.g : b.b;
            // One third and two thirds of the way with rounding: ends 255 and 0 give 170 and 85.
            palette[2][i] = uint8_t((2 * x + y + 1) / 3);
            palette[3][i] = uint8_t((x + 2 * y + 1) / 3);
        }
        palette[2][3] = palette[3][3] = 255;
    }
    else
    {
        for (int i = 0; i < 3; ++i)
        {
            const int x = i == 0 ? a.r : i == 1 ? a.g : a.b, y = i == 0 ? b.r : i == 1 ? b.g : b.b;
            palette[2][i] = uint8_t((x + y) / 2);
            palette[3][i] = 0;
        }
        palette[2][3] = 255;
        palette[3][3] = 0;  // transparent black
    }
    const uint32_t indices = ReadU32(block + 4);
    for (int t = 0; t < 16; ++t)
        std::memcpy(texels + 4 * t, palette[(indices >> (2 * t)) & 3], 4);
}

// An interpolated 8-byte channel block (BC3 alpha, BC4, each half of BC5) into one channel.
void DecodeChannelBlock(const uint8_t* block, uint8_t texels[64], int channel)
{
    // With a0 above a1 there are six values between them; otherwise there are four, and 0 and 255
    // are added. Ends 255 and 0 give 219 as the first step, ends 0 and 255 give 51. Just the given
    // channel of texels is written, so the caller must fill the others.
    const int a0 = block[0], a1 = block[1];
    int values[8] = {a0, a1};
    if (a0 > a1)
        for (int i = 1; i < 7; ++i)
            values[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    else
    {
        for (int i = 1; i < 5; ++i)
            values[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    // Three bits per texel cross byte borders, as texel 2 does with bits 6 to 8, so the six bytes
    // are joined first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int t = 0; t < 16; ++t)
        texels[4 * t + channel] = uint8_t(values[(bits >> (3 * t)) & 7]);
}

void DecodeBc3Alpha(const uint8_t* block, uint8_t texels[64]) { DecodeChannelBlock(block, texels, 3); }

// Colour endpoints of a block: the ends of the box around its colours, the brighter first.
void EncodeColourBlock(const uint8_t texels[64], bool punchThrough, uint8_t* block)
{
    // The box starts inside out, so the first counted texel sets both ends. With punchThrough,
    // texels below alpha 128 are left out, since their colour is not kept and would stretch the
    // box.
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    bool anyTransparent = false, anyOpaque = false;
    for (int t = 0; t < 16; ++t)
    {
        if (punchThrough && texels[4 * t + 3] < 128)
        {
            anyTransparent = true;
            continue;
        }
        anyOpaque = true;
        for (int i = 0; i < 3; ++i)
            lo[i] = std::min<int>(lo[i], texels[4 * t + i]), hi[i] = std::max<int>(hi[i], texels[4 * t + i]);
    }
    // With no opaque texel the box is still inside out. Equal black ends give three-colour mode,
    // whose transparent entry the texels then take.
    if (!anyOpaque)
        lo[0] = lo[1] = lo[2] = hi[0] = hi[1] = hi[2] = 0;
    // The end colours lie on the box diagonal that follows the colours: a channel that falls
    // while the widest one rises swaps its ends.
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (hi[i] - lo[i] > hi[axis] - lo[axis])
            axis = i;
    // The sign tells whether a channel rises or falls with the widest one. For texels half red
    // (255,0,0) and half blue (0,0,255) the axis is red and the sum for blue is negative, so its
    // ends swap. The end colours become red and blue instead of magenta and black.
    long covariance[3] = {};
    const int mid[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    for (int t = 0; t < 16; ++t)
        if (!(punchThrough && texels[4 * t + 3] < 128))
            for (int i = 0; i < 3; ++i)
                covariance[i] += long(texels[4 * t + axis] - mid[axis]) * (texels[4 * t + i] - mid[i]);
    for (int i = 0; i < 3; ++i)
        if (covariance[i] < 0)
            std::swap(lo[i], hi[i]);
    uint16_t c0 = Pack565(hi[0], hi[1], hi[2]), c1 = Pack565(lo[0], lo[1], lo[2]);
    // Four-colour blocks need c0 > c1, three-colour ones (with transparency) c0 <= c1.
    if (anyTransparent ? c0 > c1 : c0 < c1)
        std::swap(c0, c1);
    // Equal ends would decode in three-colour mode, so a block of one colour uses index 0
    // throughout and stays clear of the transparent entry.
    if (!anyTransparent && c0 == c1)
    {
        block[0] = uint8_t(c0), block[1] = uint8_t(c0 >> 8), block[2] = block[0], block[3] = block[1];
        WriteU32(block + 4, 0);
        return;
    }
    block[0] = uint8_t(c0), block[1] = uint8_t(c0 >> 8), block[2] = uint8_t(c1), block[3] = uint8_t(c1 >> 8);
    // Texels 0 to 3 of a block indexed 0, 1, 2, 3 are its palette.
    WriteU32(block + 4, 0b11100100);
    uint8_t palette[64];
    // The decoder builds the palette, so the search below compares with the colours that decoding
    // will give. Indices are chosen after the swap of c0 and c1, so none need remapping.
    DecodeColourBlock(block, false, palette);
    uint32_t indices = 0;
    for (int t = 0; t < 16; ++t)
    {
        int best = 0, bestDistance = 1 << 30;
        for (int p = 0; p < 4; ++p)
        {
            // In a block with transparency a texel may use just the entries that match it: entry 3
            // below alpha 128, otherwise the three colours. A dark opaque texel thus cannot pick
            // transparent black.
            const bool transparentEntry = palette[4 * p + 3] == 0;
            if (anyTransparent && (texels[4 * t + 3] < 128) != transparentEntry)
                continue;
            int distance = 0;
            for (int i = 0; i < 3; ++i)
                distance += (palette[4 * p + i] - texels[4 * t + i]) * (palette[4 * p + i] - texels[4 * t + i]);
            if (distance < bestDistance)
                best = p, bestDistance = distance;
        }
        indices |= uint32_t(best) << (2 * t);
    }
    WriteU32(block + 4, indices);
}

// Stores the largest alpha first, which selects the decoder's eight-value mode. If the block has a
// single alpha, the ends are equal and the texels keep index 0, which means the first end in
// either mode.
void EncodeBc3Alpha(const uint8_t texels[64], uint8_t* block)
{
    int lo = 255, hi = 0;
    for (int t = 0; t < 16; ++t)
        lo = std::min<int>(lo, texels[4 * t + 3]), hi = std::max<int>(hi, texels[4 * t + 3]);
    block[0] = uint8_t(hi);
    block[1] = uint8_t(lo);
    std::memset(block + 2, 0, 6);
    int values[8] = {hi, lo};
    for (int i = 1; i < 7; ++i)
        values[i + 1] = hi > lo ? ((7 - i) * hi + i * lo + 3) / 7 : hi;
    uint64_t bits = 0;
    for (int t = 0; t < 16; ++t)
    {
        int best = 0;
        for (int p = 1; p < 8; ++p)
            if (std::abs(values[p] - texels[4 * t + 3]) < std::abs(values[best] - texels[4 * t + 3]))
                best = p;
        bits |= uint64_t(best) << (3 * t);
    }
    for (int i = 0; i < 6; ++i)
        block[2 + i] = uint8_t(bits >> (8 * i));
}

}  // namespace

int DdsBlockBytes(DdsFormat format)
{
    switch (format)
    {
    case DdsFormat::RGBA8: return 0;
    case DdsFormat::BC1:
    case DdsFormat::BC4: return 8;
    case DdsFormat::BC2:
    case DdsFormat::BC3:
    case DdsFormat::BC5:
    case DdsFormat::BC6H:
    case DdsFormat::BC6HSigned:
    case DdsFormat::BC7: return 16;
    }
    return 0;
}

// Depends on the order of DdsFormat: the formats up to BC5 must be those that DecodeDdsBlock can
// decode.
bool DdsCanDecode(DdsFormat format) { return format <= DdsFormat::BC5; }

const char* DdsErrorText(DdsError error)
{
    switch (error)
    {
    case DdsError::None: return "read";
    case DdsError::BadMagic: return "not a DDS file";
    case DdsError::BadSize: return "width or height out of range, or a cube with faces not square";
    case DdsError::BadMipCount: return "more mip levels than the size allows";
    case DdsError::Truncated: return "fewer bytes than the header promises";
    case DdsError::Unsupported: return "a pixel format, volume, array or partial cube this reader does not take";
    case DdsError::Unreadable: return "the file cannot be read";
    }
    return "unknown";
}

bool IsDdsData(std::span<const uint8_t> bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0; }

// Works out where each level sits from the size, level count, cube flag and format, which must be
// set first, and resizes Data to match. Levels are packed without gaps, largest first, face after
// face. An 8 x 8 BC1 image with four levels has sizes 32, 8, 8, 8 and so offsets 0, 32, 40, 48.
void LayoutDdsImage(DdsImage& image)
{
    image.Subresources.clear();
    const int faces = image.Cube ? 6 : 1;
    const int blockBytes = DdsBlockBytes(image.Format);
    size_t offset = 0;
    for (int face = 0; face < faces; ++face)
    {
        for (int level = 0; level < image.MipLevels; ++level)
        {
            DdsImage::Subresource s;
            s.Width = std::max(1, image.Width >> level);
            s.Height = std::max(1, image.Height >> level);
            if (blockBytes == 0)
            {
                s.RowPitch = s.Width * 4;
                s.Size = size_t(s.RowPitch) * s.Height;
            }
            else
            {
                s.RowPitch = (s.Width + 3) / 4 * blockBytes;
                s.Size = size_t(s.RowPitch) * ((s.Height + 3) / 4);
            }
            s.Offset = offset;
            offset += s.Size;
            image.Subresources.push_back(s);
        }
    }
    image.Data.resize(offset);
}

// The image is emptied first and filled at the very end, so a failure leaves it empty and not half
// read.
DdsError ReadDds(std::span<const uint8_t> bytes, DdsImage& image)
{
    image = DdsImage{};
    Description d;
    size_t offset = 0;
    if (DdsError e = Describe(bytes, d, offset); e != DdsError::None)
        return e;
    // Every byte the header promises must be there before anything is allocated.
    uint64_t needed = 0;
    for (int level = 0; level < d.MipLevels; ++level)
        needed += SourceLevelBytes(d, std::max(1, d.Width >> level), std::max(1, d.Height >> level));
    needed *= uint64_t(d.Faces);
    // Describe has checked that the headers are there, so the subtraction cannot wrap. Bytes
    // beyond those needed are ignored.
    if (needed > bytes.size() - offset)
        return DdsError::Truncated;

    DdsImage out;
    out.Width = d.Width;
    out.Height = d.Height;
    out.MipLevels = d.MipLevels;
    out.Cube = d.Cube;
    out.Format = d.Format;
    LayoutDdsImage(out);
    const uint8_t* src = bytes.data() + offset;
    for (const DdsImage::Subresource& s : out.Subresources)
    {
        const uint64_t sourceBytes = SourceLevelBytes(d, s.Width, s.Height);
        if (d.Format == DdsFormat::RGBA8)
            ConvertPixels(src, d.Source, size_t(s.Width) * s.Height, out.Data.data() + s.Offset);
        else
            std::memcpy(out.Data.data() + s.Offset, src, s.Size);
        // Moves by the size in the file, which differs from s.Size for pixels not four bytes wide:
        // a 24-bit pixel takes 3 bytes there and 4 in the image.
        src += sourceBytes;
    }
    image = std::move(out);
    return DdsError::None;
}

DdsError LoadDdsFile(std::string_view path, DdsImage& image)
{
    image = DdsImage{};
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(path, bytes))
        return DdsError::Unreadable;
    return ReadDds(bytes, image);
}

void DecodeDdsBlock(DdsFormat format, const uint8_t* block, uint8_t texels[64])
{
    switch (format)
    {
    case DdsFormat::RGBA8: std::memcpy(texels, block, 64); return;
    case DdsFormat::BC1: DecodeColourBlock(block, false, texels); return;
    case DdsFormat::BC2:
        // Colour sits in the second half of the block. It is decoded first because it writes 255
        // as alpha, which the alpha half then overwrites.
        DecodeColourBlock(block + 8, true, texels);
        // Two 4-bit alphas per byte, the even texel in the low half; times 17 stretches 15 to 255.
        for (int t = 0; t < 16; ++t)
            texels[4 * t + 3] = uint8_t(((block[t / 2] >> (4 * (t % 2))) & 15) * 17);
        return;
    case DdsFormat::BC3:
        DecodeColourBlock(block + 8, true, texels);
        DecodeBc3Alpha(block, texels);
        return;
    case DdsFormat::BC4:
    case DdsFormat::BC5:
        // A channel block fills one channel, so the remaining ones need fixed values: 0 for
        // colour, 255 for alpha.
        for (int t = 0; t < 16; ++t)
            texels[4 * t] = texels[4 * t + 1] = texels[4 * t + 2] = 0, texels[4 * t + 3] = 255;
        DecodeChannelBlock(block, texels, 0);
        if (format == DdsFormat::BC5)
            DecodeChannelBlock(block + 8, texels, 1);
        return;
    case DdsFormat::BC6H:
    case DdsFormat::BC6HSigned:
    case DdsFormat::BC7:
        // No software decoder: opaque magenta marks the texels.
        for (int t = 0; t < 16; ++t)
            texels[4 * t] = 255, texels[4 * t + 1] = 0, texels[4 * t + 2] = 255, texels[4 * t + 3] = 255;
        return;
    }
}

void EncodeDdsBlock(DdsFormat format, const uint8_t texels[64], uint8_t* block)
{
    switch (format)
    {
    case DdsFormat::RGBA8: std::memcpy(block, texels, 64); return;
    case DdsFormat::BC1: EncodeColourBlock(texels, true, block); return;
    case DdsFormat::BC2:
        // Byte t packs texels 2t and 2t + 1, rounded to the nearest of 16 steps: alpha 128 gives
        // 136 / 17 = 8, which decodes as 136.
        for (int t = 0; t < 8; ++t)
            block[t] = uint8_t((texels[8 * t + 3] + 8) / 17 | ((texels[8 * t + 7] + 8) / 17) << 4);
        EncodeColourBlock(texels, false, block + 8);
        return;
    case DdsFormat::BC3:
        EncodeBc3Alpha(texels, block);
        EncodeColourBlock(texels, false, block + 8);
        return;
    default:
        // The content tools write BC1 to BC3 only.
        std::memset(block, 0, size_t(DdsBlockBytes(format)));
        return;
    }
}

// Returns an unchanged copy if the image is RGBA8 already or its format has no decoder, so callers
// have to look at the result's Format.
DdsImage DecodeDdsBlocks(const DdsImage& image)
{
    if (image.Format == DdsFormat::RGBA8 || !DdsCanDecode(image.Format))
        return image;
    DdsImage out;
    out.Width = image.Width;
    out.Height = image.Height;
    out.MipLevels = image.MipLevels;
    out.Cube = image.Cube;
    out.Format = DdsFormat::RGBA8;
    LayoutDdsImage(out);
    const int blockBytes = DdsBlockBytes(image.Format);
    for (size_t i = 0; i < out.Subresources.size() && i < image.Subresources.size(); ++i)
    {
        const DdsImage::Subresource& from = image.Subresources[i];
        const DdsImage::Subresource& to = out.Subresources[i];
        const int blocksWide = (to.Width + 3) / 4, blocksHigh = (to.Height + 3) / 4;
        uint8_t texels[64];
        for (int by = 0; by < blocksHigh; ++by)
        {
            for (int bx = 0; bx < blocksWide; ++bx)
            {
                DecodeDdsBlock(image.Format, image.Data.data() + from.Offset + size_t(by * blocksWide + bx) * blockBytes,
                               texels);
                // Blocks at the right and bottom edges of small levels hang over the image.
                for (int y = 0; y < 4 && by * 4 + y < to.Height; ++y)
                {
                    // An image 5 texels wide has two blocks per row, and the second contributes
                    // one texel.
                    const int wide = std::min(4, to.Width - bx * 4);
                    std::memcpy(out.Data.data() + to.Offset + size_t(by * 4 + y) * to.RowPitch + size_t(bx) * 16,
                                texels + 16 * y, size_t(wide) * 4);
                }
            }
        }
    }
    return out;
}

// Expects RGBA8 input; an image in another format comes back as it was. Levels are encoded as they
// stand, so their pixels must be filled in first.
DdsImage EncodeDdsBlocks(const DdsImage& image, DdsFormat format)
{
    if (image.Format != DdsFormat::RGBA8 || format == DdsFormat::RGBA8)
        return image;
    DdsImage out;
    out.Width = image.Width;
    out.Height = image.Height;
    out.MipLevels = image.MipLevels;
    out.Cube = image.Cube;
    out.Format = format;
    LayoutDdsImage(out);
    const int blockBytes = DdsBlockBytes(format);
    for (size_t i = 0; i < out.Subresources.size() && i < image.Subresources.size(); ++i)
    {
        const DdsImage::Subresource& from = image.Subresources[i];
        const DdsImage::Subresource& to = out.Subresources[i];
        const int blocksWide = (to.Width + 3) / 4, blocksHigh = (to.Height + 3) / 4;
        uint8_t texels[64];
        for (int by = 0; by < blocksHigh; ++by)
            for (int bx = 0; bx < blocksWide; ++bx)
            {
                // Texels beyond the edge repeat the last row and column.
                for (int t = 0; t < 16; ++t)
                {
                    // In an image 5 wide the second block reads column 4 four times, so the
                    // padding adds no new colours.
                    const int x = std::min(bx * 4 + t % 4, to.Width - 1), y = std::min(by * 4 + t / 4, to.Height - 1);
                    std::memcpy(texels + 4 * t, image.Data.data() + from.Offset + size_t(y) * from.RowPitch + x * 4, 4);
                }
                EncodeDdsBlock(format, texels, out.Data.data() + to.Offset + size_t(by * blocksWide + bx) * blockBytes);
            }
    }
    return out;
}

int FullMipCount(int width, int height) { return int(std::bit_width(uint32_t(std::max({width, height, 1})))); }

// Makes each smaller level from the one before it, so the top level of each face must be filled in
// and the levels have to be handled in order. An image that is not RGBA8, or whose layout does not
// match its level count, is left alone.
void GenerateDdsMips(DdsImage& image)
{
    if (image.Format != DdsFormat::RGBA8 || image.Subresources.size() != size_t((image.Cube ? 6 : 1) * image.MipLevels))
        return;
    for (size_t i = 0; i < image.Subresources.size(); ++i)
    {
        if (i % size_t(image.MipLevels) == 0)
            continue;
        const DdsImage::Subresource& up = image.Subresources[i - 1];
        const DdsImage::Subresource& s = image.Subresources[i];
        const uint8_t* src = image.Data.data() + up.Offset;
        uint8_t* dst = image.Data.data() + s.Offset;
        // The last row or column of an odd level counts twice.
        for (int y = 0; y < s.Height; ++y)
        {
            // The clamp matters when the level above is one texel high or wide: both samples then
            // fall on the same texel.
            const uint8_t* row0 = src + size_t(std::min(2 * y, up.Height - 1)) * up.RowPitch;
            const uint8_t* row1 = src + size_t(std::min(2 * y + 1, up.Height - 1)) * up.RowPitch;
            for (int x = 0; x < s.Width; ++x)
            {
                const int x0 = std::min(2 * x, up.Width - 1) * 4, x1 = std::min(2 * x + 1, up.Width - 1) * 4;
                // Average of four with rounding: 0, 0, 255, 255 give 512 >> 2 = 128. dst runs on
                // without a row step because RGBA8 rows have no padding.
                for (int c = 0; c < 4; ++c)
                    *dst++ = uint8_t((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) >> 2);
            }
        }
    }
}

bool WriteDds(const DdsImage& image, std::vector<uint8_t>& bytes)
{
    DdsImage expected = image;
    LayoutDdsImage(expected);
    if (image.Format > DdsFormat::BC3)
        return false;  // the writer knows the content tools' formats only
    if (image.Width <= 0 || image.Height <= 0 || image.MipLevels <= 0 || image.Data.size() != expected.Data.size())
        return false;
    bytes.assign(HeaderBytes, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    uint8_t* h = bytes.data() + 4;
    const bool blocks = image.Format != DdsFormat::RGBA8;
    WriteU32(h, 124);
    WriteU32(h + 4, 0x1 | 0x2 | 0x4 | 0x1000 | (image.MipLevels > 1 ? 0x20000 : 0) | (blocks ? 0x80000 : 0x8));
    WriteU32(h + 8, uint32_t(image.Height));
    WriteU32(h + 12, uint32_t(image.Width));
    // Holds the top level's whole size for blocks and one row's pitch for plain pixels; the last
    // flag in the field at h + 4 says which.
    WriteU32(h + 16, uint32_t(blocks ? expected.Subresources[0].Size : size_t(image.Width) * 4));
    WriteU32(h + 24, uint32_t(image.MipLevels));
    uint8_t* pf = h + 72;
    WriteU32(pf, 32);
    if (blocks)
    {
        WriteU32(pf + 4, PixelFourCC);
        WriteU32(pf + 8, image.Format == DdsFormat::BC1   ? FourCC('D', 'X', 'T', '1')
                         : image.Format == DdsFormat::BC2 ? FourCC('D', 'X', 'T', '3')
                                                          : FourCC('D', 'X', 'T', '5'));
    }
    else
    {
        WriteU32(pf + 4, PixelRgb | PixelAlpha);
        WriteU32(pf + 12, 32);
        // Declares blue in the lowest byte, so the copy loop at the end swaps red and blue to
        // match; change one and the other must follow.
        WriteU32(pf + 16, 0x00FF0000);
        WriteU32(pf + 20, 0x0000FF00);
        WriteU32(pf + 24, 0x000000FF);
        WriteU32(pf + 28, 0xFF000000);
    }
    WriteU32(h + 104, 0x1000 | (image.MipLevels > 1 || image.Cube ? 0x8 | 0x400000 : 0));
    WriteU32(h + 108, image.Cube ? Caps2Cube | Caps2AllFaces : 0);
    const size_t start = bytes.size();
    bytes.resize(start + image.Data.size());
    if (blocks)
        std::memcpy(bytes.data() + start, image.Data.data(), image.Data.size());
    else
        for (size_t i = 0; i < image.Data.size(); i += 4)
        {
            const uint8_t* p = image.Data.data() + i;
            uint8_t* q = bytes.data() + start + i;
            q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = p[3];
        }
    return true;
}

}  // namespace platform
