// Writes the levels' music into <run folder>/Assets/Sounds, one looping stereo track per level:
//   level1_music.ogg  the shore: a bright major groove at 112 beats a minute, bass, plucked
//                     chords and a whistled lead over a soft kick, 16 bars of 4 beats
//   level2_music.ogg  the compound: a dark minor pulse at 96 beats a minute, a throbbing low
//                     bass, a ticking hat and a slow organ line, 12 bars of 4 beats
//   arena_music.ogg   the arena: a driving minor run at 132 beats a minute, a sixteenth
//                     arpeggio, eighth bass, kick and snare and a saw lead, 16 bars of 4 beats
//   laserlevel_music.ogg the laser room: a tense F# minor pulse at 124 beats a minute, a
//                     sixteenth square bass on one note, a half-step pad that will not resolve,
//                     high sine pings and a falling zap every second bar, 16 bars of 4 beats
//   level3_music.ogg  the factory: a heavy C minor machine at 100 beats a minute, a square bass
//                     riff with a tritone, anvil clanks of clashing partials, a hiss like steam
//                     and a shuffling hat, 12 bars of 4 beats
//   boss_music.ogg    the boss: a big D minor charge at 152 beats a minute, eighth kicks, a
//                     snare on two and four, octave saw bass, stacked power chords and a rising
//                     lead with a timpani roll into every fourth bar, 16 bars of 4 beats
// Every track is a whole number of bars and every note dies out inside its bar, so the end
// joins the start without a click.
// Usage: gen_levelmusic <run folder>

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

double Midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Track
{
    double Bpm = 120.0;
    int Bars = 8;
    std::vector<float> Left, Right;

    double Beat() const { return 60.0 / Bpm; }
    int Frames() const { return int(Bars * 4 * Beat() * kRate); }
    void Open()
    {
        Left.assign(size_t(Frames()), 0.0f);
        Right.assign(size_t(Frames()), 0.0f);
    }
    // A note from beat `at` lasting `beats`, its wave shaped by `wave` (phase in cycles), decaying
    // at `decay` per second and faded out over its last 10 ms; `pan` -1 left to +1 right.
    template <typename Wave>
    void Note(double at, double beats, double freq, double gain, double decay, double pan, Wave wave)
    {
        const int start = int(at * Beat() * kRate);
        const int length = int(beats * Beat() * kRate);
        const double l = gain * std::sqrt(0.5 * (1.0 - pan));
        const double r = gain * std::sqrt(0.5 * (1.0 + pan));
        for (int i = 0; i < length && start + i < Frames(); ++i)
        {
            const double t = double(i) / kRate;
            const double tail = std::fmin(1.0, double(length - i) / (0.01 * kRate));
            const double attack = std::fmin(1.0, t / 0.004);
            const double v = wave(freq * t) * std::exp(-decay * t) * tail * attack;
            Left[size_t(start + i)] += float(l * v);
            Right[size_t(start + i)] += float(r * v);
        }
    }
    std::vector<float> Interleaved() const
    {
        std::vector<float> out(Left.size() * 2);
        float peak = 0.0f;
        for (size_t i = 0; i < Left.size(); ++i)
            peak = std::fmax(peak, std::fmax(std::fabs(Left[i]), std::fabs(Right[i])));
        const float scale = peak > 0.0f ? 0.8f / peak : 1.0f;
        for (size_t i = 0; i < Left.size(); ++i)
        {
            out[i * 2] = Left[i] * scale;
            out[i * 2 + 1] = Right[i] * scale;
        }
        return out;
    }
};

double Sine(double cycles)
{
    return std::sin(kTwoPi * cycles);
}
double Saw(double cycles)
{
    return 2.0 * (cycles - std::floor(cycles)) - 1.0;
}
double Square(double cycles)
{
    return cycles - std::floor(cycles) < 0.5 ? 0.6 : -0.6;
}

// A fixed noise for the drums, the same in every build.
struct Noise
{
    uint32_t State = 0x2545F491u;
    double Next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return double(State) / 2147483648.0 - 1.0;
    }
};

void Kick(Track& track, double at)
{
    track.Note(at, 0.5, 1.0, 0.9, 9.0, 0.0, [](double c) { return std::sin(kTwoPi * 55.0 * std::sqrt(c) * 0.9); });
}

