/*
 * Turns a DdsSpec into the bytes of a DDS file: magic, header, an optional DX10 extension, then
 * the payload unchanged. Blocks and Dxgi start from the default 4x4 32-bit spec and switch it to a
 * compressed or DXGI format. DdsBytes checks nothing and copies sizes and counts as given, so a
 * test can also describe a malformed file.
 */
#pragma once
// Hand-built DDS files for the reader and texture-cache tests: every header field is set here, so
// a fixture says exactly what a file holds, independently of the engine's own writer.

#include <cstdint>
#include <cstring>
#include <vector>

namespace qwtest
{

constexpr uint32_t DdsFourCC(char a, char b, char c, char d)
{
    // The first character takes the lowest byte, so PutU32 stores the four in reading order:
    // "DX10" gives 0x30315844. The uint8_t casts keep a negative char from spreading its sign over
    // the other bytes.
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t kPfAlpha = 0x1, kPfFourCC = 0x4, kPfRgb = 0x40, kPfLuminance = 0x20000;
constexpr uint32_t kCaps2Cube = 0x200, kCaps2AllFaces = 0xFC00, kCaps2Volume = 0x200000;

struct DdsSpec
{
    uint32_t Width = 4;
    uint32_t Height = 4;
    uint32_t MipCount = 0;
    uint32_t PixelFlags = kPfRgb | kPfAlpha;
    uint32_t FourCC = 0;
    uint32_t Bits = 32;
    uint32_t Masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};  // BGRA in memory
    uint32_t Caps2 = 0;
    uint32_t HeaderSize = 124;
    uint32_t PixelFormatSize = 32;
    bool Dx10 = false;
    uint32_t DxgiFormat = 0;
    uint32_t Dimension = 3;  // TEXTURE2D
    uint32_t MiscFlag = 0;   // 4: cube
    uint32_t ArraySize = 1;

    static DdsSpec Blocks(const char* fourCC, uint32_t w, uint32_t h)
    {
        DdsSpec s;
        s.Width = w;
        s.Height = h;
        s.PixelFlags = kPfFourCC;
        s.FourCC = DdsFourCC(fourCC[0], fourCC[1], fourCC[2], fourCC[3]);
        s.Bits = 0;
        // Bit count and masks describe uncompressed pixels, so a format named by its code leaves
        // them zero.
        s.Masks[0] = s.Masks[1] = s.Masks[2] = s.Masks[3] = 0;
        return s;
    }
    static DdsSpec Dxgi(uint32_t format, uint32_t w, uint32_t h)
    {
        DdsSpec s = Blocks("DX10", w, h);
        // The code in the header announces the extension, and this flag makes DdsBytes write it;
        // the two belong together.
        s.Dx10 = true;
        s.DxgiFormat = format;
        return s;
    }
};

inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    // Little-endian on any host: 124 becomes 7C 00 00 00. The vector must already reach at + 4, as
    // nothing here grows it.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (8 * i));
}

inline std::vector<uint8_t> DdsBytes(const DdsSpec& s, const std::vector<uint8_t>& payload)
{
    // Always laid out at full size, whatever HeaderSize claims, so the payload starts at 128, or
    // at 148 with the extension. Fields not written below stay zero.
    std::vector<uint8_t> bytes(128 + (s.Dx10 ? 20 : 0), 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    PutU32(bytes, 4, s.HeaderSize);
    PutU32(bytes, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (s.MipCount ? 0x20000 : 0));
    PutU32(bytes, 12, s.Height);
    PutU32(bytes, 16, s.Width);
    PutU32(bytes, 28, s.MipCount);
    PutU32(bytes, 76, s.PixelFormatSize);
    PutU32(bytes, 80, s.PixelFlags);
    PutU32(bytes, 84, s.FourCC);
    PutU32(bytes, 88, s.Bits);
    for (int i = 0; i < 4; ++i)
        PutU32(bytes, 92 + 4 * i, s.Masks[i]);
    PutU32(bytes, 108, 0x1000);
    PutU32(bytes, 112, s.Caps2);
    if (s.Dx10)
    {
        PutU32(bytes, 128, s.DxgiFormat);
        PutU32(bytes, 132, s.Dimension);
        PutU32(bytes, 136, s.MiscFlag);
        PutU32(bytes, 140, s.ArraySize);
    }
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// A BC1 block of two 565 end colours and sixteen 2-bit indices, texel 0 in the lowest bits.
inline std::vector<uint8_t> Bc1Block(uint16_t c0, uint16_t c1, uint32_t indices)
{
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8),
            uint8_t(indices), uint8_t(indices >> 8), uint8_t(indices >> 16), uint8_t(indices >> 24)};
}

}  // namespace qwtest
