/*
 * Decodes images with stb_image into RGBA bytes and writes them as PNG with stb_image_write, whose
 * implementations are compiled here. Loading from a path reads the whole file and hands it to the
 * memory loader. Both loaders reset the output image on failure.
 */
#include "engine/platform/assets/ImageFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_OVERRIDE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <limits>
#include <string>

#include "engine/platform/system/FileSystem.h"

namespace platform
{

bool LoadImageFromMemory(const uint8_t* data, size_t size, Image& image)
{
    image = Image{};
    // stb_image takes the length as an int, so a larger size would be cut by the cast.
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds; n receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!pixels)
        return false;
    image.Width = w;
    image.Height = h;
    image.Rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

bool LoadImageFile(std::string_view path, Image& image)
{
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(path, bytes))
    {
        image = Image{};
        return false;
    }
    return LoadImageFromMemory(bytes.data(), bytes.size(), image);
}

bool WritePngFile(std::string_view path, const Image& image)
{
    // The writer gets a bare pointer and trusts the dimensions, so the buffer must match exactly:
    // 2 x 2 pixels need 16 bytes.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Rgba.size() != static_cast<size_t>(image.Width) * image.Height * 4)
        return false;
    std::string resolved = ResolvePath(path);
    return stbi_write_png(resolved.c_str(), image.Width, image.Height, 4, image.Rgba.data(), image.Width * 4) != 0;
}

}  // namespace platform
