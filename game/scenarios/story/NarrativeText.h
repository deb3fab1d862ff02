#pragma once
// Text helpers shared by the narrative panels: what the game font can draw, and how much of a
// line fits a given width. Widths are in text coordinates (half pixels), as GUIText lays out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FontLibrary;

// The text with every character the font has no glyph for left out (the font holds 33..126;
// blanks are kept). Scene text is outside input, so nothing else reaches the layout.
std::string DrawableText(std::string_view text);

// Width of the laid-out text as GUIText::Layout advances its pen; 0 without a loaded font.
float TextWidth(const FontLibrary& fonts, int32_t fontId, std::string_view text);

// The longest prefix length (at most limit) whose laid-out width stays within maxWidth; limit
// itself without a loaded font, and never 0 for a non-empty text, so a cut always moves on.
size_t FittingLength(const FontLibrary& fonts, int32_t fontId, std::string_view text, float maxWidth, size_t limit);

// Where a line that is too long is best broken: after the last blank within fit when there is
// one in its second half, else at fit.
size_t BreakAt(std::string_view text, size_t fit);
