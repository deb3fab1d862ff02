// Writes the content of the player's weapons into <run folder>/Assets/:
//   Textures/UI_WW_Slot_<weapon>.png  the weapon wheel's 128 x 128 slot image of each weapon: a
//                                     dark rounded tile with the weapon's colour and emblem
//   Textures/Shield_Hex.png           the hexagon-dotted texture of the defence shield bubble
//   Sounds/weap_*.wav                 the gun shot, the laser's charge and beam, the rocket
//                                     launch and the pick-up chime
// Usage: gen_weapons <run folder>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/sound/SoundFile.h"

namespace
{

// Samples per second, used both to turn a sample index into seconds and as the rate handed to the
// file writer, so a sound keeps its pitch and length.
constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

struct Colour
{
    float r, g, b;
};

// The emblem of a slot: coverage 0..1 at a point of the tile, with u, v in -1..1.
using Emblem = std::function<float(float u, float v)>;

float Smooth(float edge, float x) { return std::clamp((edge - x) * 24.0f + 0.5f, 0.0f, 1.0f); }

// Paints each pixel in layers: a dark base lightened by the rim, then the weapon's colour mixed in
// by the emblem's coverage, with the tile's own coverage as alpha.
platform::Image SlotImage(Colour colour, const Emblem& emblem)
{
    const int size = 128;
    platform::Image image;
    image.Width = size;
    image.Height = size;
    image.Rgba.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Sampling at pixel centres keeps the tile symmetric: x = 0 gives u = -0.992 and x =
            // 127 gives 0.992.
            const float u = (x + 0.5f) / size * 2.0f - 1.0f, v = (y + 0.5f) / size * 2.0f - 1.0f;
            // A rounded square tile with a light rim.
            const float qx = std::fmax(std::fabs(u) - 0.7f, 0.0f), qy = std::fmax(std::fabs(v) - 0.7f, 0.0f);
            // Distance from an inner square of half size 0.7, zero inside it. Along an axis the
            // tile therefore ends at 0.7 + 0.26 = 0.96, just within the picture, and its corners
            // come out round.
            const float corner = std::sqrt(qx * qx + qy * qy);
            const float tile = Smooth(0.26f, corner);
            // What is left of the tile after taking away a slightly smaller one: a band from 0.2
            // to 0.26. At corner = 0.23 tile is 1 and the inner shape 0, so the rim is full.
            const float rim = tile * (1.0f - Smooth(0.2f, corner));
            // Multiplying by the tile keeps an emblem from colouring pixels beyond the tile's
            // edge.
            const float mark = emblem(u, v) * tile;
            float r = 0.08f + 0.6f * rim, g = 0.1f + 0.6f * rim, b = 0.14f + 0.6f * rim;
            r += (colour.r - r) * mark;
            g += (colour.g - g) * mark;
            b += (colour.b - b) * mark;
            uint8_t* p = &image.Rgba[(size_t(y) * size + x) * 4];
            // The clamp comes before the cast because converting an out-of-range float to uint8_t
            // is undefined. The cast drops the fraction, so 0.74 becomes 188.
            p[0] = uint8_t(std::clamp(r, 0.0f, 1.0f) * 255.0f);
            p[1] = uint8_t(std::clamp(g, 0.0f, 1.0f) * 255.0f);
            p[2] = uint8_t(std::clamp(b, 0.0f, 1.0f) * 255.0f);
            p[3] = uint8_t(tile * 255.0f);
        }
    return image;
}

// A bar along u, soft across its height but cut hard at x0 and x1. Swapping the first two
// arguments turns it upright, as one of the slots in main does.
float Bar(float u, float v, float x0, float x1, float halfHeight)
{
    return (u > x0 && u < x1) ? Smooth(halfHeight, std::fabs(v)) : 0.0f;
}

// The 32-pixel cell goes into 256 exactly eight times, which is what lets the pattern continue
// over the edges; a new size must stay a multiple of the cell.
platform::Image ShieldTexture()
{
    const int size = 256;
    platform::Image image;
    image.Width = size;
    image.Height = size;
    image.Rgba.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // A lattice of soft rings, tiling at the texture's edges.
            const float u = std::fmod(x / 32.0f, 1.0f) - 0.5f, v = std::fmod(y / 32.0f, 1.0f) - 0.5f;
            // A bell curve around radius 0.35 of a cell, about 11 pixels: 1 on the circle and down
            // to 1/e some 1.8 pixels to either side.
            const float ring = std::exp(-std::pow((std::sqrt(u * u + v * v) - 0.35f) * 18.0f, 2.0f));
            uint8_t* p = &image.Rgba[(size_t(y) * size + x) * 4];
            // ring lies in 0..1, so the sums end at 255 at most and need no clamp. Alpha starts at
            // 90, which leaves the gaps between rings tinted rather than clear.
            p[0] = uint8_t(120 + 135 * ring);
            p[1] = uint8_t(200 + 55 * ring);
            p[2] = 255;
            p[3] = uint8_t(90 + 165 * ring);
        }
    return image;
}

