#pragma once
// TrueType fonts rendered by FreeType: one rasterizer (the FreeType library) and the faces it
// opens. Faces belong to the rasterizer that opened them and must go before it.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform
{

// One rendered glyph: an 8-bit coverage bitmap, top row first, rows packed (pitch = width),
// whatever the pitch FreeType rendered it with.
struct GlyphBitmap
{
    int Width = 0;
    int Rows = 0;
    int Left = 0;      // from the pen position to the bitmap's left edge, pixels
    int Top = 0;       // from the baseline up to the bitmap's top row, pixels
    long AdvanceX = 0; // 26.6 units
    long AdvanceY = 0;
    std::vector<uint8_t> Pixels;
};

enum class FontOpenResult : uint8_t
{
    Ok,
    UnknownFormat, // the file is read but is not a font format FreeType knows
    Failed,        // missing, unreadable or damaged
};

class FontFace
{
public:
    virtual ~FontFace() = default;
    // Nominal width and height in 26.6 points at the given resolutions; false on failure.
    virtual bool SetCharSize(long width, long height, unsigned horizontalDpi, unsigned verticalDpi) = 0;
    // Renders the character as a coverage bitmap; false when it cannot be loaded or rendered.
    virtual bool RenderChar(uint32_t character, GlyphBitmap& glyph) = 0;
    // Whether the face has a kerning table.
    virtual bool HasKerning() const = 0;
    // The horizontal kerning between two characters in 26.6 units, 0 when there is none.
    virtual long KerningX(uint32_t left, uint32_t right) = 0;
};

class FontRasterizer
{
public:
    virtual ~FontRasterizer() = default;
    // Face 0 of the file at the data path (Windows-style paths are resolved); null on failure,
    // with the reason in result.
    virtual std::unique_ptr<FontFace> OpenFace(std::string_view path, FontOpenResult& result) = 0;
};

// The FreeType library; null when it cannot be initialised.
std::unique_ptr<FontRasterizer> CreateFontRasterizer();

// Test seam: when set, CreateFontRasterizer returns what this makes instead (null: a failed
// initialisation).
void SetFontRasterizerFactory(std::unique_ptr<FontRasterizer> (*factory)());

} // namespace platform
