// Writes the pictures and music of the game's front: the two studio logos of the opening (a
// wordmark in white, dark and red, and a fox-head emblem with its back light and glow), the
// title banner with its press-to-start line, the image cursor, the seabed tile of the menu's
// backdrop, and the menu music, a 16-second loop. Into <run folder>/Assets/Textures and
// <run folder>/Assets/Sounds.

#include "engine/platform/sound/SoundFile.h"
#include "tools/gen_support/Canvas.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using gen::Canvas;
using gen::Rgba;
using gen::Text;

constexpr double kTwoPi = 6.283185307179586;

struct P
{
    float x, y;
};

float Cross(P a, P b, P c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void Triangle(Canvas& c, P a, P b, P d, Rgba colour)
{
    const int x0 = int(std::floor(std::min({a.x, b.x, d.x}))), x1 = int(std::ceil(std::max({a.x, b.x, d.x})));
    const int y0 = int(std::floor(std::min({a.y, b.y, d.y}))), y1 = int(std::ceil(std::max({a.y, b.y, d.y})));
    const float area = Cross(a, b, d);
    if (area == 0.0f)
        return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            // Four samples a pixel for a soft edge.
            int inside = 0;
            for (int s = 0; s < 4; ++s)
            {
                const P q{x + 0.25f + 0.5f * float(s & 1), y + 0.25f + 0.5f * float(s >> 1)};
                const float w0 = Cross(b, d, q) / area, w1 = Cross(d, a, q) / area, w2 = Cross(a, b, q) / area;
                inside += w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f;
            }
            if (inside)
                c.Blend(x, y, colour, float(inside) / 4.0f);
        }
}

// A soft round glow: full at the centre, nothing at the radius.
void Glow(Canvas& c, float cx, float cy, float radius, Rgba colour, float power = 2.0f)
{
    for (int y = 0; y < c.H; ++y)
        for (int x = 0; x < c.W; ++x)
        {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d < 1.0f)
                c.Blend(x, y, colour, std::pow(1.0f - d, power));
        }
}

// The wordmark: the name over three furrows of a ploughed field.
Canvas Wordmark(Rgba fill, Rgba edge)
{
    Canvas c(720, 210);
    for (int i = 0; i < 3; ++i)
    {
        const float y = 150.0f + 16.0f * float(i);
        const float inset = 90.0f + 40.0f * float(i);
        c.Fill(int(inset), int(y), int(720 - inset), int(y + 6), edge);
        c.Fill(int(inset) + 2, int(y) + 2, int(720 - inset) - 2, int(y + 4), fill);
    }
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; dx += 4)
            Text(c, "HARROWFIELD", 360.0f + float(dx), 80.0f + float(dy), 72, edge, 660.0f);
    Text(c, "HARROWFIELD", 360.0f, 80.0f, 72, fill, 660.0f);
    Text(c, "INTERACTIVE", 360.0f, 128.0f, 22, fill);
    return c;
}

// The fox head: two ears, the face narrowing to the snout, pale cheeks and dark eyes.
void FoxHead(Canvas& c, Rgba fur, Rgba cheek, Rgba dark)
{
    const float cx = 300.0f;
    Triangle(c, {cx - 190, 90}, {cx - 60, 200}, {cx - 170, 300}, fur);
    Triangle(c, {cx + 190, 90}, {cx + 170, 300}, {cx + 60, 200}, fur);
    Triangle(c, {cx - 160, 140}, {cx - 90, 210}, {cx - 150, 270}, dark);
    Triangle(c, {cx + 160, 140}, {cx + 150, 270}, {cx + 90, 210}, dark);
    Triangle(c, {cx - 200, 220}, {cx + 200, 220}, {cx, 470}, fur);
    Triangle(c, {cx - 200, 220}, {cx, 200}, {cx + 200, 220}, fur);
    Triangle(c, {cx - 200, 250}, {cx - 20, 330}, {cx, 470}, cheek);
    Triangle(c, {cx + 200, 250}, {cx, 470}, {cx + 20, 330}, cheek);
    Triangle(c, {cx - 105, 275}, {cx - 45, 285}, {cx - 80, 305}, dark);
    Triangle(c, {cx + 105, 275}, {cx + 80, 305}, {cx + 45, 285}, dark);
    Triangle(c, {cx - 22, 440}, {cx + 22, 440}, {cx, 470}, dark);
}

