#pragma once
// TrueType fonts by file path, used by id. Each font's printable characters 33 ("!") to 126
// ("~") are rendered once into a glyph texture each, with their placement metrics. Fonts, ids
// and glyph textures belong to one scene: the engine makes the FreeType instance at every scene
// load (Init) and Clear drops the fonts at unload; the glyph textures go with the device's other
// scene resources.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class FontFace;
class FontRasterizer;
} // namespace platform

struct GlyphInfo
{
    int32_t Texture = -1; // index in the device's glyph-texture table; -1 for none
    float Left = 0.0f;    // pixels from the pen to the bitmap's left edge
    float Top = 0.0f;     // pixels from the baseline up to the bitmap's top
    float Width = 0.0f;
    float Rows = 0.0f;
    float AdvanceX = 0.0f; // whole pixels
    float AdvanceY = 0.0f;
};

class FontLibrary
{
public:
    static constexpr int32_t NoFont = 255;
    static constexpr int FirstCharacter = 33;
    static constexpr int GlyphCount = 94;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The scene load's FreeType instance; prints "Font Lib Initialization failed!" and gives
    // false when it cannot be made.
    bool Init();
    // The id of a path already loaded in this scene (exact bytes), else the font opened, sized
    // from the game resolution and its glyphs rendered. A failure prints its line and gives
    // NoFont, recording nothing.
    int32_t LoadFont(const std::string& path);
    // The glyph of a character: below 33 the glyph of "!", past 126 that of "~". Null for an id
    // that is not a loaded font.
    const GlyphInfo* GetGlyph(int32_t fontId, unsigned char character) const;
    // Whole pixels; a space counts as "o". 0 for an unknown id or a face without kerning.
    int32_t GetKerning(int32_t fontId, unsigned char left, unsigned char right) const;
    bool IsLoaded(int32_t fontId) const { return fontId >= 0 && size_t(fontId) < Faces.size(); }
    // Every face and the FreeType instance released; nothing when already cleared.
    void Clear();

    bool Cleared = true;

private:
    void BuildGlyphTable(platform::FontFace& face, std::vector<GlyphInfo>& table);

    std::unique_ptr<platform::FontRasterizer> Library;
    std::vector<std::unique_ptr<platform::FontFace>> Faces;
    std::vector<std::vector<GlyphInfo>> GlyphTables;
    std::vector<std::string> FontPaths;
};
