// Writes the levels' own pictures to <run folder>/Assets/Textures: the defeat screen with its
// question, drawn under the level manager's "Yes" and "No" buttons, the picture that ends level 3 and the sign of the
// shore's stand that sells the road to the boss. The loading icon
// and the black of the fades are the scene changes' (gen_levelflow).

#include "engine/platform/assets/FontRasterizer.h"
#include "engine/platform/assets/ImageFile.h"
#include "tools/gen_support/Canvas.h"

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

// A dark red screen, darker towards the edges, with a broken ring in the middle and the question
// above the place of the buttons.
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
    // What the buttons below answer: the level again, or (No) the main menu.
    gen::Canvas words(w, h);
    const gen::Rgba light{240, 228, 220, 255}, pale{220, 190, 180, 255};
    gen::Text(words, "YOUR TANK IS DESTROYED", w * 0.5f, 212.0f, 13, pale, w * 0.9f);
    gen::Text(words, "TRY THIS LEVEL AGAIN?", w * 0.5f, 240.0f, 20, light, w * 0.9f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const gen::Rgba& t = words.Pixels[size_t(y) * size_t(w) + size_t(x)];
            const float a = t.a / 255.0f;
            if (a <= 0.0f)
                continue;
            uint8_t* p = &image.Rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            Put(image, x, y, p[0] + (t.r - p[0]) * a, p[1] + (t.g - p[1]) * a, p[2] + (t.b - p[2]) * a,
                std::max(float(p[3]), t.a));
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

// The boss-road stand's board: the boss's dark face with its orange eye slit between its red
// pods, "BOSS" and the price with a coin, in a red frame.
platform::Image BossRoadSign()
{
    using gen::Rgba;
    gen::Canvas c(256, 128);
    const Rgba steel{51, 56, 64, 255}, grey{140, 148, 158, 255}, red{191, 38, 26, 255};
    const Rgba eye{255, 90, 50, 255}, gold{255, 204, 38, 255}, white{240, 236, 228, 255};
    c.Box(0, 0, 256, 128, steel, red, 8);
    c.Fill(22, 34, 34, 94, red);
    c.Fill(86, 34, 98, 94, red);
    c.Box(36, 26, 84, 102, grey, steel, 3);
    c.Fill(44, 52, 76, 60, eye);
    c.Fill(48, 74, 72, 80, steel);
    gen::Text(c, "BOSS", 174, 46, 34, white, 140);
    for (int y = 76; y < 108; ++y)
        for (int x = 116; x < 148; ++x)
        {
            const float d = std::hypot(x + 0.5f - 132.0f, y + 0.5f - 92.0f);
            c.Blend(x, y, gold, std::clamp(15.5f - d, 0.0f, 1.0f));
        }
    gen::Text(c, "8", 178, 92, 30, gold);
    gen::Text(c, "COINS", 218, 92, 14, white);
    return c.ToImage();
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
    gen::gRasterizer = platform::CreateFontRasterizer();
    platform::FontOpenResult opened = platform::FontOpenResult::Failed;
    if (gen::gRasterizer)
        gen::gFace = gen::gRasterizer->OpenFace(std::string(argv[1]) + "/Assets/Fonts/TER_____.ttf", opened);
    if (!gen::gFace)
        std::fprintf(stderr, "gen_levels: no font; the defeat question and the boss-road sign carry no words\n");
    write("defeatscrn.png", DefeatScreen());
    write("UI_TBC.png", ToBeContinued());
    write("Sign_BossRoad.png", BossRoadSign());
    return ok ? 0 : 1;
}
