// Writes the start-up splash image: a round emblem with soft edges on a transparent ground.

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/platform/assets/ImageFile.h"

// Colours a 320 x 320 image texel by texel from each texel's distance to the centre, then writes
// it as a PNG under the folder given as the first argument. Exits with 2 without that argument and
// with 1 when the write fails.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const int size = 320;
    platform::Image image;
    image.Width = image.Height = size;
    image.Rgba.resize(size * size * 4);
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            float dx = (x - c) / c, dy = (y - c) / c;
            float r = std::sqrt(dx * dx + dy * dy);
            float ring = std::fabs(r - 0.72f) < 0.08f ? 1.0f : 0.0f;
            float wave = 0.5f + 0.5f * std::sin(10.0f * dx + 4.0f * std::sin(6.0f * dy));
            float alpha = r < 0.95f ? 1.0f : std::fmax(0.0f, (1.0f - r) / 0.05f);
            uint8_t* p = &image.Rgba[(y * size + x) * 4];
            // The weights keep each sum within a byte, so no clamp is needed: with wave and ring
            // both 1, red is 20 + 60 + 175 = 255.
            p[0] = static_cast<uint8_t>(20 + 60 * wave + 175 * ring);
            p[1] = static_cast<uint8_t>(90 + 100 * wave + 120 * ring * 0.5f);
            p[2] = static_cast<uint8_t>(140 + 110 * wave);
            p[3] = static_cast<uint8_t>(255 * alpha);
        }
    }
    std::string path = std::string(argv[1]) + "/Assets/Textures/Icon_LoadSplash.png";
    if (!platform::WritePngFile(path, image))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
