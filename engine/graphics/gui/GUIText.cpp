/*
 * Turns a string into one positioned quad per visible character and draws or measures the result.
 * Layout does all the placement and both DrawWith and GlyphBox use it, so the measured box matches
 * what is drawn. It works in half pixels, so the whole-pixel font metrics are doubled, and y is
 * flipped to count from the bottom of the screen.
 */
#include "engine/graphics/gui/GUIText.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/FontLibrary.h"
#include "engine/graphics/render/Graphics.h"

#include <algorithm>
#include <cmath>

void GUIText::Draw()
{
    if (Fonts)
        DrawWith(Fonts());
}

void GUIText::Layout(const FontLibrary& fonts, std::vector<GlyphQuad>& quads) const
{
    quads.clear();
    if (Text.empty() || !fonts.IsLoaded(FontId))
        return;
    const float height = float(DisplaySettings::Height);
    // The first character's advance sets the spacing of all lines: an advance of 20 pixels moves
    // each new line down 30 half pixels, or 15 pixels.
    const float lineUnit = fonts.GetGlyph(FontId, static_cast<unsigned char>(Text[0]))->AdvanceX;
    float penX = 0.0f, penY = 0.0f;
    for (size_t i = 0; i < Text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(Text[i]);
        if (c == '\n')
        {
            penX = 0.0f;
            penY += 1.5f * lineUnit;
            continue;
        }
        if (i > 0)
            penX += 2.0f * float(fonts.GetKerning(FontId, static_cast<unsigned char>(Text[i - 1]), c));
        // A space gets the glyph of "!", so it moves the pen by that advance while no quad is made
        // for it.
        const GlyphInfo& g = *fonts.GetGlyph(FontId, c);
        if (c != ' ')
        {
            GlyphQuad quad;
            quad.Matrix.At(0, 0) = g.Width;
            quad.Matrix.At(1, 1) = g.Rows;
            quad.Matrix.At(0, 3) = Position.x + penX + 2.0f * g.Left + g.Width;
            // The quad's centre lies Top - Rows / 2 above the baseline. At height 720 with
            // Position.y 200, Rows 12 and Top 10, it is 1440 - 200 + 8 = 1248.
            quad.Matrix.At(1, 3) = 2.0f * height - Position.y - penY - 2.0f * (0.5f * g.Rows - g.Top);
            quad.Texture = g.Texture;
            quads.push_back(quad);
        }
        penX += 2.0f * g.AdvanceX;
    }
}

bool GUIText::GlyphBox(const FontLibrary& fonts, float screenHeight, TextBox& box) const
{
    std::vector<GlyphQuad> quads;
    Layout(fonts, quads);
    // Text of spaces and newlines alone also ends here, with box left unwritten.
    if (quads.empty())
        return false;
    // Quads are in half pixels from the bottom of the screen, spanning -1 to 1 about their centre.
    box = TextBox{1e9f, 1e9f, -1e9f, -1e9f};
    for (const GlyphQuad& q : quads)
    {
        // Back to pixels from the top: 720 - 0.5 x 1248 = 96. screenHeight must equal the height
        // Layout used, or the box is shifted.
        const float cx = 0.5f * q.Matrix.At(0, 3), cy = screenHeight - 0.5f * q.Matrix.At(1, 3);
        const float hw = 0.5f * std::fabs(q.Matrix.At(0, 0)), hh = 0.5f * std::fabs(q.Matrix.At(1, 1));
        box.Left = std::min(box.Left, cx - hw);
        box.Right = std::max(box.Right, cx + hw);
        box.Top = std::min(box.Top, cy - hh);
        box.Bottom = std::max(box.Bottom, cy + hh);
    }
    return true;
}

int GUIText::DrawWith(const FontLibrary& fonts)
{
    // Kept between draws: texts are laid out every frame. Main thread only.
    static std::vector<GlyphQuad> quads;
    Layout(fonts, quads);
    for (const GlyphQuad& quad : quads)
        Graphics::DrawGlyphQuad(quad.Matrix, Colour, quad.Texture);
    // Spaces and newlines are not in this count.
    return int(quads.size());
}

void GUIText::Dump(std::ostream& out)
{
    GUIBase::Dump(out);
    out << "Text: \n"
        << Text << "\n"
        << "Font Library ID: \n"
        << FontId << "\n";
}
