// Writes the pictures and sounds of the narrative, quest-log and countdown panels into
// <run folder>/Assets:
//   Textures/UI_Narrative_Comm2.png   the radio operator's portrait (square)
//   Textures/UI_Narrative_Text2.png   the wide amber-framed text backdrop
//   Textures/UI_TimerOverlay.png      the round countdown frame
//   Textures/UI_Questlog_Overlay.png, _Tick.png, _Cross.png and the eleven message pictures,
//                                     each message's text drawn in with the game's font
//   Sounds/narrative_voice_*.wav      radio voice lines: a buzzing voice-like babble in syllables
//   Sounds/demo_music_alt.ogg         a second, brighter music loop for the music change
// Usage: gen_narrative <run folder>

#include "engine/platform/assets/FontRasterizer.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/sound/SoundFile.h"
#include "tools/gen_support/Canvas.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace gen;

constexpr Rgba kAmber{255, 190, 75, 255};
constexpr Rgba kNight{12, 22, 30, 225};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = 44100;

// Fills the pixels whose centre lies within radius r of (cx, cy), edge smoothed.
void Disc(Canvas& c, float cx, float cy, float r, Rgba colour)
{
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x)
        {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d < r + 0.5f)
                c.Blend(x, y, colour, std::fmin(1.0f, r + 0.5f - d));
        }
}

void Ring(Canvas& c, float cx, float cy, float r, float width, Rgba colour)
{
    for (int y = int(cy - r - width); y <= int(cy + r + width); ++y)
        for (int x = int(cx - r - width); x <= int(cx + r + width); ++x)
        {
            const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
            if (d < width)
                c.Blend(x, y, colour, std::fmin(1.0f, width - d));
        }
}

void Stroke(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgba colour)
{
    const float dx = x1 - x0, dy = y1 - y0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
        {
            float t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
            t = std::fmax(0.0f, std::fmin(1.0f, t));
            const float d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
            if (d < width)
                c.Blend(x, y, colour, std::fmin(1.0f, width - d));
        }
}

// A head and shoulders with a headset and a microphone arm, over a green radar backdrop.
Canvas Portrait()
{
    const int n = 256;
    Canvas c(n, n);
    c.Box(0, 0, n, n, Rgba{16, 48, 40, 255}, kAmber, 8);
    for (int r = 30; r < 130; r += 30)
        Ring(c, 128, 128, float(r), 1.0f, Rgba{60, 140, 100, 160});
    Disc(c, 128, 250, 95, Rgba{60, 80, 110, 255});  // shoulders
    Disc(c, 128, 112, 58, Rgba{225, 180, 140, 255}); // head
    Disc(c, 128, 66, 50, Rgba{70, 45, 30, 255});     // hair
    Disc(c, 128, 120, 50, Rgba{225, 180, 140, 255});
    Disc(c, 106, 112, 7, Rgba{30, 30, 40, 255});     // eyes
    Disc(c, 150, 112, 7, Rgba{30, 30, 40, 255});
    for (int x = 112; x < 145; ++x)                   // mouth
        c.Fill(x, 142 + int(std::lround(3.0 * std::sin((x - 112) / 33.0 * 3.14159))), x + 1,
               146 + int(std::lround(3.0 * std::sin((x - 112) / 33.0 * 3.14159))), Rgba{150, 60, 60, 255});
    Ring(c, 128, 104, 66, 5.0f, Rgba{40, 40, 45, 255}); // headset band
    c.Fill(52, 96, 72, 136, Rgba{40, 40, 45, 255});     // ear cups
    c.Fill(184, 96, 204, 136, Rgba{40, 40, 45, 255});
    for (int i = 0; i < 40; ++i) // microphone arm
        Disc(c, 194.0f - i * 1.3f, 130.0f + i * 0.8f, 3.0f, Rgba{40, 40, 45, 255});
    Disc(c, 142, 162, 8, Rgba{200, 40, 40, 255});
    return c;
}

// The text backdrop: dark glass with an amber frame and a thin inner rule.
Canvas Backdrop()
{
    Canvas c(658, 116);
    c.Box(0, 0, 658, 116, kNight, kAmber, 4);
    // The rules sit close to the frame: the first text line starts 11 rows down.
    c.Fill(10, 6, 648, 8, Rgba{255, 190, 75, 120});
    c.Fill(10, 108, 648, 110, Rgba{255, 190, 75, 120});
    return c;
}

