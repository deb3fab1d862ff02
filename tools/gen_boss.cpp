// Writes the boss's pictures and sounds into the run folder:
//   Assets/Textures/UI_Boss_HpOverlay.png  the health bar's frame (733 x 74, open in the middle)
//   Assets/Textures/UI_Boss_Icon.png       the boss's head with its red visor (96 x 96)
//   Assets/Sounds/Boss_*.wav               flight roar, shell, bullet, rocket, beam, charge,
//                                          power-down, turn and death
// Noise comes from a fixed generator, so every build writes the same files.
// Usage: gen_boss <run folder>
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/sound/SoundFile.h"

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
// Samples per second. Make turns sample numbers into time with it and the file writer gets the
// same value, so the two must agree or every pitch shifts.
constexpr int Rate = 22050;
constexpr double TwoPi = 6.283185307179586;

// Overwrites the pixel without blending, so whatever is painted last wins. There is no bounds
// check: callers keep x and y inside the picture.
void Put(platform::Image& image, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    uint8_t* p = &image.Rgba[static_cast<size_t>(y * image.Width + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

// A steel frame with rivets around a transparent window that the bar shows through.
platform::Image Overlay()
{
    platform::Image image;
    image.Width = 733;
    image.Height = 74;
    // Starts every pixel at alpha 0; the ones the loop skips stay clear.
    image.Rgba.assign(static_cast<size_t>(image.Width * image.Height) * 4, 0);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
        {
            // Columns 36 to 696 and rows 17 to 56 stay open, leaving equal margins of 36 at the
            // sides and 17 above and below.
            const bool window = x >= 36 && x < 697 && y >= 17 && y < 57;
            if (window)
                continue;
            // The sine makes a vertical sheen: shade runs between 0.2 and 0.9, so v runs from
            // about 40 to 180, brightest near row 17 and darkest near row 52.
            const double shade = 0.55 + 0.35 * std::sin(y * 0.09);
            uint8_t v = static_cast<uint8_t>(std::clamp(shade * 200.0, 0.0, 255.0));
            // Single bright pixels at x = 24, 72, ... 696, in two rows mirrored about the middle
            // (8 from the top, 65 = 73 - 8).
            const bool rivet = (y == 8 || y == 65) && (x % 48 == 24);
            const bool edge = x < 3 || x >= image.Width - 3 || y < 3 || y >= image.Height - 3;
            if (rivet)
                Put(image, x, y, 250, 240, 200, 255);
            else if (edge)
                Put(image, x, y, 30, 30, 35, 255);
            else
                Put(image, x, y, v, static_cast<uint8_t>(v * 0.95), static_cast<uint8_t>(v * 0.9), 235);
        }
    return image;
}

// A square helmet with a glowing visor on a dark disc.
platform::Image Icon()
{
    platform::Image image;
    image.Width = image.Height = 96;
    image.Rgba.assign(96 * 96 * 4, 0);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
        {
            // Pixels run from 0 to 95, so the centre lies between 47 and 48.
            const double r = std::hypot(x - 47.5, y - 47.5);
            if (r > 46.0)
                continue;
            Put(image, x, y, 25, 28, 34, 255);
            if (r > 43.0)
                Put(image, x, y, 200, 60, 40, 255);
            // The shapes overlap and are painted in the order helmet, visor, jaw; drawing the
            // helmet later would hide the other two.
            const bool helmet = x > 24 && x < 72 && y > 20 && y < 76;
            const bool visor = x > 30 && x < 66 && y > 38 && y < 48;
            // Integer division cuts x into blocks of four and keeps the even ones: bars at 40-43,
            // 48-51 and 56-59, plus the lone column 35, where the x > 34 limit clips the first
            // bar.
            const bool jaw = x > 34 && x < 62 && y > 60 && y < 72 && (x / 4) % 2 == 0;
            if (helmet)
                Put(image, x, y, 150, 155, 165, 255);
            if (visor)
                Put(image, x, y, 255, 70, 40, 255);
            if (jaw)
                Put(image, x, y, 60, 62, 70, 255);
        }
    return image;
}

// A linear congruential generator; it relies on unsigned arithmetic wrapping at 32 bits.
struct Noise
{
    uint32_t State = 0x9E3779B9u;
    double Next()
    {
        State = State * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat quickly in such a generator, and maps the other 24 to
        // -1 up to just below 1: 0 gives -1, 8388608 gives 0.
        return static_cast<double>(State >> 8) / 8388608.0 - 1.0;
    }
};

// A sound of the given length from a sample function of time and a noise value.
std::vector<float> Make(double seconds, const std::function<double(double, double)>& f)
{
    const int frames = static_cast<int>(seconds * Rate);
    std::vector<float> out(static_cast<size_t>(frames));
    // Each sound starts its own generator from the same state, so adding or reordering sounds
    // leaves the others unchanged.
    Noise noise;
    double smooth = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        // A simple low-pass filter: each step moves a fifth of the way to the new noise value,
        // which dulls the hiss. From 0, two noise values of 1 would give 0.2, then 0.36.
        smooth += (noise.Next() - smooth) * 0.2;
        out[static_cast<size_t>(i)] = static_cast<float>(std::clamp(f(t, smooth), -1.0, 1.0));
    }
    return out;
}
} // namespace

// Returns 2 without a run folder, 1 if a file could not be written and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gen_boss <run folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const std::filesystem::path textures = root / "Assets" / "Textures";
    const std::filesystem::path sounds = root / "Assets" / "Sounds";
    // With an error code the calls do not throw on a file system error; a folder that could not be
    // made shows up as failed writes below.
    std::error_code ec;
    std::filesystem::create_directories(textures, ec);
    std::filesystem::create_directories(sounds, ec);
    bool ok = true;
    // Names a failed file and lets the run go on, so one run lists every failure; once ok is false
    // it stays false.
    auto report = [&](bool written, const std::filesystem::path& path)
    {
        if (!written)
            std::fprintf(stderr, "gen_boss: cannot write %s\n", path.string().c_str());
        ok = ok && written;
    };
    report(platform::WritePngFile((textures / "UI_Boss_HpOverlay.png").string(), Overlay()),
           textures / "UI_Boss_HpOverlay.png");
    report(platform::WritePngFile((textures / "UI_Boss_Icon.png").string(), Icon()), textures / "UI_Boss_Icon.png");

    // In a sweep the pitch heard is the rate of change of the whole phase, not the bracket alone:
    // (150 + 120 * t) * t in the charge sound rises from 150 Hz to 150 + 240 * 3 = 870 Hz at its
    // end.
    struct Sound
    {
        const char* Name;
        std::vector<float> Samples;
    } const out[] = {
        {"Boss_Fly.wav", Make(1.5, [](double t, double n) { return 0.5 * n * (1 - std::exp(-4 * t)) * std::exp(-0.8 * t) + 0.2 * std::sin(TwoPi * 70 * t); })},
        {"Boss_Shell.wav", Make(0.5, [](double t, double n) { return std::exp(-9 * t) * (0.8 * n + 0.5 * std::sin(TwoPi * (60 + 80 * std::exp(-10 * t)) * t)); })},
        {"Boss_Bullet.wav", Make(0.12, [](double t, double n) { return 0.7 * std::exp(-40 * t) * n; })},
        {"Boss_Rocket.wav", Make(0.7, [](double t, double n) { return 0.6 * n * std::exp(-3 * t) * std::min(1.0, t * 30); })},
        {"Boss_Beam.wav", Make(2.0, [](double t, double n) { return 0.35 * std::sin(TwoPi * 220 * t + 3 * std::sin(TwoPi * 6 * t)) + 0.1 * n; })},
        {"Boss_Charge.wav", Make(3.0, [](double t, double) { return 0.3 * std::sin(TwoPi * (150 + 120 * t) * t); })},
        {"Boss_PowerDown.wav", Make(1.2, [](double t, double) { return 0.4 * std::exp(-1.5 * t) * std::sin(TwoPi * (400 - 250 * t) * t); })},
        {"Boss_Turn.wav", Make(0.6, [](double t, double n) { return 0.25 * n * std::sin(TwoPi * 3 * t) + 0.15 * std::sin(TwoPi * 90 * t); })},
        {"Boss_Death.wav", Make(2.5, [](double t, double n) { return std::exp(-1.6 * t) * (0.8 * n + 0.3 * std::sin(TwoPi * 45 * t)); })},
    };
    // Written as one channel, since Make yields one value per time step.
    for (const Sound& s : out)
        report(platform::WriteSoundFile((sounds / s.Name).string(), platform::SoundFileKind::Wav16, 1, Rate, s.Samples),
               sounds / s.Name);
    return ok ? 0 : 1;
}