void Hat(Track& track, double at, Noise& noise, double gain)
{
    track.Note(at, 0.25, 1.0, gain, 40.0, 0.3, [&noise](double) { return noise.Next(); });
}

// The shore: I - vi - IV - V in C major, bass on the beat, chords on the off-beats, a lead
// that answers every second bar.
std::vector<float> ShoreTrack()
{
    Track track;
    track.Bpm = 112.0;
    track.Bars = 16;
    track.Open();
    Noise noise;
    const int roots[4] = {48, 45, 41, 43}; // C, A, F, G
    const int thirds[4] = {4, 3, 4, 4};
    const int lead[8] = {76, 74, 72, 74, 76, 79, 77, 74};
    for (int bar = 0; bar < track.Bars; ++bar)
    {
        const int chord = bar / 2 % 4;
        const double b0 = bar * 4.0;
        const int root = roots[chord];
        for (int beat = 0; beat < 4; ++beat)
        {
            Kick(track, b0 + beat);
            Hat(track, b0 + beat + 0.5, noise, 0.12);
            track.Note(b0 + beat, 0.9, Midi(root - 12 + (beat == 3 ? 7 : 0)), 0.45, 3.0, -0.1, Saw);
            for (int n : {0, thirds[chord], 7})
                track.Note(b0 + beat + 0.5, 0.45, Midi(root + 12 + n), 0.12, 6.0, 0.4, Square);
        }
        if (bar % 2 == 1)
            for (int k = 0; k < 4; ++k)
                track.Note(b0 + k, 0.95, Midi(lead[(bar / 2 % 2) * 4 + k]), 0.22, 1.5, -0.35, Sine);
    }
    return track.Interleaved();
}

// The compound: i - VI - VII - i in D minor, a bass that throbs in eighths, a ticking hat and
// a slow organ line held for two beats at a time.
std::vector<float> CompoundTrack()
{
    Track track;
    track.Bpm = 96.0;
    track.Bars = 12;
    track.Open();
    Noise noise;
    const int roots[4] = {38, 46, 48, 38}; // D, Bb, C, D
    const int organ[6] = {62, 65, 64, 62, 60, 57};
    for (int bar = 0; bar < track.Bars; ++bar)
    {
        const int chord = bar / 3 % 4;
        const double b0 = bar * 4.0;
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            const double at = b0 + eighth * 0.5;
            track.Note(at, 0.48, Midi(roots[chord] - 12), eighth % 2 ? 0.3 : 0.5, 5.0, 0.0, Saw);
            Hat(track, at + 0.25, noise, eighth % 4 == 2 ? 0.16 : 0.07);
        }
        Kick(track, b0);
        Kick(track, b0 + 2.5);
        for (int half = 0; half < 2; ++half)
        {
            const int note = organ[(bar * 2 + half) % 6];
            track.Note(b0 + half * 2.0, 1.95, Midi(note), 0.16, 0.4, 0.3,
                       [](double c) { return 0.6 * Sine(c) + 0.3 * Sine(2.0 * c) + 0.1 * Sine(3.0 * c); });
        }
    }
    return track.Interleaved();
}

// The arena: a driving E minor run at 132 beats a minute, i - VI - III - VII, a sixteenth-note
// arpeggio over eighth-note bass, a snare on two and four and a saw lead every fourth bar.
std::vector<float> ArenaTrack()
{
    Track track;
    track.Bpm = 132.0;
    track.Bars = 16;
    track.Open();
    Noise noise;
    const int roots[4] = {40, 48, 43, 50}; // E, C, G, D
    const int thirds[4] = {3, 4, 4, 4};
    const int lead[8] = {71, 74, 76, 79, 78, 76, 74, 71};
    for (int bar = 0; bar < track.Bars; ++bar)
    {
        const int chord = bar % 4;
        const double b0 = bar * 4.0;
        const int root = roots[chord];
        for (int beat = 0; beat < 4; ++beat)
        {
            Kick(track, b0 + beat);
            if (beat % 2 == 1)
                track.Note(b0 + beat, 0.5, 1.0, 0.35, 14.0, -0.1, [&noise](double) { return noise.Next(); });
            Hat(track, b0 + beat + 0.5, noise, 0.08);
        }
        for (int eighth = 0; eighth < 8; ++eighth)
            track.Note(b0 + eighth * 0.5, 0.48, Midi(root - 12 + (eighth == 7 ? 7 : 0)), 0.4, 4.0, 0.0, Saw);
        const int arp[4] = {0, thirds[chord], 7, 12};
        for (int s = 0; s < 16; ++s)
            track.Note(b0 + s * 0.25, 0.24, Midi(root + 24 + arp[s % 4]), 0.1, 8.0, 0.45, Square);
        if (bar % 4 == 3)
            for (int k = 0; k < 8; ++k)
                track.Note(b0 + k * 0.5, 0.48, Midi(lead[k]), 0.16, 2.0, -0.4, Saw);
    }
    return track.Interleaved();
}