// A round clock frame with twelve ticks around a dark face.
Canvas TimerOverlay()
{
    Canvas c(128, 128);
    Disc(c, 64, 64, 58, Rgba{15, 20, 35, 210});
    Ring(c, 64, 64, 58, 3.5f, kAmber);
    for (int i = 0; i < 12; ++i)
    {
        const float a = float(i) * 0.5235988f;
        for (float r = 46; r < 54; r += 0.5f)
            Disc(c, 64 + r * std::sin(a), 64 - r * std::cos(a), 1.5f, kWhite);
    }
    return c;
}

Canvas QuestOverlay()
{
    Canvas c(270, 110);
    c.Box(0, 0, 270, 110, Rgba{18, 28, 50, 220}, Rgba{150, 200, 240, 255}, 3);
    Text(c, "OBJECTIVE", 135, 16, 14, Rgba{150, 200, 240, 255});
    c.Fill(8, 27, 262, 29, Rgba{150, 200, 240, 140});
    return c;
}

Canvas Tick()
{
    Canvas c(60, 62);
    Stroke(c, 12, 32, 25, 48, 5.0f, Rgba{60, 230, 80, 255});
    Stroke(c, 25, 48, 50, 12, 5.0f, Rgba{60, 230, 80, 255});
    return c;
}

Canvas Cross()
{
    Canvas c(60, 62);
    Stroke(c, 12, 12, 48, 50, 5.0f, Rgba{235, 60, 50, 255});
    Stroke(c, 48, 12, 12, 50, 5.0f, Rgba{235, 60, 50, 255});
    return c;
}

// A message at twice its 216 x 57 size: one or two lines of white text.
Canvas Message(const std::string& first, const std::string& second)
{
    Canvas c(432, 114);
    if (second.empty())
    {
        Text(c, first, 216, 57, 34, kWhite, 416);
    }
    else
    {
        Text(c, first, 216, 34, 30, kWhite, 416);
        Text(c, second, 216, 82, 30, kWhite, 416);
    }
    return c;
}

// A voice-like line: a buzzing source at a wandering pitch through two moving resonances,
// cut into syllables. The seed varies the pitch and the rhythm between speakers.
std::vector<float> Voice(double seconds, double pitch, unsigned seed)
{
    const int frames = int(seconds * kRate);
    std::vector<float> out(size_t(frames), 0.0f);
    unsigned state = seed;
    auto next = [&state]() { state = state * 1103515245u + 12345u; return double((state >> 16) & 0x7fff) / 32767.0; };
    double phase = 0.0, t = 0.0, syllableEnd = 0.0, f1 = 500.0, f2 = 1500.0, gap = 0.0;
    double lowA = 0.0, lowB = 0.0, bandA = 0.0, bandB = 0.0;
    for (int i = 0; i < frames; ++i, t += 1.0 / kRate)
    {
        if (t >= syllableEnd)
        {
            const double length = 0.12 + 0.14 * next();
            gap = next() < 0.25 ? 0.08 : 0.02;
            syllableEnd = t + length + gap;
            f1 = 300.0 + 500.0 * next();
            f2 = 900.0 + 1500.0 * next();
        }
        const double inSyllable = syllableEnd - gap - t;
        const double envelope = inSyllable > 0.0 ? std::fmin(1.0, inSyllable / 0.03) * std::fmin(1.0, (t + 1e-3) / 0.03) : 0.0;
        phase += pitch * (1.0 + 0.08 * std::sin(kTwoPi * 3.0 * t)) / kRate;
        const double source = 2.0 * (phase - std::floor(phase)) - 1.0;
        // Two resonators (state-variable filters) for the vowel colour.
        const double qa = 2.0 * std::sin(3.14159 * f1 / kRate), qb = 2.0 * std::sin(3.14159 * f2 / kRate);
        lowA += qa * bandA;
        bandA += qa * (source - lowA - 0.3 * bandA);
        lowB += qb * bandB;
        bandB += qb * (source - lowB - 0.3 * bandB);
        out[size_t(i)] = float(0.35 * envelope * (bandA + 0.6 * bandB));
    }
    return out;
}

