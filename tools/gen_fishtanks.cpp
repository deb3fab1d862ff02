// Writes the fish tanks' sounds into <run folder>/Assets/Sounds: the cannon's dull thump and the
// metallic clank of a hit. Noise comes from a fixed generator, so every build writes the same
// files.

#include "engine/platform/sound/SoundFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// A small fixed noise source in -1..1.
struct Noise
{
    uint32_t State = 0x2545F491u;
    double Next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return static_cast<double>(State) / 2147483648.0 - 1.0;
    }
};

// A falling low tone under a burst of filtered noise.
std::vector<float> MakeCannon()
{
    const int frames = kRate * 2 / 5;
    std::vector<float> out(frames);
    Noise noise;
    double smooth = 0.0;
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double freq = 55.0 + 90.0 * std::exp(-14.0 * t);
        phase += kTwoPi * freq / kRate;
        smooth += 0.08 * (noise.Next() - smooth);
        const double attack = std::min(1.0, t / 0.003);
        const double body = std::sin(phase) * std::exp(-7.0 * t);
        const double blast = smooth * 3.0 * std::exp(-16.0 * t);
        out[i] = static_cast<float>(0.7 * attack * (body + blast));
    }
    return out;
}

// Three inharmonic partials that ring briefly, like struck sheet metal.
std::vector<float> MakeDamage()
{
    const int frames = kRate / 4;
    std::vector<float> out(frames);
    Noise noise;
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double ring = std::sin(kTwoPi * 523.0 * t) + 0.6 * std::sin(kTwoPi * 1187.0 * t) +
                            0.35 * std::sin(kTwoPi * 2243.0 * t);
        const double click = noise.Next() * std::exp(-120.0 * t);
        out[i] = static_cast<float>(0.35 * (ring * std::exp(-20.0 * t) + click));
    }
    return out;
}

bool Write(const std::filesystem::path& path, const std::vector<float>& samples)
{
    if (platform::WriteSoundFile(path.string(), platform::SoundFileKind::Wav16, 1, kRate, samples))
        return true;
    std::fprintf(stderr, "gen_fishtanks: cannot write %s\n", path.string().c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_fishtanks <run folder>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Assets" / "Sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!Write(dir / "FishTank_Cannon.wav", MakeCannon()) || !Write(dir / "FishTank_Damage.wav", MakeDamage()))
        return 1;
    return 0;
}
