#pragma once
// Reading and writing DDS texture files. The reader takes uncompressed pixels of 16, 24 or 32 bits
// described by channel masks (RGBA, BGRA, BGR, 565 ...), luminance (L8, A8L8) and alpha-only (A8)
// pixels, BC1 to BC3 blocks ("DXT1" to "DXT5"), BC4 and BC5 ("ATI1", "ATI2", "BC4U", "BC5U"),
// and through the DX10 header the same formats plus BC6H and BC7; mip chains and cube maps with
// all six faces. Uncompressed pixels come out as RGBA8 (luminance as grey, A8 as black with
// alpha); block data is kept as blocks, and DecodeDdsBlocks turns BC1 to BC5 into RGBA8 for
// devices that cannot sample them. Signed BC4 and BC5 are refused.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform
{

enum class DdsFormat : uint8_t
{
    RGBA8,
    BC1,  // 8 bytes a 4x4 block, 1-bit alpha
    BC2,  // 16 bytes, explicit 4-bit alpha
    BC3,  // 16 bytes, interpolated alpha
    BC4,  // 8 bytes, one channel: (r, 0, 0, 1)
    BC5,  // 16 bytes, two channels: (r, g, 0, 1)
    BC6H, // 16 bytes, unsigned half floats; needs the device's decoder
    BC6HSigned,
    BC7,  // 16 bytes, r, g, b, a; needs the device's decoder
};

struct DdsImage
{
    int Width = 0;
    int Height = 0;
    int MipLevels = 0;
    bool Cube = false;
    DdsFormat Format = DdsFormat::RGBA8;

    // One mip level of one face, in the order the GPU device takes them: faces +x, -x, +y, -y,
    // +z, -z, within each face the levels from the largest.
    struct Subresource
    {
        size_t Offset = 0;  // into Data
        size_t Size = 0;
        int Width = 0;
        int Height = 0;
        int RowPitch = 0;  // bytes of one row of pixels, or of one row of blocks
    };
    std::vector<Subresource> Subresources;
    std::vector<uint8_t> Data;
};

enum class DdsError : uint8_t
{
    None,
    BadMagic,      // not "DDS " or a header of the wrong size
    BadSize,       // width or height 0, above 16384, or a cube whose faces are not square
    BadMipCount,   // more levels than the size allows
    Truncated,     // fewer bytes than the header promises
    Unsupported,   // a pixel format, volume, texture array or partial cube this reader does not take
    Unreadable,    // the file cannot be read at all
};

constexpr int DdsMaxSize = 16384;

// Reads a whole DDS file from memory. On failure the image is empty and the error says why.
DdsError ReadDds(std::span<const uint8_t> bytes, DdsImage& image);
DdsError LoadDdsFile(std::string_view path, DdsImage& image);

// True when the file starts with the DDS magic.
bool IsDdsData(std::span<const uint8_t> bytes);

// Bytes of one block (8 or 16), 0 for RGBA8.
int DdsBlockBytes(DdsFormat format);

// True for the formats DecodeDdsBlocks turns into RGBA8 (RGBA8 and BC1 to BC5).
bool DdsCanDecode(DdsFormat format);

// A short text of why a file was refused.
const char* DdsErrorText(DdsError error);

// The image with every block subresource decoded to RGBA8; an RGBA8 image is returned as it is.
DdsImage DecodeDdsBlocks(const DdsImage& image);

// Decodes one 4x4 block into 16 RGBA8 texels, rows from the top.
void DecodeDdsBlock(DdsFormat format, const uint8_t* block, uint8_t texels[64]);

// Encodes 16 RGBA8 texels (rows from the top) into one block, for the content tools. BC1 keeps
// a texel transparent when its alpha is below 128.
void EncodeDdsBlock(DdsFormat format, const uint8_t texels[64], uint8_t* block);

// The image's RGBA8 subresources in the given block format (for the content tools).
DdsImage EncodeDdsBlocks(const DdsImage& image, DdsFormat format);

// Fills every mip level below the first of each face of an RGBA8 image: each texel the mean of
// the two by two texels above it.
void GenerateDdsMips(DdsImage& image);

// Mip levels of a full chain down to 1x1.
int FullMipCount(int width, int height);

// A DDS file of the image: RGBA8 as 32-bit pixels with BGRA masks, blocks by their FourCC, a
// cube with all six faces. False for an image whose subresources do not match its description.
bool WriteDds(const DdsImage& image, std::vector<uint8_t>& bytes);

// Builds an image's subresource table for tightly packed data of its description and resizes
// Data to fit; the content tools fill it then.
void LayoutDdsImage(DdsImage& image);

}  // namespace platform
