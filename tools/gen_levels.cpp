// Writes the levels' own pictures to <run folder>/Assets/Textures: the defeat screen drawn under
// the level manager's "Yes" and "No" buttons, and the picture that ends level 3. The loading icon
// and the black of the fades are the scene changes' (gen_levelflow).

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

// The picture that closes level 3: a deep blue screen, lighter in the middle, with three
// chevrons pointing on to what comes next and a thin bar under them.
platform::Image ToBeContinued()
{
    const int w = 640, h = 360;
    platform::Image image = Blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float u = (x + 0.5f) / w - 0.5f, v = (y + 0.5f) / h - 0.5f;
            const float glow = std::clamp(1.0f - (u * u + v * v) * 2.5f, 0.0f, 1.0f);
            float r = 6.0f + 20.0f * glow, g = 14.0f + 40.0f * glow, b = 30.0f + 80.0f * glow;
            float mark = 0.0f;
            for (int i = 0; i < 3; ++i)
            {
                // A chevron: two strokes meeting at its tip, 70 pixels apart from the next.
                const float tipX = w * 0.5f - 70.0f + 70.0f * i + 30.0f, dy = std::fabs(y + 0.5f - h * 0.45f);
                const float along = tipX - (x + 0.5f) - dy;
                if (dy < 45.0f)
                    mark = std::max(mark, std::clamp(7.0f - std::fabs(along - 7.0f), 0.0f, 1.0f));
            }
            const float bar = std::fabs(y + 0.5f - h * 0.7f) < 3.0f && std::fabs(u) < 0.28f ? 1.0f : 0.0f;
            mark = std::max(mark, bar * 0.8f);
            r += (235.0f - r) * mark;
            g += (225.0f - g) * mark;
            b += (170.0f - b) * mark;
            Put(image, x, y, r, g, b, 255);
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
    write("UI_TBC.png", ToBeContinued());
    return ok ? 0 : 1;
}