// A brighter loop than the level music: a major arpeggio over a pulsing bass, 8 seconds.
std::vector<float> AltMusic()
{
    const int frames = 8 * kRate;
    std::vector<float> out(size_t(frames) * 2);
    const double chord[4] = {261.63, 329.63, 392.0, 523.25};
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / kRate;
        const int step = int(t * 4.0);
        const double local = t * 4.0 - step;
        const double note = chord[step % 4] * (step / 8 % 2 ? 1.122 : 1.0);
        const double arp = std::sin(kTwoPi * note * t) * std::exp(-4.0 * local);
        const double bass = 0.6 * std::sin(kTwoPi * 65.41 * t) * (0.6 + 0.4 * std::sin(kTwoPi * 2.0 * t));
        const double edge = std::fmin(1.0, std::fmin(t, 8.0 - t) / 0.05);
        const float v = float(0.3 * edge * (arp + bass));
        out[size_t(i) * 2] = v;
        out[size_t(i) * 2 + 1] = v;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_narrative <run folder>\n");
        return 2;
    }
    const std::string run = argv[1];
    const std::filesystem::path textures = std::filesystem::path(run) / "Assets" / "Textures";
    const std::filesystem::path sounds = std::filesystem::path(run) / "Assets" / "Sounds";
    std::error_code ec;
    std::filesystem::create_directories(textures, ec);
    std::filesystem::create_directories(sounds, ec);
    gRasterizer = platform::CreateFontRasterizer();
    platform::FontOpenResult opened = platform::FontOpenResult::Failed;
    if (gRasterizer)
        gFace = gRasterizer->OpenFace(run + "/Assets/Fonts/TER_____.ttf", opened);
    if (!gFace)
        std::fprintf(stderr, "gen_narrative: no font; the message pictures carry no text\n");

    bool ok = true;
    auto picture = [&](const char* name, const Canvas& canvas)
    {
        const std::string path = (textures / name).string();
        const bool written = platform::WritePngFile(path, canvas.ToImage());
        if (!written)
            std::fprintf(stderr, "gen_narrative: cannot write %s\n", path.c_str());
        ok = ok && written;
    };
    picture("UI_Narrative_Comm2.png", Portrait());
    picture("UI_Narrative_Text2.png", Backdrop());
    picture("UI_TimerOverlay.png", TimerOverlay());
    picture("UI_Questlog_Overlay.png", QuestOverlay());
    picture("UI_Questlog_Tick.png", Tick());
    picture("UI_Questlog_Cross.png", Cross());
    const struct
    {
        const char* File;
        const char* First;
        const char* Second;
    } messages[] = {
        {"UI_Questlog_Msg_tutReward.png", "Collect your reward", ""},
        {"UI_Questlog_Msg_tutSaveShopkeeper.png", "Save the shopkeeper", ""},
        {"UI_Questlog_Msg_PressTab2.png", "Press TAB to pick", "a weapon"},
        {"UI_Questlog_Msg_BossKill.png", "Destroy the boss", ""},
        {"UI_Questlog_Msg_BossSwitch.png", "Press the switches", "with SPACE"},
        {"UI_Questlog_Msg_BossPickPath.png", "Choose your path", ""},
        {"UI_Questlog_Msg_KillAll.png", "Destroy all enemies", ""},
        {"UI_Questlog_Msg_NextGate.png", "Go to the next gate", ""},
        {"UI_Questlog_Msg_ChooseTele.png", "Choose a teleporter", ""},
        {"UI_Questlog_Msg_GoToTele.png", "Go to the teleporter", ""},
        {"UI_Questlog_Msg_GoToTeleTut.png", "Step on the teleporter", "to leave"},
    };
    for (const auto& m : messages)
        picture(m.File, Message(m.First, m.Second));

    auto sound = [&](const char* name, platform::SoundFileKind kind, int channels, const std::vector<float>& samples)
    {
        const std::string path = (sounds / name).string();
        const bool written = platform::WriteSoundFile(path, kind, channels, kRate, samples);
        if (!written)
            std::fprintf(stderr, "gen_narrative: cannot write %s\n", path.c_str());
        ok = ok && written;
    };
    sound("narrative_voice_briefing.wav", platform::SoundFileKind::Wav16, 1, Voice(4.0, 120.0, 7u));
    sound("narrative_voice_warning.wav", platform::SoundFileKind::Wav16, 1, Voice(3.0, 190.0, 19u));
    sound("demo_music_alt.ogg", platform::SoundFileKind::OggVorbis, 2, AltMusic());
    return ok ? 0 : 1;
}
