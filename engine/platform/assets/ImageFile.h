#pragma once
// Decoding and writing ordinary image files (PNG, JPG, BMP, TGA ...) as 8-bit RGBA.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform
{

struct Image
{
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;  // Width * Height * 4 bytes, rows top to bottom
};

bool LoadImageFile(std::string_view path, Image& image);
bool LoadImageFromMemory(const uint8_t* data, size_t size, Image& image);
bool WritePngFile(std::string_view path, const Image& image);

}  // namespace platform