Canvas Emblem()
{
    Canvas c(600, 628);
    FoxHead(c, {236, 120, 36, 255}, {250, 236, 214, 255}, {40, 24, 20, 255});
    Text(c, "GLIMMERFOX", 300.0f, 545.0f, 52, {250, 236, 214, 255}, 520.0f);
    Text(c, "STUDIOS", 300.0f, 595.0f, 24, {236, 120, 36, 255});
    return c;
}

Canvas EmblemGlow()
{
    Canvas c(600, 628);
    // Sparks along the ear tips and the snout, and a light rim round the head.
    for (P spark : {P{110, 90}, P{490, 90}, P{300, 470}, P{160, 300}, P{440, 300}})
        Glow(c, spark.x, spark.y, 70.0f, {255, 250, 200, 255}, 3.0f);
    Glow(c, 300.0f, 290.0f, 300.0f, {255, 210, 120, 90}, 1.0f);
    return c;
}

Canvas Backlight()
{
    Canvas c(600, 628);
    Glow(c, 300.0f, 290.0f, 310.0f, {255, 150, 40, 200}, 1.5f);
    Glow(c, 300.0f, 290.0f, 160.0f, {255, 230, 170, 160}, 2.0f);
    return c;
}

Canvas Banner()
{
    Canvas c(620, 341);
    // A steel plate with rivets, the name on it and a tank's outline beneath.
    const Rgba steel{48, 70, 92, 235}, rim{170, 205, 230, 255}, gold{250, 190, 60, 255};
    c.Box(10, 40, 610, 300, steel, rim, 5);
    for (int x : {26, 594})
        for (int y : {56, 284})
            c.Fill(x - 4, y - 4, x + 4, y + 4, rim);
    Text(c, "QUARROWIND", 310.0f, 112.0f, 74, {20, 24, 34, 255}, 560.0f);
    Text(c, "QUARROWIND", 307.0f, 108.0f, 74, gold, 560.0f);
    Text(c, "- TESSAPORT -", 310.0f, 178.0f, 34, {225, 240, 250, 255});
    // Tank: tracks, hull, turret and a long gun.
    const Rgba dark{22, 30, 40, 255};
    c.Fill(200, 262, 420, 282, dark);
    Triangle(c, {215, 262}, {405, 262}, {390, 238}, dark);
    Triangle(c, {215, 262}, {390, 238}, {230, 238}, dark);
    c.Fill(270, 218, 350, 240, dark);
    c.Fill(350, 224, 450, 230, dark);
    for (int x = 210; x <= 410; x += 25)
        c.Fill(x, 268, x + 10, 276, rim);
    return c;
}

Canvas PressStart()
{
    Canvas c(459, 99);
    c.Box(0, 10, 459, 89, {16, 22, 34, 200}, {250, 190, 60, 255}, 3);
    Text(c, "PRESS ENTER TO START", 229.5f, 50.0f, 32, {255, 255, 255, 255}, 420.0f);
    return c;
}

// The engine card of the second logo screen: a gear ring round a tank track wheel.
Canvas EngineCard()
{
    Canvas c(640, 320);
    const Rgba steel{120, 170, 210, 255}, light{230, 240, 250, 255};
    for (int k = 0; k < 12; ++k)
    {
        const float a = float(k) * float(kTwoPi) / 12.0f;
        const P centre{150.0f + 92.0f * std::cos(a), 160.0f + 92.0f * std::sin(a)};
        Triangle(c, {centre.x - 14, centre.y - 14}, {centre.x + 14, centre.y - 14}, {centre.x, centre.y + 16}, steel);
    }
    Glow(c, 150.0f, 160.0f, 90.0f, steel, 0.05f);
    Glow(c, 150.0f, 160.0f, 50.0f, {20, 26, 36, 255}, 0.05f);
    Glow(c, 150.0f, 160.0f, 22.0f, light, 0.3f);
    Text(c, "TESSAPORT", 420.0f, 140.0f, 50, light, 380.0f);
    Text(c, "ENGINE", 420.0f, 200.0f, 30, steel);
    return c;
}

Canvas SkipHint()
{
    Canvas c(360, 40);
    Text(c, "ESC  SKIP", 180.0f, 20.0f, 22, {200, 210, 220, 255});
    return c;
}

// An arrow with its tip in the top-left corner, light with a dark edge.
Canvas Cursor()
{
    Canvas c(64, 64);
    const Rgba edge{10, 14, 20, 255}, body{255, 200, 70, 255};
    Triangle(c, {0, 0}, {0, 46}, {34, 34}, edge);
    Triangle(c, {14, 30}, {26, 26}, {40, 58}, edge);
    Triangle(c, {3, 6}, {3, 38}, {26, 31}, body);
    return c;
}

