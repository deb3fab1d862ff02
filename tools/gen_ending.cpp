// Writes the content of the effects and the ending into the run folder:
//   Assets/Textures/Fx_Flame.png     a soft flame blob, hot yellow core, orange rim (particles)
//   Assets/Textures/Fx_Smoke.png     a grey cloudy puff (particles, smoke)
//   Assets/Textures/Fx_FlameRing.png a ring band from white-hot inside to red outside
//   Assets/Textures/Credit_*.png     the credit lines, white text on clear ground, 512 x 64
//                                    (the list is Assets/Data/credits.txt)
//   Assets/Models/EffectsFx.obj      "FlameRing" (a torus of radius 3.2 about y, 0.9 thick, so a
//                                    ring grown to scale 0.5 is 3 across) and "Puff"
//                                    (a lumpy ball 1 across)
//   Assets/Sounds/ending_song.ogg    the ending song, a 32-second loop (the lyrics file times
//                                    its lines to the four 8-second phrases)
// Usage: gen_ending <run folder>

#include "engine/base/math/Vec3.h"
#include "engine/platform/assets/FontRasterizer.h"
#include "engine/platform/assets/ImageFile.h"
#include "tools/gen_support/ObjMesh.h"
#include "engine/platform/sound/SoundFile.h"
#include "engine/platform/system/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using gen::Mesh;
using gen::WriteMesh;


constexpr float kPi = 3.14159265f;

uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

platform::Image MakeImage(int w, int h, const std::function<void(float u, float v, uint8_t* rgba)>& texel)
{
    platform::Image image;
    image.Width = w;
    image.Height = h;
    image.Rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texel((x + 0.5f) / w, (y + 0.5f) / h, &image.Rgba[(size_t(y) * w + x) * 4]);
    return image;
}

float Radius(float u, float v) { return std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f; }

// Cheap value noise from a few sines, enough to break up a round puff.
float Lumps(float u, float v)
{
    return 0.5f + 0.25f * std::sin(u * 17.0f + std::sin(v * 9.0f) * 2.0f) + 0.25f * std::sin(v * 23.0f - u * 5.0f);
}

void Flame(float u, float v, uint8_t* p)
{
    const float r = Radius(u, v), core = std::exp(-r * r * 6.0f), body = std::clamp(1.0f - r, 0.0f, 1.0f);
    p[0] = 255, p[1] = Byte(0.45f + 0.55f * core), p[2] = Byte(0.1f + 0.6f * core * core), p[3] = Byte(body * body * 1.4f);
}

void Smoke(float u, float v, uint8_t* p)
{
    const float r = Radius(u, v), edge = std::clamp(1.0f - r * (0.85f + 0.3f * Lumps(u, v)), 0.0f, 1.0f);
    const float g = 0.45f + 0.2f * Lumps(v, u);
    p[0] = Byte(g), p[1] = Byte(g), p[2] = Byte(g * 1.05f), p[3] = Byte(edge * 0.9f);
}

void FlameRingTexture(float u, float v, uint8_t* p)
{
    (void)u;
    // v runs round the tube: hot on the inside, darker red on the outside.
    const float hot = 0.5f + 0.5f * std::cos(v * 2.0f * kPi);
    p[0] = 255, p[1] = Byte(0.35f + 0.6f * hot), p[2] = Byte(0.05f + 0.7f * hot * hot), p[3] = 255;
}

// A grid of (a, b) in [0,1]^2 mapped to a surface; the triangles are wound so their normals face
// the way the vertex normals do.
Mesh Surface(const char* name, int na, int nb, const std::function<void(float a, float b, Vec3& p, Vec3& n)>& at)
{
    Mesh m;
    m.Name = name;
    for (int j = 0; j <= nb; ++j)
        for (int i = 0; i <= na; ++i)
        {
            Vec3 p, n;
            at(float(i) / na, float(j) / nb, p, n);
            m.Positions.push_back(p), m.Normals.push_back(n), m.U.push_back(float(i) / na), m.V.push_back(float(j) / nb);
        }
    auto idx = [&](int i, int j) { return uint32_t(j * (na + 1) + i); };
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 face = Vec3Cross(m.Positions[b] - m.Positions[a], m.Positions[c] - m.Positions[a]);
        if (Vec3Dot(face, face) < 1e-12f)
            return;
        if (Vec3Dot(face, m.Normals[a] + m.Normals[b] + m.Normals[c]) < 0.0f)
            std::swap(b, c);
        m.Indices.insert(m.Indices.end(), {a, b, c});
    };
    for (int j = 0; j < nb; ++j)
        for (int i = 0; i < na; ++i)
        {
            tri(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1));
            tri(idx(i, j), idx(i + 1, j + 1), idx(i, j + 1));
        }
    return m;
}

