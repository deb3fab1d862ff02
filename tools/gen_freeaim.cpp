// Writes what the free-aim tank shows and plays that no other generator makes:
//   Assets/Textures/WhitePx.png             one white pixel, the health bar's fill (tinted by code)
//   Assets/Textures/reticlePlaceholder.png  64 x 64 aiming ring with a centre dot
//   Assets/Sounds/Tank_Engine.wav           a one-second low rumble that loops without a click
//   Assets/Sounds/Tank_Gun.wav              a short crack for each shell
//   Assets/Sounds/Tank_Hit.wav              a dull thud when the tank takes damage
// Usage: gen_freeaim <run folder>
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/sound/SoundFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int Rate = 22050;
constexpr double TwoPi = 6.283185307179586;

platform::Image Reticle()
{
    platform::Image image;
    image.Width = image.Height = 64;
    image.Rgba.assign(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const double r = std::hypot(x - 31.5, y - 31.5);
            const bool ring = r > 20.0 && r < 23.0;
            // Four ticks across the ring, with gaps at the centre.
            const bool tick = (std::abs(x - 31.5) < 1.0 || std::abs(y - 31.5) < 1.0) && r > 12.0 && r < 29.0;
            const bool dot = r < 2.0;
            if (!(ring || tick || dot))
                continue;
            uint8_t* p = &image.Rgba[static_cast<size_t>(y * 64 + x) * 4];
            p[0] = 240, p[1] = 250, p[2] = 240, p[3] = 230;
        }
    return image;
}

// Whole cycles of every partial in one second, so the end meets the start.
std::vector<float> Engine()
{
    std::vector<float> out(Rate);
    for (int i = 0; i < Rate; ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        const double throb = 0.7 + 0.3 * std::sin(TwoPi * 8.0 * t);
        const double v =
            std::sin(TwoPi * 55.0 * t) + 0.5 * std::sin(TwoPi * 110.0 * t) + 0.25 * std::sin(TwoPi * 165.0 * t + 0.5);
        out[i] = static_cast<float>(0.3 * throb * v);
    }
    return out;
}

// Noise through a falling envelope; a fixed linear congruential sequence keeps the file the same
// on every build.
std::vector<float> Burst(double seconds, double decay, double tone, double toneMix)
{
    const int frames = static_cast<int>(seconds * Rate);
    std::vector<float> out(static_cast<size_t>(frames));
    uint32_t state = 12345u;
    double smooth = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        smooth += (noise - smooth) * 0.35;
        const double v = (1.0 - toneMix) * smooth + toneMix * std::sin(TwoPi * tone * t);
        out[static_cast<size_t>(i)] = static_cast<float>(0.8 * std::exp(-decay * t) * v);
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_freeaim <run folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(root / "Assets" / "Textures", ec);
    std::filesystem::create_directories(root / "Assets" / "Sounds", ec);
    bool ok = true;
    auto report = [&](bool written, const std::filesystem::path& path)
    {
        if (!written)
            std::fprintf(stderr, "gen_freeaim: cannot write %s\n", path.string().c_str());
        ok = ok && written;
    };
    const platform::Image white{1, 1, {255, 255, 255, 255}};
    const std::filesystem::path textures = root / "Assets" / "Textures";
    report(platform::WritePngFile((textures / "WhitePx.png").string(), white), textures / "WhitePx.png");
    report(platform::WritePngFile((textures / "reticlePlaceholder.png").string(), Reticle()),
           textures / "reticlePlaceholder.png");
    const std::filesystem::path sounds = root / "Assets" / "Sounds";
    struct Sound
    {
        const char* Name;
        std::vector<float> Samples;
    } const out[] = {{"Tank_Engine.wav", Engine()},
                     {"Tank_Gun.wav", Burst(0.18, 30.0, 180.0, 0.3)},
                     {"Tank_Hit.wav", Burst(0.35, 12.0, 70.0, 0.6)}};
    for (const Sound& s : out)
        report(platform::WriteSoundFile((sounds / s.Name).string(), platform::SoundFileKind::Wav16, 1, Rate, s.Samples),
               sounds / s.Name);
    return ok ? 0 : 1;
}