// The laser room: F# minor held over a bass that never moves off its note, a pad that slides a
// half step up and back (i - bII) so it never settles, pings high above and a zap falling from
// high to low at the end of every second bar.
std::vector<float> LaserTrack()
{
    Track track;
    track.Bpm = 124.0;
    track.Bars = 16;
    track.Open();
    Noise noise;
    const int pads[2] = {54, 55}; // F#, G
    const int pings[8] = {85, 90, 88, 85, 90, 93, 92, 88};
    for (int bar = 0; bar < track.Bars; ++bar)
    {
        const double b0 = bar * 4.0;
        const int pad = pads[bar / 2 % 2];
        for (int beat = 0; beat < 4; ++beat)
        {
            Kick(track, b0 + beat);
            Hat(track, b0 + beat + 0.5, noise, 0.1);
        }
        for (int s = 0; s < 16; ++s)
        {
            track.Note(b0 + s * 0.25 + 0.125, 0.12, 1.0, 0.03, 60.0, -0.3, [&noise](double) { return noise.Next(); });
            track.Note(b0 + s * 0.25, 0.24, Midi(30 + (s % 4 == 3 ? 12 : 0)), s % 4 == 0 ? 0.4 : 0.25, 10.0, 0.0,
                       Square);
        }
        // The pad: two detuned saws a minor third apart, held for the whole bar.
        for (int n : {0, 3, 7})
            track.Note(b0, 3.95, Midi(pad + n), 0.05, 0.2, n == 3 ? -0.5 : 0.5,
                       [](double c) { return 0.5 * Saw(c) + 0.5 * Saw(c * 1.006); });
        for (int k = 0; k < 4; ++k)
            track.Note(b0 + k + (bar % 2 ? 0.75 : 0.0), 0.24, Midi(pings[(bar % 2) * 4 + k]), 0.12, 12.0,
                       k % 2 ? 0.6 : -0.6, Sine);
        if (bar % 2 == 1)
            track.Note(b0 + 3.0, 0.95, 1.0, 0.2, 3.0, 0.2,
                       [](double c) { return Square(2400.0 * c - 2000.0 * c * c); });
    }
    return track.Interleaved();
}

// An anvil: partials that do not belong to one note, so it clangs rather than sings.
void Clank(Track& track, double at, double freq, double gain, double pan)
{
    track.Note(at, 0.45, freq, gain, 11.0, pan,
               [](double c) { return 0.5 * Sine(c) + 0.3 * Sine(2.76 * c) + 0.2 * Sine(5.4 * c); });
}

// The factory: a stamping C minor riff (C C Eb F# G, the tritone its grind), a clank on every
// off-beat of a machine that skips a step, steam on the fourth beat of every bar and a low hum.
std::vector<float> FactoryTrack()
{
    Track track;
    track.Bpm = 100.0;
    track.Bars = 12;
    track.Open();
    Noise noise;
    const int riff[8] = {36, 36, 39, 36, 42, 43, 36, 34}; // C C Eb C F# G C Bb
    const int shift[4] = {0, 0, 3, -2};
    for (int bar = 0; bar < track.Bars; ++bar)
    {
        const double b0 = bar * 4.0;
        const int up = shift[bar / 3 % 4];
        Kick(track, b0);
        Kick(track, b0 + 1.5);
        Kick(track, b0 + 2.0);
        track.Note(b0 + 3.0, 0.5, 1.0, 0.3, 12.0, 0.0, [&noise](double) { return noise.Next(); });
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            const double at = b0 + eighth * 0.5;
            track.Note(at, 0.45, Midi(riff[eighth] + up), 0.35, 6.0, -0.1, Square);
            Hat(track, at + (eighth % 2 ? 0.2 : 0.0), noise, eighth % 2 ? 0.05 : 0.09);
            if (eighth % 2 == 1 && eighth != 5)
                Clank(track, at, eighth == 7 ? 620.0 : 440.0, 0.14, eighth == 3 ? -0.5 : 0.5);
        }
        // Steam: a long soft hiss that swells out of the third beat.
        track.Note(b0 + 2.5, 1.45, 1.0, 0.06, 1.0, 0.3, [&noise](double) { return noise.Next(); });
        track.Note(b0, 3.95, Midi(24 + up), 0.2, 0.3, 0.0,
                   [](double c) { return 0.7 * Sine(c) + 0.3 * Sine(3.0 * c); });
    }
    return track.Interleaved();
}

