// Writes the demo sounds into <run folder>/Assets/Sounds/, synthesised here:
//   demo_music.ogg  a 12-second stereo loop of four chords with a plucked bass line
//   demo_beep.wav   a short mono blip for positional effects
// Usage: gen_sounds <run folder>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/sound/SoundFile.h"

namespace
{

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Sine with two soft overtones, so the chords read as an organ-like pad.
double Pad(double freq, double t)
{
    return std::sin(kTwoPi * freq * t) + 0.3 * std::sin(kTwoPi * 2.0 * freq * t) +
           0.1 * std::sin(kTwoPi * 3.0 * freq * t);
}

std::vector<float> MakeMusic()
{
    // A minor, F major, C major, G major; three seconds each. Each chord fades in and out, so the
    // loop point falls on silence and the loop is seamless.
    const int chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-21, -17, -14}, {-14, -10, -7}};
    const int bass[4] = {-24, -28, -33, -26};
    const double chordSeconds = 3.0;
    const int frames = static_cast<int>(4 * chordSeconds * kRate);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const int c = static_cast<int>(t / chordSeconds) % 4;
        const double local = t - c * chordSeconds;
        const double env = std::sin(kTwoPi * 0.5 * local / chordSeconds);
        double left = 0.0;
        double right = 0.0;
        for (int n = 0; n < 3; ++n)
        {
            const double v = Pad(Note(chords[c][n]), t) * env;
            // Spread the chord notes across the stereo field.
            left += v * (1.0 - 0.3 * n);
            right += v * (0.4 + 0.3 * n);
        }
        // Bass plucked on every half second.
        const double beat = std::fmod(local, 0.5);
        const double pluck = std::exp(-6.0 * beat) * std::sin(kTwoPi * Note(bass[c]) * t);
        left += 0.8 * pluck * env;
        right += 0.8 * pluck * env;
        out[static_cast<size_t>(i) * 2] = static_cast<float>(0.18 * left);
        out[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(0.18 * right);
    }
    return out;
}

std::vector<float> MakeBeep()
{
    const int frames = kRate / 5;
    std::vector<float> out(frames);
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double decay = std::exp(-18.0 * t);
        const double tone = std::sin(kTwoPi * 880.0 * t) + 0.25 * std::sin(kTwoPi * 1760.0 * t);
        out[i] = static_cast<float>(0.6 * attack * decay * tone);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_sounds <run folder>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Assets" / "Sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string music = (dir / "demo_music.ogg").string();
    const std::string beep = (dir / "demo_beep.wav").string();
    if (!platform::WriteSoundFile(music, platform::SoundFileKind::OggVorbis, 2, kRate, MakeMusic()))
    {
        std::fprintf(stderr, "gen_sounds: cannot write %s\n", music.c_str());
        return 1;
    }
    if (!platform::WriteSoundFile(beep, platform::SoundFileKind::Wav16, 1, kRate, MakeBeep()))
    {
        std::fprintf(stderr, "gen_sounds: cannot write %s\n", beep.c_str());
        return 1;
    }
    return 0;
}