Mesh Torus()
{
    return Surface("FlameRing", 40, 12, [](float a, float b, Vec3& p, Vec3& n) {
        const float t = a * 2 * kPi, s = b * 2 * kPi, R = 3.2f, r = 0.9f;
        const Vec3 centre(R * std::cos(t), 0, R * std::sin(t));
        n = Vec3(std::cos(s) * std::cos(t), std::sin(s), std::cos(s) * std::sin(t));
        p = centre + n * r;
    });
}

Mesh Puff()
{
    return Surface("Puff", 24, 16, [](float a, float b, Vec3& p, Vec3& n) {
        const float t = a * 2 * kPi, s = (b - 0.5f) * kPi;
        n = Vec3(std::cos(s) * std::cos(t), std::sin(s), std::cos(s) * std::sin(t));
        const float r = 0.5f * (0.88f + 0.12f * std::sin(3 * t) * std::cos(2 * s));
        p = n * r;
    });
}

// One credit line: the text centred in white with a soft dark edge so it reads over any ground,
// made smaller when it would not fit the picture with a margin on each side.
platform::Image CreditLine(platform::FontFace* face, const std::string& text, int pointSize)
{
    constexpr int W = 512, H = 64, Margin = 16, Edge = 2;
    platform::Image image = MakeImage(W, H, [](float, float, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 0; });
    std::vector<platform::GlyphBitmap> glyphs;
    long width = 0;
    for (int size = pointSize; size >= 8; --size)
    {
        if (!face || !face->SetCharSize(0, long(size) * 64, 72, 72))
            return image;
        glyphs.clear();
        width = 0;
        for (char c : text)
        {
            platform::GlyphBitmap g;
            face->RenderChar(uint8_t(c), g);
            width += g.AdvanceX >> 6;
            glyphs.push_back(std::move(g));
        }
        pointSize = size;
        if (width <= W - 2 * Margin)
            break;
    }
    std::vector<uint8_t> mask(size_t(W) * H, 0);
    long pen = (W - width) / 2;
    const int baseline = 32 + pointSize * 7 / 20;
    for (const platform::GlyphBitmap& g : glyphs)
    {
        for (int y = 0; y < g.Rows; ++y)
            for (int x = 0; x < g.Width; ++x)
            {
                const int px = int(pen) + g.Left + x, py = baseline - g.Top + y;
                if (px < 0 || px >= W || py < 0 || py >= H)
                    continue;
                uint8_t& m = mask[size_t(py) * W + px];
                m = std::max(m, g.Pixels[size_t(y) * g.Width + x]);
            }
        pen += g.AdvanceX >> 6;
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            int edge = 0;
            for (int dy = -Edge; dy <= Edge; ++dy)
                for (int dx = -Edge; dx <= Edge; ++dx)
                {
                    const int sx = x + dx, sy = y + dy;
                    if (sx >= 0 && sx < W && sy >= 0 && sy < H)
                        edge = std::max(edge, int(mask[size_t(sy) * W + sx]));
                }
            const int a = mask[size_t(y) * W + x];
            uint8_t* p = &image.Rgba[(size_t(y) * W + x) * 4];
            p[0] = p[1] = p[2] = uint8_t(a);
            p[3] = uint8_t(std::max(a, edge * 3 / 4));
        }
    return image;
}

