// Writes the menu and HUD pictures of <run folder>/Assets/Textures: plain panels with a light
// frame, buttons as two-frame sheets side by side (normal on the left, highlighted on the right),
// the option tick box and tick, labels and questions, the cursor ring with its blip and the
// weapon-bar pieces, and the warning and interaction notices. Texts are drawn with the game's
// font from <run folder>/Assets/Fonts, which the content build copies there first.

#include "tools/gen_support/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

using gen::Canvas;
using gen::gFace;
using gen::gRasterizer;
using gen::kClear;
using gen::Rgba;
using gen::Text;

constexpr Rgba kPanel{22, 34, 58, 235};
constexpr Rgba kFrame{150, 200, 240, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kButton{30, 70, 130, 255};
constexpr Rgba kButtonLit{250, 180, 40, 255};
constexpr Rgba kDark{20, 20, 30, 255};

// A framed panel with an optional title near its top and body lines below it.
Canvas Panel(int width, int height, const std::string& title, const std::vector<std::string>& lines = {},
             Rgba fill = kPanel)
{
    Canvas c(width, height);
    c.Box(0, 0, width, height, fill, kFrame, std::max(3, width / 100));
    if (!title.empty())
        Text(c, title, width * 0.5f, height * 0.09f, std::max(12, height / 16), kWhite);
    const float step = lines.empty() ? 0.0f : height * 0.7f / float(lines.size() + 1);
    for (size_t i = 0; i < lines.size(); ++i)
        Text(c, lines[i], width * 0.5f, height * 0.2f + step * float(i + 1), std::max(10, height / 30), kWhite);
    return c;
}

// Two 278 x 85 frames side by side: normal on the left, highlighted on the right.
Canvas ButtonSheet(const std::string& label)
{
    const int w = 278, h = 85;
    Canvas c(w * 2, h);
    c.Box(2, 4, w - 2, h - 4, kButton, kFrame, 3);
    Text(c, label, w * 0.5f, h * 0.5f, 26, kWhite, w - 24.0f);
    c.Box(w + 2, 4, 2 * w - 2, h - 4, kButtonLit, kWhite, 3);
    Text(c, label, w * 1.5f, h * 0.5f, 26, kDark, w - 24.0f);
    return c;
}

// A label or question: text on a clear background, drawn at twice its shown size.
int LabelHeight(int width, int height, const std::string& text)
{
    return gen::FittedHeight(text, int(height * 2 * 0.55f), width * 2 * 0.96f);
}

Canvas Label(int width, int height, const std::string& text, Rgba colour = kWhite)
{
    Canvas c(width * 2, height * 2);
    Text(c, text, float(width), float(height), LabelHeight(width, height, text), colour, width * 2 * 0.96f);
    return c;
}

// A row label in a given letter size, starting at the picture's left edge, so labels of one
// column line up whatever their lengths.
Canvas RowLabel(int width, int height, const std::string& text, int textHeight)
{
    Canvas c(width * 2, height * 2);
    const float margin = 4.0f;
    Text(c, text, margin + 0.5f * gen::TextWidth(text, textHeight), float(height), textHeight, kWhite, width * 2 * 0.96f);
    return c;
}

Canvas TickBox()
{
    Canvas c(56, 60);
    c.Box(2, 2, 54, 58, Rgba{10, 14, 24, 255}, kWhite, 4);
    return c;
}

Canvas Tick()
{
    Canvas c(56, 60);
    // Two thick strokes of a check mark.
    auto stroke = [&](float x0, float y0, float x1, float y1)
    {
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 56; ++x)
            {
                const float dx = x1 - x0, dy = y1 - y0;
                float t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
                t = std::fmax(0.0f, std::fmin(1.0f, t));
                const float d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                if (d < 5.0f)
                    c.Blend(x, y, Rgba{60, 230, 80, 255}, std::fmin(1.0f, 5.0f - d));
            }
    };
    stroke(12, 30, 24, 46);
    stroke(24, 46, 46, 12);
    return c;
}

// The cursor ring: a light circle just inside the image, a dimmer inner circle and a centre dot.
Canvas CursorRing()
{
    Canvas c(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const float r = std::hypot(x + 0.5f - 64.0f, y + 0.5f - 64.0f);
            const float outer = 1.0f - std::fabs(r - 60.0f) / 2.5f;
            const float inner = 1.0f - std::fabs(r - 40.0f) / 1.5f;
            if (outer > 0.0f)
                c.Blend(x, y, Rgba{210, 235, 255, 255}, outer);
            if (inner > 0.0f)
                c.Blend(x, y, Rgba{210, 235, 255, 150}, inner);
            if (r < 3.0f)
                c.Blend(x, y, kWhite);
        }
    return c;
}

// A blip: as tall as the ring, clear but for a white pip at its top end, between the circles.
Canvas Blip()
{
    Canvas c(13, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 13; ++x)
        {
            const float d = std::hypot((x + 0.5f - 6.5f) / 5.5f, (y + 0.5f - 14.0f) / 9.0f);
            if (d < 1.0f)
                c.Blend(x, y, kWhite, std::fmin(1.0f, (1.0f - d) * 6.0f));
        }
    return c;
}