// Mono samples of the given length from a function of time.
std::vector<float> Synth(double seconds, const std::function<double(double)>& f)
{
    // The length is cut to whole samples: 0.25 s gives 11025. Values beyond -1..1 are clipped
    // below, so a formula may overshoot.
    std::vector<float> out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(std::clamp(f(double(i) / kRate), -1.0, 1.0));
    return out;
}

// A repeatable noise in -1..1.
double Noise(double t)
{
    // The fractional part of a large sine stands in for a random number. It depends on t alone and
    // keeps no state, so the same sample time gives the same noise wherever it is used.
    const double s = std::sin(t * 12.9898 * kRate) * 43758.5453;
    return 2.0 * (s - std::floor(s)) - 1.0;
}

// Stops at the first sound that cannot be written; those before it stay on disk.
bool WriteSounds(const std::filesystem::path& dir)
{
    struct Sound
    {
        const char* name;
        double seconds;
        std::function<double(double)> f;
    };
    // Each formula is a gain, an envelope and a tone or noise. The gun can peak near 1.3 and
    // relies on the clipping in Synth. The charge has t inside its frequency term, so its pitch
    // climbs by 1000 Hz per second, from 200 to 1200 Hz, not by the 500 that stands there.
    const Sound sounds[] = {
        {"weap_gun.wav", 0.25, [](double t) { return 0.8 * std::exp(-18.0 * t) * (Noise(t) * 0.7 + std::sin(kTwoPi * 90.0 * t)); }},
        {"weap_laser_charge.wav", 1.0,
         [](double t) { return 0.4 * std::min(1.0, t * 4.0) * std::sin(kTwoPi * (200.0 + 500.0 * t) * t); }},
        {"weap_laser_fire.wav", 0.6,
         [](double t) { return 0.5 * std::exp(-3.0 * t) * std::sin(kTwoPi * 880.0 * t + 3.0 * std::sin(kTwoPi * 30.0 * t)); }},
        {"weap_rocket.wav", 0.5, [](double t) { return 0.6 * std::exp(-5.0 * t) * Noise(t) * (0.5 + 0.5 * std::sin(kTwoPi * 40.0 * t)); }},
        {"weap_pickup.wav", 0.35,
         [](double t) { return 0.5 * std::exp(-8.0 * t) * std::sin(kTwoPi * (t < 0.12 ? 660.0 : 990.0) * t); }},
    };
    for (const Sound& s : sounds)
        if (!platform::WriteSoundFile((dir / s.name).string(), platform::SoundFileKind::Wav16, 1, kRate,
                                      Synth(s.seconds, s.f)))
        {
            std::fprintf(stderr, "gen_weapons: cannot write %s\n", s.name);
            return false;
        }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_weapons <run folder>\n");
        return 1;
    }
    const std::filesystem::path textures = std::filesystem::path(argv[1]) / "Assets" / "Textures";
    const std::filesystem::path sounds = std::filesystem::path(argv[1]) / "Assets" / "Sounds";
    // Folders that already exist are no error, so the tool can run again over its own output. This
    // overload reports a real failure by throwing.
    std::filesystem::create_directories(textures);
    std::filesystem::create_directories(sounds);

    struct Slot
    {
        const char* name;
        Colour colour;
        Emblem emblem;
    };
    // Taking the larger of two coverages joins shapes without adding up where they overlap: the
    // rocket pod is two bars centred at v = -0.25 and 0.25, and the last slot a bar ending in a
    // disc. In the fire slot, doubling u * u narrows a circle of radius 0.45 to a half width of
    // about 0.32.
    const Slot slots[] = {
        {"UI_WW_Slot_RocketPod.png", {0.85f, 0.35f, 0.2f},
         [](float u, float v) { return std::fmax(Bar(u, v + 0.25f, -0.5f, 0.5f, 0.12f), Bar(u, v - 0.25f, -0.5f, 0.5f, 0.12f)); }},
        {"UI_WW_Slot_Fire.png", {1.0f, 0.6f, 0.1f},
         [](float u, float v) { return Smooth(0.45f, std::sqrt(u * u * 2.0f + (v - 0.1f) * (v - 0.1f))); }},
        {"UI_WW_Slot_Zelnnon.png", {0.3f, 0.65f, 1.0f}, [](float u, float v) { return Bar(v, u, -0.6f, 0.6f, 0.08f); }},
        {"UI_WW_Slot_HS_MkIII.png", {0.9f, 0.25f, 0.75f},
         [](float u, float v) { return std::fmax(Bar(u, v, -0.5f, 0.4f, 0.1f), Smooth(0.2f, std::hypot(u - 0.4f, v))); }},
    };
    for (const Slot& slot : slots)
        if (!platform::WritePngFile((textures / slot.name).string(), SlotImage(slot.colour, slot.emblem)))
        {
            std::fprintf(stderr, "gen_weapons: cannot write %s\n", slot.name);
            return 1;
        }
    if (!platform::WritePngFile((textures / "Shield_Hex.png").string(), ShieldTexture()))
        return 1;
    return WriteSounds(sounds) ? 0 : 1;
}