// The boss: D minor at full tilt, i - bVI - bVII - v, kicks on every eighth, octave saw bass,
// power chords hit on one, the and of two and four, a lead climbing through each four bars and
// a timpani roll leading into the next four.
std::vector<float> BossTrack()
{
    Track track;
    track.Bpm = 152.0;
    track.Bars = 16;
    track.Open();
    Noise noise;
    const int roots[4] = {38, 46, 48, 45}; // D, Bb, C, A
    const int lead[16] = {74, 77, 81, 79, 77, 74, 76, 77, 79, 81, 82, 81, 79, 77, 76, 73};
    for (int bar = 0; bar < track.Bars; ++bar)
    {
        const int chord = bar / 2 % 4;
        const double b0 = bar * 4.0;
        const int root = roots[chord];
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            const double at = b0 + eighth * 0.5;
            Kick(track, at);
            track.Note(at, 0.48, Midi(root - 12 + (eighth % 2 ? 12 : 0)), 0.4, 5.0, 0.0, Saw);
            Hat(track, at + 0.25, noise, 0.06);
        }
        for (int beat : {1, 3})
            track.Note(b0 + beat, 0.5, 1.0, 0.45, 12.0, -0.1, [&noise](double) { return noise.Next(); });
        for (double hit : {0.0, 1.5, 3.0})
            for (int n : {0, 7, 12})
                track.Note(b0 + hit, hit == 1.5 ? 1.45 : 0.95, Midi(root + 12 + n), 0.09, 1.8, n == 7 ? -0.4 : 0.4,
                           [](double c) { return 0.6 * Saw(c) + 0.4 * Saw(c * 1.004); });
        for (int k = 0; k < 4; ++k)
            track.Note(b0 + k, 0.95, Midi(lead[(bar % 4) * 4 + k]), 0.14, 1.2, -0.3,
                       [](double c) { return 0.7 * Saw(c) + 0.3 * Sine(2.0 * c); });
        if (bar % 4 == 3)
            for (int s = 0; s < 8; ++s)
                track.Note(b0 + 2.0 + s * 0.25, 0.24, Midi(26), 0.2 + 0.05 * s, 6.0, 0.0,
                           [](double c) { return Sine(c) * (0.8 + 0.2 * Sine(3.0 * c)); });
    }
    return track.Interleaved();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_levelmusic <run folder>\n");
        return 2;
    }
    const std::filesystem::path sounds = std::filesystem::path(argv[1]) / "Assets" / "Sounds";
    std::error_code ec;
    std::filesystem::create_directories(sounds, ec);
    bool ok = true;
    auto write = [&](const char* name, const std::vector<float>& samples)
    {
        const std::string path = (sounds / name).string();
        const bool written = platform::WriteSoundFile(path, platform::SoundFileKind::OggVorbis, 2, kRate, samples);
        if (!written)
            std::fprintf(stderr, "gen_levelmusic: cannot write %s\n", path.c_str());
        ok = ok && written;
    };
    write("level1_music.ogg", ShoreTrack());
    write("level2_music.ogg", CompoundTrack());
    write("arena_music.ogg", ArenaTrack());
    write("laserlevel_music.ogg", LaserTrack());
    write("level3_music.ogg", FactoryTrack());
    write("boss_music.ogg", BossTrack());
    return ok ? 0 : 1;
}