// Weapon-bar pieces: a blue cell; the end piece is closed by a light cap on its left.
Canvas WeaponBar(bool end)
{
    Canvas c(41, 50);
    c.Box(0, 4, 41, 46, Rgba{43, 131, 208, 255}, Rgba{200, 230, 255, 255}, 3);
    if (end)
        c.Fill(0, 0, 8, 50, Rgba{200, 230, 255, 255});
    return c;
}

// A notice: its words in the middle, or at textY of its height (the prompt leaves room below
// them for a stand's price).
Canvas Notice(int width, int height, const std::string& text, Rgba fill, float textY = 0.5f)
{
    Canvas c(width, height);
    c.Box(0, 0, width, height, fill, kWhite, 4);
    Text(c, text, width * 0.5f, height * textY, height / 4, kWhite, width - 24.0f);
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string run = argv[1];
    const std::string folder = run + "/Assets/Textures/";
    gRasterizer = platform::CreateFontRasterizer();
    platform::FontOpenResult opened = platform::FontOpenResult::Failed;
    if (gRasterizer)
        gFace = gRasterizer->OpenFace(run + "/Assets/Fonts/TER_____.ttf", opened);
    if (!gFace)
        std::fprintf(stderr, "no font in %s/Assets/Fonts: the interface pictures carry no text\n", run.c_str());

    bool ok = true;
    auto write = [&](const char* name, const Canvas& canvas)
    {
        const bool written = platform::WritePngFile(folder + name, canvas.ToImage());
        if (!written)
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name);
        ok = ok && written;
    };

    // Menu buttons.
    write("UI_mm_start.png", ButtonSheet("START"));
    write("UI_pause_options.png", ButtonSheet("OPTIONS"));
    write("UI_mm_credits.png", ButtonSheet("CREDITS"));
    write("UI_mm_how2play.png", ButtonSheet("HOW TO PLAY"));
    write("UI_mm_quit.png", ButtonSheet("QUIT"));
    write("UI_back.png", ButtonSheet("BACK"));
    write("UI_pause_resume.png", ButtonSheet("RESUME"));
    write("UI_pause_restart.png", ButtonSheet("RESTART"));
    write("UI_pause_howtoplay.png", ButtonSheet("HOW TO PLAY"));
    write("UI_pause_mainmenu.png", ButtonSheet("MAIN MENU"));
    write("UI_pause_quit.png", ButtonSheet("QUIT"));
    write("UI_notification_yes.png", ButtonSheet("YES"));
    write("UI_notification_no.png", ButtonSheet("NO"));

    // Pages and panels.
    write("UI_HowToPlay.png", Panel(642, 642, "HOW TO PLAY",
                                    {"W A S D   DRIVE", "MOUSE   AIM", "LEFT BUTTON   FIRE", "SPACE   PICK UP, BUY",
                                     "TAB   WEAPON WHEEL", "ESCAPE   PAUSE"}));
    write("UI_Credits.png", Panel(1024, 720, "CREDITS", {"QUARROWIND - TESSAPORT", "MADE WITH ITS OWN ENGINE"}));
    write("UI_OptionsOverlay.png", Panel(460, 595, "OPTIONS"));
    write("UI_Pause_BG.png", Panel(876, 674, "", {}, Rgba{10, 16, 30, 200}));
    write("UI_Pause_Overlay.png", Panel(620, 450, "PAUSED", {}, Rgba{28, 44, 76, 240}));
    write("UI_confirmationbox.png", Panel(460, 466, "", {}, kPanel));

    // Option rows: the three labels in one letter size, the one that fits the narrowest.
    const int optionHeight = std::min({LabelHeight(56, 30, "MUSIC"), LabelHeight(132, 30, "SOUND FX"),
                                       LabelHeight(101, 30, "FULLSCREEN")});
    write("UI_Options_Music.png", RowLabel(56, 30, "MUSIC", optionHeight));
    write("UI_Options_SoundEffects.png", RowLabel(132, 30, "SOUND FX", optionHeight));
    write("UI_options_fullscreen.png", RowLabel(101, 30, "FULLSCREEN", optionHeight));
    write("UI_TickBox.png", TickBox());
    write("UI_Tick.png", Tick());

    // Confirmation questions.
    write("UI_confirmationbox_restart.png", Label(332, 80, "RESTART LEVEL?"));
    write("UI_confirmationbox_menu.png", Label(332, 80, "BACK TO MENU?"));
    write("UI_confirmationbox_quit.png", Label(332, 80, "QUIT GAME?"));
    write("UI_confirmationbox_quitmm.png", Label(111, 30, "QUIT?"));

    // HUD.
    write("UI_cursorEUI_Overlay.png", CursorRing());
    write("UI_cursorEUI_healthBlip.png", Blip());
    write("UI_HealthBar_WeapEnd.png", WeaponBar(true));
    write("UI_HealthBar_WeapMid.png", WeaponBar(false));
    write("UI_warning_coins.png", Notice(512, 128, "NOT ENOUGH COINS", Rgba{170, 40, 30, 230}));
    write("UI_warning_weap.png", Notice(512, 128, "NO FREE WEAPON SLOT", Rgba{170, 90, 20, 230}));
    write("UI_Interact.png", Notice(382, 133, "SPACE  INTERACT", Rgba{30, 90, 60, 220}, 0.38f));

    gFace.reset();
    gRasterizer.reset();
    return ok ? 0 : 1;
}
