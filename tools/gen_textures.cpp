// Writes the textures of <run folder>/Assets/Textures: the default texture "notexture.dds" (a
// magenta checker, so anything that falls back to it stands out), the sky cube "Sky_Cube.dds"
// (six faces of clearly different colours, lighter towards the top), the default cursor
// "UI_Default_Cursor.png" (an arrow with its tip at the top left), the tank's HUD
// ("UI_Cursor_Anim.png", "UI_HealthBar.png", "UI_HealthBar_Point.png", "dmgFeedback.png"), and textures for the demo
// scenes: "Sand.png", "Rock.png", "Crate.png", "Quadrants.png" (red, green, blue and white
// quarters from the top left, for orientation checks), "Bricks.dds" (BC1 with a full mip chain)
// "Glass.dds" (BC3, alpha from opaque at the top to clear at the bottom), the tangent-space
// normal map "Bricks_N.png" of the bricks' mortar grooves, "Caustics.png", the scrolling light
// texture of the demo scene, the soft round particle "Particle_Soft.png", and the cinematic borders "UI_CinematicBorders.png" (black bands
// over its top and bottom quarters, clear between, so that the image stretched to twice the
// screen's height puts them just off screen).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/assets/DdsFile.h"
#include "engine/platform/system/FileSystem.h"
#include "engine/platform/assets/ImageFile.h"

