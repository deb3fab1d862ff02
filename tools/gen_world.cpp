// Writes the world objects' content into the run folder: the level-2 plate textures
// "Lvl2Plate_Off.png" (a dark plate with a dim ring) and "Lvl2Plate_On.png" (the ring lit
// green), and the sounds "trees_fall.ogg" (a creak and a crashing rustle), "gate_slide.wav" (a
// low grinding hum) and "crate_break.wav" (a splintering crack). Noise comes from a fixed
// generator, so every build writes the same files.

#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/sound/SoundFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The sample loops and the file writer share this rate; the frame counts below are worked out from
// it too.
constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// A 32-bit xorshift generator. Each sound creates its own and so starts from the same seed, which
// means that changing one sound leaves the noise in the others as it was.
struct Noise
{
    // The seed must not be zero: shifts and exclusive-ors of zero stay zero, and the noise would
    // be a constant -1.
    uint32_t State = 0x9E3779B9u;
    double Next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        // Dividing by 2^31 maps the state to the range -1 to 1; a state of 2^31 gives 0.
        return static_cast<double>(State) / 2147483648.0 - 1.0;
    }
};

// The lit and unlit plates share all their geometry and differ only in the colour of the ring and
// the centre mark, so swapping one for the other moves nothing.
platform::Image Plate(bool lit)
{
    constexpr int size = 128;
    platform::Image image;
    image.Width = image.Height = size;
    image.Rgba.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Offsets from the middle taken at pixel centres, from -63.5 to 63.5, so both halves
            // match.
            const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool border = x < 6 || y < 6 || x >= size - 6 || y >= size - 6;
            // A band between radii 34 and 46, clear of the border, which begins 58 pixels from the
            // middle.
            const bool ring = std::fabs(r - 40.0f) < 6.0f;
            // A plain upright bar, 16 pixels wide and 44 tall. Its corners reach a radius of about
            // 23, so a gap remains before the ring.
            const bool arrow = std::fabs(dx) < 8.0f && std::fabs(dy) < 22.0f;
            float c[3] = {0.28f, 0.29f, 0.31f};
            if (border)
                c[0] = c[1] = c[2] = 0.15f;
            if (ring || arrow)
            {
                if (lit)
                {
                    c[0] = 0.3f;
                    c[1] = 1.0f;
                    c[2] = 0.35f;
                }
                else
                {
                    c[0] = 0.5f;
                    c[1] = 0.2f;
                    c[2] = 0.15f;
                }
            }
            uint8_t* p = &image.Rgba[(size_t(y) * size + x) * 4];
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    return image;
}

std::vector<float> TreesFall()
{
    // The multiplication must come first: 44100 * 3 / 2 is 66150 frames, or 1.5 s, while 3 / 2 on
    // its own would be 1 in integers.
    const int frames = kRate * 3 / 2;
    std::vector<float> out(frames);
    Noise noise;
    double smooth = 0.0, phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / kRate;
        // The pitch wavers between 50 and 130 Hz, so the phase is summed step by step. Multiplying
        // the current frequency by t instead would make the swings grow with time.
        phase += kTwoPi * (90.0 + 40.0 * std::sin(t * 9.0)) / kRate;
        // A simple low-pass filter: each step moves 15% of the way to the new noise value, which
        // dulls the hiss. It runs from the first frame, so it has settled when the crash begins.
        smooth += 0.15 * (noise.Next() - smooth);
        const double creak = std::sin(phase) * std::exp(-3.0 * t) * (t < 0.6 ? 1.0 : 0.0);
        // The crash enters at 0.5 s and the creak stops at 0.6 s, so the two overlap briefly. The
        // factor 2.5 makes up for the level lost in the filter.
        const double crash = t > 0.5 ? smooth * 2.5 * std::exp(-3.5 * (t - 0.5)) : 0.0;
        out[i] = float(0.5 * (creak * 0.6 + crash));
    }
    return out;
}

std::vector<float> GateSlide()
{
    const int frames = kRate;
    std::vector<float> out(frames);
    Noise noise;
    double smooth = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / kRate;
        // A smaller step than in TreesFall lets less of the high noise through, giving a rumble
        // instead of a rustle.
        smooth += 0.05 * (noise.Next() - smooth);
        const double hum = std::sin(kTwoPi * 55.0 * t) + 0.5 * std::sin(kTwoPi * 110.0 * t);
        // Fades in over 50 ms and out over the last 100 ms to avoid clicks; at t = 0.95 the factor
        // is 0.5. The 1.0 in the second term is the sound's length in seconds and must follow
        // frames if that changes.
        const double envelope = std::min(1.0, t / 0.05) * std::min(1.0, (1.0 - t) / 0.1);
        out[i] = float(0.35 * envelope * (hum * 0.5 + smooth * 3.0));
    }
    return out;
}

std::vector<float> CrateBreak()
{
    const int frames = kRate / 2;
    std::vector<float> out(frames);
    Noise noise;
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / kRate;
        // The noise is left unfiltered for a sharp attack and falls to 1/e within 40 ms. By the
        // end at 0.5 s it is practically silent, so no fade-out is needed.
        const double crack = noise.Next() * std::exp(-25.0 * t);
        const double knock = std::sin(kTwoPi * 180.0 * t) * std::exp(-30.0 * t);
        // The peak is at most 0.6 * 1.5 = 0.9, within range without a clamp.
        out[i] = float(0.6 * (crack + 0.5 * knock));
    }
    return out;
}

// Reports a failure with the full path and passes it on as false, which is what ends the chain in
// main.
bool WriteSound(const std::filesystem::path& path, platform::SoundFileKind kind, const std::vector<float>& samples)
{
    if (platform::WriteSoundFile(path.string(), kind, 1, kRate, samples))
        return true;
    std::fprintf(stderr, "gen_world: cannot write %s\n", path.string().c_str());
    return false;
}

bool WriteImage(const std::filesystem::path& path, const platform::Image& image)
{
    if (platform::WritePngFile(path.string(), image))
        return true;
    std::fprintf(stderr, "gen_world: cannot write %s\n", path.string().c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_world <run folder>\n");
        return 2;
    }
    const std::filesystem::path assets = std::filesystem::path(argv[1]) / "Assets";
    // With an error code given, create_directories does not throw; folders that already exist are
    // no error.
    std::error_code ec;
    std::filesystem::create_directories(assets / "Sounds", ec);
    std::filesystem::create_directories(assets / "Textures", ec);
    // The && chain runs from left to right and stops at the first failure, so later pictures and
    // sounds are then neither computed nor written.
    const bool ok = WriteImage(assets / "Textures" / "Lvl2Plate_Off.png", Plate(false)) &&
                    WriteImage(assets / "Textures" / "Lvl2Plate_On.png", Plate(true)) &&
                    WriteSound(assets / "Sounds" / "trees_fall.ogg", platform::SoundFileKind::OggVorbis, TreesFall()) &&
                    WriteSound(assets / "Sounds" / "gate_slide.wav", platform::SoundFileKind::Wav16, GateSlide()) &&
                    WriteSound(assets / "Sounds" / "crate_break.wav", platform::SoundFileKind::Wav16, CrateBreak());
    return ok ? 0 : 1;
}