// The song: four 8-second phrases over A minor, F, C, G, a plucked bass, a sung-like lead of
// soft vowels, and a slow fade at each end of the loop so the seam is quiet.
std::vector<float> MakeSong()
{
    constexpr int rate = 44100;
    const double seconds = 32.0;
    const int frames = int(seconds * rate);
    const int chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-21, -17, -14}, {-14, -10, -7}};
    const int bass[4] = {-24, -28, -33, -26};
    // Eight melody notes a phrase, one a second.
    const int melody[4][8] = {{0, 3, 7, 5, 3, 0, -2, 0}, {-4, 0, 3, 5, 3, 0, -4, -5},
                              {-9, -5, -2, 0, 3, 2, 0, -2}, {-2, 2, 5, 7, 5, 2, -2, 0}};
    auto note = [](int semis) { return 440.0 * std::pow(2.0, semis / 12.0); };
    std::vector<float> out(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / rate;
        const int phrase = int(t / 8.0) % 4;
        const double local = t - phrase * 8.0;
        double pad = 0.0;
        for (int n = 0; n < 3; ++n)
            pad += std::sin(2 * M_PI * note(chords[phrase][n]) * t) + 0.2 * std::sin(4 * M_PI * note(chords[phrase][n]) * t);
        const double beat = std::fmod(local, 0.5);
        const double pluck = std::exp(-5.0 * beat) * std::sin(2 * M_PI * note(bass[phrase]) * t);
        const int step = int(local);
        const double inNote = local - step;
        const double f = note(melody[phrase][step]);
        const double vibrato = 1.0 + 0.004 * std::sin(2 * M_PI * 5.0 * t);
        const double env = std::min(1.0, inNote / 0.08) * std::exp(-1.2 * inNote);
        const double lead = env * (std::sin(2 * M_PI * f * vibrato * t) + 0.35 * std::sin(4 * M_PI * f * vibrato * t) +
                                   0.15 * std::sin(6 * M_PI * f * vibrato * t));
        const double edge = std::min(1.0, std::min(t, seconds - t) / 0.5);
        const double left = edge * (0.10 * pad + 0.30 * pluck + 0.32 * lead);
        const double right = edge * (0.12 * pad + 0.26 * pluck + 0.28 * lead);
        out[size_t(i) * 2] = float(left);
        out[size_t(i) * 2 + 1] = float(right);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_ending <run folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::error_code error;
    for (const char* sub : {"Textures", "Models", "Sounds"})
        std::filesystem::create_directories(root / "Assets" / sub, error);
    bool ok = true;
    auto report = [&ok](bool written, const std::string& path) {
        if (!written)
            std::fprintf(stderr, "gen_ending: cannot write %s\n", path.c_str());
        ok = ok && written;
    };
    const std::filesystem::path textures = root / "Assets" / "Textures";
    const struct
    {
        const char* Name;
        void (*Texel)(float, float, uint8_t*);
    } fx[] = {{"Fx_Flame.png", Flame}, {"Fx_Smoke.png", Smoke}, {"Fx_FlameRing.png", FlameRingTexture}};
    for (const auto& t : fx)
        report(platform::WritePngFile((textures / t.Name).string(), MakeImage(128, 128, t.Texel)), t.Name);

    std::unique_ptr<platform::FontRasterizer> fonts = platform::CreateFontRasterizer();
    platform::FontOpenResult result = platform::FontOpenResult::Failed;
    std::unique_ptr<platform::FontFace> face =
        fonts ? fonts->OpenFace((root / "Assets" / "Fonts" / "TER_____.ttf").string(), result) : nullptr;
    if (!face)
        std::fprintf(stderr, "gen_ending: no font, the credit pictures stay blank\n");
    const struct
    {
        const char* File;
        const char* Text;
        int Size;
    } credits[] = {
        {"Credit_Title.png", "QUARROWIND - TESSAPORT", 34},
        {"Credit_Blank.png", "", 20},
        {"Credit_Design.png", "Design: the whole small studio", 24},
        {"Credit_Engine.png", "Engine and tools: the studio crew", 24},
        {"Credit_Art.png", "Models, pictures and effects: made by code", 22},
        {"Credit_Music.png", "Music: the ending song, played by sines", 22},
        {"Credit_Test.png", "Testing: a great many headless frames", 22},
        {"Credit_Thanks.png", "Thank you for playing", 30},
    };
    for (const auto& c : credits)
        report(platform::WritePngFile((textures / c.File).string(), CreditLine(face.get(), c.Text, c.Size)), c.File);
    face.reset();

    std::string obj = "# Meshes of the flame and smoke effects, written by gen_ending.\n";
    size_t base = 0;
    for (const Mesh& m : {Torus(), Puff()})
        WriteMesh(obj, m, base);
    const std::string model = (root / "Assets" / "Models" / "EffectsFx.obj").string();
    report(platform::WriteFileAtomically(model, obj), model);

    const std::string song = (root / "Assets" / "Sounds" / "ending_song.ogg").string();
    report(platform::WriteSoundFile(song, platform::SoundFileKind::OggVorbis, 2, 44100, MakeSong()), song);
    return ok ? 0 : 1;
}