namespace
{

struct Texel
{
    int r, g, b, a;
};

using Pattern = std::function<Texel(int x, int y)>;

uint8_t Clamp(float v) { return uint8_t(std::fmax(0.0f, std::fmin(255.0f, v + 0.5f))); }

// Cheap repeatable value noise in 0..1.
float Noise(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float SmoothNoise(float x, float y, int seed)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float a = Noise(x0, y0, seed), b = Noise(x0 + 1, y0, seed);
    const float c = Noise(x0, y0 + 1, seed), d = Noise(x0 + 1, y0 + 1, seed);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

platform::Image MakeImage(int width, int height, const Pattern& pattern)
{
    platform::Image image;
    image.Width = width;
    image.Height = height;
    image.Rgba.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            Texel t = pattern(x, y);
            uint8_t* p = &image.Rgba[(size_t(y) * width + x) * 4];
            p[0] = Clamp(float(t.r)), p[1] = Clamp(float(t.g)), p[2] = Clamp(float(t.b)), p[3] = Clamp(float(t.a));
        }
    return image;
}

// An RGBA8 DDS image with a full mip chain on each face, level 0 of face f from patterns[f].
platform::DdsImage MakeDds(int size, bool cube, const std::vector<Pattern>& patterns)
{
    platform::DdsImage image;
    image.Width = image.Height = size;
    image.MipLevels = platform::FullMipCount(size, size);
    image.Cube = cube;
    platform::LayoutDdsImage(image);
    for (size_t face = 0; face < patterns.size(); ++face)
    {
        const platform::DdsImage::Subresource& s = image.Subresources[face * image.MipLevels];
        platform::Image level = MakeImage(size, size, patterns[face]);
        std::copy(level.Rgba.begin(), level.Rgba.end(), image.Data.begin() + std::ptrdiff_t(s.Offset));
    }
    platform::GenerateDdsMips(image);
    return image;
}

bool WriteDdsFile(const std::string& path, const platform::DdsImage& image)
{
    std::vector<uint8_t> bytes;
    return platform::WriteDds(image, bytes) &&
           platform::WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

Texel Checker(int x, int y)
{
    const bool on = ((x / 8) + (y / 8)) % 2 == 0;
    return on ? Texel{255, 0, 255, 255} : Texel{32, 32, 32, 255};
}

// Face colours +x, -x, +y, -y, +z, -z: red, cyan, white-blue sky, brown ground, green, yellow.
Pattern SkyFace(int face, int size)
{
    static const Texel colours[6] = {{220, 40, 40, 255},  {40, 200, 220, 255}, {150, 190, 255, 255},
                                     {110, 80, 50, 255},  {40, 190, 60, 255},  {230, 210, 40, 255}};
    const Texel c = colours[face];
    return [c, size](int, int y) {
        const float light = 1.15f - 0.5f * float(y) / float(size - 1);  // row 0 is the face's top
        return Texel{int(c.r * light), int(c.g * light), int(c.b * light), 255};
    };
}

// A classic arrow: white inside a black outline, the rest clear; the tip is the top-left texel.
// The tank's animated cursor "UI_Cursor_Anim.png": a 5 x 4 sheet of 64-pixel frames, each a
// ring with a gap that turns a twentieth of a circle from frame to frame.
Texel CursorAnim(int x, int y)
{
    const int frame = (y / 64) * 5 + x / 64;
    const float cx = float(x % 64) - 31.5f, cy = float(y % 64) - 31.5f;
    const float r = std::sqrt(cx * cx + cy * cy);
    float a = std::atan2(cy, cx) / 6.2831853f + float(frame) / 20.0f;
    a -= std::floor(a);
    if (r > 20.0f && r < 27.0f && a > 0.08f)
        return {40, 255, 90, 255};
    if (r < 3.0f)
        return {255, 255, 255, 255};
    return {0, 0, 0, 0};
}

// The health frame "UI_HealthBar.png" (233 x 45): a dark bar with a light rim.
Texel HealthBar(int x, int y)
{
    if (x < 2 || y < 2 || x > 230 || y > 42)
        return {220, 220, 220, 255};
    return {30, 34, 40, 200};
}

// One health point "UI_HealthBar_Point.png" (54 x 25): a green block with a dark edge.
Texel HealthPoint(int x, int y)
{
    if (x < 3 || y < 3 || x > 50 || y > 21)
        return {0, 0, 0, 0};
    return {60, 220, 80, 255};
}

// The damage overlay "dmgFeedback.png": red edges fading to a transparent centre (drawn stretched
// over the 1280 x 720 screen).
Texel DamageFeedback(int x, int y)
{
    const float u = std::fabs(float(x) / 255.0f * 2.0f - 1.0f), v = std::fabs(float(y) / 143.0f * 2.0f - 1.0f);
    const float edge = std::fmax(u, v);
    const float alpha = edge < 0.6f ? 0.0f : (edge - 0.6f) / 0.4f;
    return {200, 10, 10, uint8_t(alpha * 220.0f)};
}

Texel Cursor(int x, int y)
{
    static const float outline[][2] = {{0, 0}, {0, 24}, {6, 18.5f}, {10.5f, 28}, {14, 26.5f}, {9.5f, 17}, {17, 17}};
    auto inside = [](int px, int py) {
        // Even-odd rule at the texel's centre.
        const float cx = px + 0.5f, cy = py + 0.5f;
        bool in = false;
        const int n = int(std::size(outline));
        for (int i = 0, j = n - 1; i < n; j = i++)
        {
            const float xi = outline[i][0], yi = outline[i][1], xj = outline[j][0], yj = outline[j][1];
            if ((yi > cy) != (yj > cy) && cx < (xj - xi) * (cy - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    };
    if (inside(x, y) && inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1))
        return {255, 255, 255, 255};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (inside(x + dx, y + dy))
                return {0, 0, 0, 255};
    return {0, 0, 0, 0};
}

Texel Sand(int x, int y)
{
    const float n = 0.6f * SmoothNoise(x / 16.0f, y / 16.0f, 1) + 0.4f * Noise(x, y, 2);
    return {int(190 + 50 * n), int(165 + 45 * n), int(110 + 40 * n), 255};
}

Texel Rock(int x, int y)
{
    const float n = 0.5f * SmoothNoise(x / 32.0f, y / 32.0f, 3) + 0.3f * SmoothNoise(x / 8.0f, y / 8.0f, 4) +
                    0.2f * Noise(x, y, 5);
    const float v = 70 + 110 * n;
    return {int(v), int(v * 0.97f), int(v * 0.92f), 255};
}

Texel Crate(int x, int y)
{
    const int edge = std::min(std::min(x, 127 - x), std::min(y, 127 - y));
    const bool brace = std::abs(x - y) < 6 || edge < 10;
    const float grain = 0.85f + 0.15f * SmoothNoise(x / 3.0f, y / 24.0f, 6);
    const float v = (brace ? 0.75f : 1.0f) * grain;
    return {int(190 * v), int(135 * v), int(70 * v), 255};
}

Texel Quadrants(int x, int y)
{
    const bool right = x >= 32, bottom = y >= 32;
    if (!bottom)
        return right ? Texel{0, 255, 0, 255} : Texel{255, 0, 0, 255};
    return right ? Texel{255, 255, 255, 255} : Texel{0, 0, 255, 255};
}

Texel Bricks(int x, int y)
{
    const int row = y / 16, offset = (row % 2) * 16;
    const bool mortar = y % 16 < 2 || (x + offset) % 32 < 2;
    if (mortar)
        return {200, 195, 185, 255};
    const float n = 0.8f + 0.2f * Noise((x + offset) / 32, row, 7);
    return {int(170 * n), int(70 * n), int(50 * n), 255};
}

// The mortar lines are grooves: their normals tilt away from the brick faces either side.
Texel BricksNormal(int x, int y)
{
    auto depth = [](int px, int py)
    {
        px &= 127;
        py &= 127;
        const int row = py / 16, offset = (row % 2) * 16;
        return py % 16 < 2 || (px + offset) % 32 < 2 ? 1.0f : 0.0f;
    };
    const float dx = depth(x + 1, y) - depth(x - 1, y), dy = depth(x, y + 1) - depth(x, y - 1);
    const float nx = dx * 0.5f, ny = -dy * 0.5f, nz = 1.0f;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    return {int(127.5f * (nx / length + 1)), int(127.5f * (ny / length + 1)), int(127.5f * (nz / length + 1)), 255};
}

// Bright wavy bands over dark water light, tiling in both directions.
Texel Caustics(int x, int y)
{
    const float pi2 = 6.2831853f;
    const float u = float(x) / 128.0f, v = float(y) / 128.0f;
    const float w = std::sin(pi2 * (u * 2 + 0.3f * std::sin(pi2 * v))) * std::sin(pi2 * (v * 3 + 0.3f * std::sin(pi2 * u * 2)));
    const float band = std::pow(std::fabs(w), 0.3f);
    return {int(60 + 150 * band), int(80 + 160 * band), int(100 + 155 * band), 255};
}

Texel Glass(int x, int y)
{
    return {int(120 + x), int(200 - x / 2), 255, int(255 - 4 * y)};
}

Texel CinematicBorders(int, int y)
{
    const bool band = y < 64 || y >= 192;
    return band ? Texel{0, 0, 0, 255} : Texel{0, 0, 0, 0};
}

// The soft round particle "Particle_Soft.png": white, its alpha falling smoothly from the
// centre to nothing at the rim.
Texel ParticleSoft(int x, int y)
{
    const float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
    const float fade = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
    return {255, 255, 255, int(255 * fade * fade * (3 - 2 * fade))};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string folder = std::string(argv[1]) + "/Assets/Textures/";
    bool ok = true;
    auto report = [&](bool written, const char* name) {
        if (!written)
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name);
        ok = ok && written;
    };

    report(WriteDdsFile(folder + "notexture.dds", MakeDds(64, false, {Checker})), "notexture.dds");
    std::vector<Pattern> faces;
    for (int face = 0; face < 6; ++face)
        faces.push_back(SkyFace(face, 128));
    report(WriteDdsFile(folder + "Sky_Cube.dds", MakeDds(128, true, faces)), "Sky_Cube.dds");
    report(platform::WritePngFile(folder + "UI_Default_Cursor.png", MakeImage(34, 34, Cursor)), "UI_Default_Cursor.png");
    report(platform::WritePngFile(folder + "UI_CinematicBorders.png", MakeImage(16, 256, CinematicBorders)),
           "UI_CinematicBorders.png");
    report(platform::WritePngFile(folder + "UI_Cursor_Anim.png", MakeImage(320, 256, CursorAnim)), "UI_Cursor_Anim.png");
    report(platform::WritePngFile(folder + "UI_HealthBar.png", MakeImage(233, 45, HealthBar)), "UI_HealthBar.png");
    report(platform::WritePngFile(folder + "UI_HealthBar_Point.png", MakeImage(54, 25, HealthPoint)),
           "UI_HealthBar_Point.png");
    report(platform::WritePngFile(folder + "dmgFeedback.png", MakeImage(256, 144, DamageFeedback)), "dmgFeedback.png");
    report(platform::WritePngFile(folder + "Sand.png", MakeImage(256, 256, Sand)), "Sand.png");
    report(platform::WritePngFile(folder + "Rock.png", MakeImage(256, 256, Rock)), "Rock.png");
    report(platform::WritePngFile(folder + "Crate.png", MakeImage(128, 128, Crate)), "Crate.png");
    report(platform::WritePngFile(folder + "Quadrants.png", MakeImage(64, 64, Quadrants)), "Quadrants.png");
    report(WriteDdsFile(folder + "Bricks.dds",
                        platform::EncodeDdsBlocks(MakeDds(128, false, {Bricks}), platform::DdsFormat::BC1)),
           "Bricks.dds");
    report(WriteDdsFile(folder + "Glass.dds",
                        platform::EncodeDdsBlocks(MakeDds(64, false, {Glass}), platform::DdsFormat::BC3)),
           "Glass.dds");
    report(platform::WritePngFile(folder + "Bricks_N.png", MakeImage(128, 128, BricksNormal)), "Bricks_N.png");
    report(platform::WritePngFile(folder + "Caustics.png", MakeImage(128, 128, Caustics)), "Caustics.png");
    report(platform::WritePngFile(folder + "Particle_Soft.png", MakeImage(64, 64, ParticleSoft)), "Particle_Soft.png");
    return ok ? 0 : 1;
}
