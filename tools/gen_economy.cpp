// Writes the pictures and sounds of the coin wallet, the shops and the weapon wheel into
// <run folder>/Assets, drawn and synthesised here:
//   Textures/UI_Coin_Interface.png       the coin counter's panel, a coin at its left end, below the health frame
//   Textures/UI_WW_InterfOverlay.png     the wheel's full-screen dimming, darker at the edges
//   Textures/UI_WW_Overlay.png           the disc at the wheel's centre
//   Textures/UI_WW_Overlay_Gun.png       the large ring the slots sit on
//   Textures/UI_WW_Weap_Btn_Empty.png    an empty slot: a dark framed disc
//   Textures/UI_WW_Sell_Btn.png          the sell button: a gold coin on a red disc
//   Textures/UI_WW_Weap_Idle.png         a slot's spoke, faint
//   Textures/UI_WW_Weap_Active.png       a slot's spoke, lit
//   Sounds/coin.wav, buy.wav, happy.wav  a coin's ping, the till of a purchase, a short jingle
// Usage: gen_economy <run folder>

#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/sound/SoundFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

struct Rgba
{
    float r, g, b, a; // 0..1
};

// Every pixel from its centre in -1..1 on both axes (y down).
platform::Image Draw(int w, int h, const std::function<Rgba(float, float)>& shade)
{
    platform::Image image;
    image.Width = w;
    image.Height = h;
    image.Rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float u = (float(x) + 0.5f) / float(w) * 2.0f - 1.0f;
            const float v = (float(y) + 0.5f) / float(h) * 2.0f - 1.0f;
            const Rgba c = shade(u, v);
            const float values[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k)
                image.Rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(k)] =
                    uint8_t(std::clamp(values[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return image;
}

// 1 inside [inner, outer] of the distance, with a soft edge of width edge.
float Band(float d, float inner, float outer, float edge = 0.03f)
{
    return std::clamp((d - inner) / edge + 0.5f, 0.0f, 1.0f) * std::clamp((outer - d) / edge + 0.5f, 0.0f, 1.0f);
}

Rgba Over(Rgba below, Rgba above, float coverage)
{
    const float a = above.a * coverage;
    const float out = a + below.a * (1.0f - a);
    if (out <= 0.0f)
        return {0, 0, 0, 0};
    auto mix = [&](float s, float t) { return (s * a + t * below.a * (1.0f - a)) / out; };
    return {mix(above.r, below.r), mix(above.g, below.g), mix(above.b, below.b), out};
}

const Rgba Gold{1.0f, 0.78f, 0.15f, 1.0f};
const Rgba DarkGold{0.7f, 0.45f, 0.05f, 1.0f};
const Rgba Frame{0.6f, 0.8f, 0.95f, 1.0f};
const Rgba Panel{0.08f, 0.12f, 0.2f, 0.85f};

// A coin at (cx, cy) of radius r, in the same -1..1 units with the aspect given.
Rgba Coin(Rgba below, float u, float v, float cx, float cy, float r, float aspect)
{
    const float d = std::hypot((u - cx) * aspect, v - cy) / r;
    Rgba c = Over(below, Gold, Band(d, -1.0f, 1.0f, 0.08f));
    c = Over(c, DarkGold, Band(d, 0.62f, 0.78f, 0.08f));
    return c;
}

struct Picture
{
    const char* Name;
    int W, H;
    std::function<Rgba(float, float)> Shade;
};

std::vector<Picture> Pictures()
{
    return {
        // The health frame lies over the top 24 rows of this picture on the screen, so the panel
        // fills only the 43 rows below it.
        {"UI_Coin_Interface.png", 239, 67,
         [](float u, float v)
         {
             constexpr float top = 24.0f / 67.0f * 2.0f - 1.0f;
             constexpr float aspect = 239.0f / 43.0f;
             const float w = (v - top) / (1.0f - top) * 2.0f - 1.0f;
             if (w < -1.0f)
                 return Rgba{0, 0, 0, 0};
             const float edge = std::max(std::fabs(u) * aspect - (aspect - 1.0f), std::fabs(w));
             Rgba c = Over({0, 0, 0, 0}, Panel, Band(edge, -2.0f, 0.95f, 0.05f));
             c = Over(c, Frame, Band(edge, 0.8f, 0.95f, 0.05f));
             return Coin(c, u, w, -0.8f, 0.0f, 0.7f, aspect);
         }},
        {"UI_WW_InterfOverlay.png", 320, 180,
         [](float u, float v)
         {
             const float d = std::hypot(u, v);
             return Rgba{0.02f, 0.03f, 0.06f, 0.45f + 0.35f * std::clamp(d - 0.4f, 0.0f, 1.0f)};
         }},
        {"UI_WW_Overlay.png", 252, 252,
         [](float u, float v)
         {
             const float d = std::hypot(u, v);
             Rgba c = Over({0, 0, 0, 0}, Panel, Band(d, -1.0f, 0.96f));
             return Over(c, Frame, Band(d, 0.86f, 0.96f));
         }},
        {"UI_WW_Overlay_Gun.png", 504, 505,
         [](float u, float v)
         {
             const float d = std::hypot(u, v);
             Rgba c = Over({0, 0, 0, 0}, Frame, Band(d, 0.9f, 0.96f, 0.01f));
             return Over(c, Frame, 0.5f * Band(d, 0.38f, 0.41f, 0.01f));
         }},
        {"UI_WW_Weap_Btn_Empty.png", 122, 122,
         [](float u, float v)
         {
             const float d = std::hypot(u, v);
             Rgba c = Over({0, 0, 0, 0}, Rgba{0.1f, 0.14f, 0.22f, 0.9f}, Band(d, -1.0f, 0.95f));
             return Over(c, Frame, Band(d, 0.82f, 0.95f));
         }},
        {"UI_WW_Sell_Btn.png", 128, 128,
         [](float u, float v)
         {
             const float d = std::hypot(u, v);
             Rgba c = Over({0, 0, 0, 0}, Rgba{0.7f, 0.12f, 0.1f, 0.95f}, Band(d, -1.0f, 0.95f));
             c = Over(c, Frame, Band(d, 0.85f, 0.95f));
             return Coin(c, u, v, 0.0f, 0.0f, 0.5f, 1.0f);
         }},
        {"UI_WW_Weap_Idle.png", 142, 369,
         [](float u, float v)
         {
             const float fade = 1.0f - std::fabs(v);
             return Rgba{0.5f, 0.7f, 0.9f, 0.25f * fade * Band(std::fabs(u), -1.0f, 0.5f, 0.2f)};
         }},
        {"UI_WW_Weap_Active.png", 142, 374,
         [](float u, float v)
         {
             const float fade = 1.0f - 0.6f * std::fabs(v);
             return Rgba{1.0f, 0.75f, 0.2f, 0.8f * fade * Band(std::fabs(u), -1.0f, 0.6f, 0.2f)};
         }},
    };
}

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Tones of (frequency, start, length) in seconds, each a sine with a quick attack and an
// exponential fall.
std::vector<float> Tones(const std::vector<std::array<double, 3>>& notes, double decay, double seconds)
{
    std::vector<float> out(size_t(seconds * kRate), 0.0f);
    for (const auto& n : notes)
    {
        const size_t first = size_t(n[1] * kRate), count = size_t(n[2] * kRate);
        for (size_t i = 0; i < count && first + i < out.size(); ++i)
        {
            const double t = double(i) / kRate;
            const double env = std::min(1.0, t / 0.004) * std::exp(-decay * t);
            out[first + i] += float(0.35 * env * (std::sin(kTwoPi * n[0] * t) + 0.3 * std::sin(kTwoPi * 2 * n[0] * t)));
        }
    }
    for (float& s : out)
        s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::filesystem::path run = argv[1];
    const std::filesystem::path textures = run / "Assets" / "Textures", sounds = run / "Assets" / "Sounds";
    std::error_code error;
    std::filesystem::create_directories(textures, error);
    std::filesystem::create_directories(sounds, error);
    bool ok = true;
    for (const Picture& p : Pictures())
        if (!platform::WritePngFile((textures / p.Name).string(), Draw(p.W, p.H, p.Shade)))
        {
            std::fprintf(stderr, "gen_economy: cannot write %s\n", p.Name);
            ok = false;
        }
    struct Sound
    {
        const char* Name;
        std::vector<float> Samples;
    } const clips[] = {
        {"coin.wav", Tones({{{1975.5, 0.0, 0.25}}, {{2637.0, 0.06, 0.3}}}, 14.0, 0.4)},
        {"buy.wav", Tones({{{523.3, 0.0, 0.3}}, {{659.3, 0.0, 0.3}}, {{784.0, 0.1, 0.4}}}, 8.0, 0.55)},
        {"happy.wav",
         Tones({{{523.3, 0.0, 0.2}}, {{659.3, 0.15, 0.2}}, {{784.0, 0.3, 0.2}}, {{1046.5, 0.45, 0.5}}}, 6.0, 1.0)},
    };
    for (const Sound& s : clips)
        if (!platform::WriteSoundFile((sounds / s.Name).string(), platform::SoundFileKind::Wav16, 1, kRate, s.Samples))
        {
            std::fprintf(stderr, "gen_economy: cannot write %s\n", s.Name);
            ok = false;
        }
    return ok ? 0 : 1;
}
