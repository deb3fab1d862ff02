// Writes the level manager's own picture to <run folder>/Assets/Textures: the defeat screen drawn
// under its "Yes" and "No" buttons. The loading icon and the black of the fades are the scene
// changes' (gen_levelflow).

#include "engine/platform/assets/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

void Put(platform::Image& image, int x, int y, float r, float g, float b, float a)
{
    uint8_t* p = &image.Rgba[(size_t(y) * size_t(image.Width) + size_t(x)) * 4];
    const float v[4] = {r, g, b, a};
    for (int k = 0; k < 4; ++k)
        p[k] = uint8_t(std::clamp(v[k], 0.0f, 255.0f) + 0.5f);
}

platform::Image Blank(int width, int height)
{
    platform::Image image;
    image.Width = width;
    image.Height = height;
    image.Rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return image;
}

// A dark red screen, darker towards the edges, with a broken ring in the middle above the place
// of the buttons.
platform::Image DefeatScreen()
{
    const int w = 640, h = 360;
    platform::Image image = Blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float u = (x + 0.5f) / w - 0.5f, v = (y + 0.5f) / h - 0.5f;
            const float edge = std::clamp(1.0f - (u * u + v * v) * 2.2f, 0.0f, 1.0f);
            float r = 40.0f + 70.0f * edge, g = 6.0f + 8.0f * edge, b = 8.0f + 8.0f * edge;
            // The ring, cut by a slash from top right to bottom left.
            const float dx = x + 0.5f - w * 0.5f, dy = y + 0.5f - h * 0.36f;
            const float ring = std::clamp(5.0f - std::fabs(std::hypot(dx, dy) - 60.0f), 0.0f, 1.0f);
            const float slash = std::fabs(dx + dy) / 1.41421356f;
            const float cut = slash < 9.0f && std::hypot(dx, dy) < 70.0f ? 1.0f : 0.0f;
            const float mark = std::max(ring * (1.0f - cut), std::clamp(4.0f - std::fabs(slash - 12.0f), 0.0f, 1.0f) *
                                                                 (std::hypot(dx, dy) < 66.0f ? 1.0f : 0.0f));
            r += (230.0f - r) * mark;
            g += (210.0f - g) * mark;
            b += (200.0f - b) * mark;
            Put(image, x, y, r, g, b, 225);
        }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string folder = std::string(argv[1]) + "/Assets/Textures/";
    bool ok = true;
    auto write = [&](const char* name, const platform::Image& image)
    {
        const bool written = platform::WritePngFile(folder + name, image);
        if (!written)
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name);
        ok = ok && written;
    };
    write("defeatscrn.png", DefeatScreen());
    return ok ? 0 : 1;
}