// Sand with ripples and a faint grid, so the tiles' motion reads.
Canvas SeabedTile()
{
    Canvas c(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const float ripple = 0.5f + 0.5f * float(std::sin((x + 0.35 * y) * kTwoPi / 32.0));
            c.Blend(x, y, {170.0f + 30.0f * ripple, 150.0f + 25.0f * ripple, 105.0f + 15.0f * ripple, 255});
        }
    for (int i = 0; i < 256; i += 64)
    {
        c.Fill(i, 0, i + 2, 256, {90, 80, 60, 160});
        c.Fill(0, i, 256, i + 2, {90, 80, 60, 160});
    }
    return c;
}

double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A marching loop: D minor, B flat, F, C, each two seconds, twice; a square-ish lead over a pad
// and a pulsing bass. Every bar fades at its ends, so the loop point is seamless.
std::vector<float> MenuMusic()
{
    const int rate = 44100;
    const int chords[4][3] = {{-7, -4, 0}, {-11, -7, -4}, {-16, -12, -9}, {-9, -5, -2}};
    const int lead[8] = {5, 3, 1, 0, 1, 3, 5, 8};
    const double bar = 2.0;
    const int frames = int(8 * bar * rate);
    std::vector<float> out(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / rate;
        const int b = int(t / bar);
        const int chord = b % 4;
        const double local = t - b * bar;
        const double env = std::min(1.0, std::min(local, bar - local) / 0.05);
        double pad = 0.0;
        for (int n = 0; n < 3; ++n)
            pad += std::sin(kTwoPi * Note(chords[chord][n]) * t) + 0.2 * std::sin(kTwoPi * 2.0 * Note(chords[chord][n]) * t);
        const double beat = std::fmod(local, 0.25);
        const double bass = std::exp(-8.0 * beat) * std::sin(kTwoPi * Note(chords[chord][0] - 24) * t);
        const double step = std::fmod(local, 0.5);
        const int note = lead[(b * 4 + int(local / 0.5)) % 8] + chords[chord][0];
        const double tone = std::sin(kTwoPi * Note(note) * t);
        const double leadV = std::exp(-3.0 * step) * (tone + 0.3 * std::sin(3.0 * kTwoPi * Note(note) * t));
        const double left = 0.10 * pad + 0.35 * bass + 0.16 * leadV;
        const double right = 0.10 * pad + 0.35 * bass + 0.10 * leadV;
        out[size_t(i) * 2] = float(left * env);
        out[size_t(i) * 2 + 1] = float(right * env);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string run = argv[1];
    const std::string textures = run + "/Assets/Textures/";
    const std::string sounds = run + "/Assets/Sounds/";
    std::error_code ec;
    std::filesystem::create_directories(textures, ec);
    std::filesystem::create_directories(sounds, ec);
    gen::gRasterizer = platform::CreateFontRasterizer();
    platform::FontOpenResult opened = platform::FontOpenResult::Failed;
    if (gen::gRasterizer)
        gen::gFace = gen::gRasterizer->OpenFace(run + "/Assets/Fonts/TER_____.ttf", opened);
    if (!gen::gFace)
        std::fprintf(stderr, "no font in %s/Assets/Fonts: the logos carry no text\n", run.c_str());

    bool ok = true;
    auto write = [&](const char* name, const Canvas& canvas)
    {
        const bool written = platform::WritePngFile(textures + name, canvas.ToImage());
        if (!written)
            std::fprintf(stderr, "cannot write %s%s\n", textures.c_str(), name);
        ok = ok && written;
    };
    write("hflogo_white.png", Wordmark({255, 255, 255, 255}, {90, 100, 120, 255}));
    write("hflogo_black.png", Wordmark({18, 18, 22, 255}, {200, 205, 215, 255}));
    write("hflogo_red.png", Wordmark({220, 40, 36, 255}, {90, 10, 10, 255}));
    write("logo_glimmerfox.png", Emblem());
    write("logo_gfs_glow.png", EmblemGlow());
    write("logo_gf_backlight.png", Backlight());
    write("banner_tessaport.png", Banner());
    write("banner_taptostart.png", PressStart());
    write("logo_engine.png", EngineCard());
    write("UI_skiphint.png", SkipHint());
    write("customcursor.png", Cursor());
    write("MM_SeabedTile.png", SeabedTile());
    if (!platform::WriteSoundFile(sounds + "MainMenu_Music.ogg", platform::SoundFileKind::OggVorbis, 2, 44100,
                                  MenuMusic()))
    {
        std::fprintf(stderr, "cannot write %sMainMenu_Music.ogg\n", sounds.c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
