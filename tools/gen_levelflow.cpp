// Writes the scene-change pictures of <run folder>/Assets/Textures: "blackpixel.png", the
// opaque black the fades stretch over the screen, and "Icon_NowLoading.png", the loading
// scene's picture: a ring of twelve dots brightening round the circle over a bar, on a clear
// background, all in its upper part (the loading scene centres it 108 pixels above the
// screen's bottom edge, so its lowest rows fall off the screen).

#include "engine/platform/assets/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

void Put(platform::Image& image, int x, int y, const float rgba[4], float coverage)
{
    uint8_t* p = &image.Rgba[(size_t(y) * image.Width + x) * 4];
    const float sa = rgba[3] * coverage, da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f)
        return;
    for (int k = 0; k < 3; ++k)
        p[k] =
            uint8_t(std::clamp((rgba[k] * sa + p[k] / 255.0f * da * (1.0f - sa)) / oa * 255.0f + 0.5f, 0.0f, 255.0f));
    p[3] = uint8_t(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
}

// A disc with a one-pixel soft edge.
void Disc(platform::Image& image, float cx, float cy, float radius, const float rgba[4])
{
    for (int y = std::max(0, int(cy - radius - 2)); y < std::min(image.Height, int(cy + radius + 2)); ++y)
        for (int x = std::max(0, int(cx - radius - 2)); x < std::min(image.Width, int(cx + radius + 2)); ++x)
        {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float coverage = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (coverage > 0.0f)
                Put(image, x, y, rgba, coverage);
        }
}

platform::Image Blank(int width, int height)
{
    platform::Image image;
    image.Width = width;
    image.Height = height;
    image.Rgba.assign(size_t(width) * height * 4, 0);
    return image;
}

platform::Image BlackPixel()
{
    platform::Image image = Blank(4, 4);
    for (size_t i = 3; i < image.Rgba.size(); i += 4)
        image.Rgba[i] = 255;
    return image;
}

platform::Image LoadingIcon()
{
    constexpr int size = 256;
    platform::Image image = Blank(size, size);
    constexpr float pi = 3.14159265f;
    for (int i = 0; i < 12; ++i)
    {
        const float t = float(i) / 12.0f;
        const float angle = t * 2.0f * pi - pi / 2.0f;
        const float shade = 0.35f + 0.65f * t;
        const float colour[4] = {0.55f * shade + 0.2f, 0.8f * shade + 0.15f, shade, 0.35f + 0.65f * t};
        Disc(image, size * 0.5f + std::cos(angle) * 72.0f, 100.0f + std::sin(angle) * 72.0f, 9.0f + 5.0f * t, colour);
    }
    const float bar[4] = {0.6f, 0.85f, 1.0f, 0.9f};
    for (float x = 48.0f; x <= 208.0f; x += 2.0f)
        Disc(image, x, 204.0f, 6.0f, bar);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string folder = std::string(argv[1]) + "/Assets/Textures/";
    bool ok = true;
    for (const auto& [name, image] : {std::pair<const char*, platform::Image>{"blackpixel.png", BlackPixel()},
                                      std::pair<const char*, platform::Image>{"Icon_NowLoading.png", LoadingIcon()}})
    {
        if (platform::WritePngFile(folder + name, image))
            continue;
        std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name);
        ok = false;
    }
    return ok ? 0 : 1;
}
