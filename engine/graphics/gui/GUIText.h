#pragma once
// A text drawn glyph by glyph with a font of the font library. Its position is the start of its
// first line on the baseline, in half pixels (twice the pixel coordinates). Made only through
// GUIManager::CreateText.

#include "engine/base/math/Matrix4.h"
#include "engine/graphics/gui/GUIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class FontLibrary;

// One glyph of a laid-out text: its quad's matrix and glyph texture.
struct GlyphQuad
{
    Matrix4 Matrix;
    int32_t Texture = -1;
};

// A screen rectangle in pixels, origin top left, y down.
struct TextBox
{
    float Left = 0.0f, Top = 0.0f, Right = 0.0f, Bottom = 0.0f;
};

class GUIText : public GUIBase
{
public:
    explicit GUIText(int32_t fontId = 255) : FontId(fontId) { Kind = GUIKind::Text; }

    // With the engine's font library; nothing for an empty text or a font id that is not loaded.
    void Draw() override;
    // The engine's font library; the engine layer fills it at start-up. Unset, Draw draws nothing.
    using FontsHook = FontLibrary& (*)();
    static void SetFontsHook(FontsHook hook) { Fonts = hook; }
    void Dump(std::ostream& out) override;
    // One quad per drawn glyph with the font library given: kerning between neighbours, a space
    // advancing by the width of "!", a line break starting a line 1.5 line units lower (the line
    // unit being the advance of the first character). Quads are scaled (width, -rows), so the
    // glyph's top row lies at v = 1; the GUIFont program flips it.
    void Layout(const FontLibrary& fonts, std::vector<GlyphQuad>& quads) const;
    // The box the laid-out glyphs cover on a screen of that height; false when no glyph is laid
    // out.
    bool GlyphBox(const FontLibrary& fonts, float screenHeight, TextBox& box) const;
    // The laid-out quads drawn; their number.
    int DrawWith(const FontLibrary& fonts);

    void SetText(const std::string& text) { Text = text; }

    std::string Text;
    int32_t FontId = 255;

private:
    static inline FontsHook Fonts = nullptr;
};
