/*
 * Renders each font's glyphs at load time and answers glyph and kerning lookups by font id. A
 * font's id is its index in Faces, GlyphTables and FontPaths at once, so the three lists must grow
 * and empty together. Init has to come before LoadFont, which needs the rasterizer; Clear drops
 * everything, and Init can then start over with ids from 0.
 */
#include "engine/graphics/gui/FontLibrary.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/assets/FontRasterizer.h"

#include <cstdio>

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary()
{
    Clear();
}

bool FontLibrary::Init()
{
    // A second Init without a Clear keeps the current rasterizer, so faces already opened from it
    // stay valid.
    if (!Library)
        Library = platform::CreateFontRasterizer();
    if (!Library)
    {
        std::printf("Font Lib Initialization failed!\n");
        return false;
    }
    Cleared = false;
    return true;
}

int32_t FontLibrary::LoadFont(const std::string& path)
{
    for (size_t i = 0; i < FontPaths.size(); ++i)
        if (FontPaths[i] == path)
            return int32_t(i);
    if (!Library)
        return NoFont;
    platform::FontOpenResult result = platform::FontOpenResult::Failed;
    std::unique_ptr<platform::FontFace> face = Library->OpenFace(path, result);
    if (!face)
    {
        std::printf(result == platform::FontOpenResult::UnknownFormat ? "Font file format error!\n"
                                                                      : "Font loading failed!\n");
        std::printf("Cannot load %s\n", path.c_str());
        return NoFont;
    }
    if (!face->SetCharSize(80, 128, unsigned(DisplaySettings::Width), unsigned(DisplaySettings::Height)))
    {
        std::printf("Char size setting failed!\n");
        return NoFont;
    }
    std::vector<GlyphInfo> table(GlyphCount);
    BuildGlyphTable(*face, table);
    // The failing returns all come before these three pushes, so a failed load uses up no id and
    // leaves the lists equal in length.
    Faces.push_back(std::move(face));
    GlyphTables.push_back(std::move(table));
    FontPaths.push_back(path);
    return int32_t(Faces.size() - 1);
}

void FontLibrary::BuildGlyphTable(platform::FontFace& face, std::vector<GlyphInfo>& table)
{
    platform::GlyphBitmap bitmap;
    for (int i = 0; i < GlyphCount; ++i)
    {
        GlyphInfo& entry = table[size_t(i)];
        // A character that cannot be rendered keeps an empty glyph, so its entry stays usable.
        if (!face.RenderChar(uint32_t(FirstCharacter + i), bitmap))
            bitmap = {};
        GlyphImage image{bitmap.Width, bitmap.Rows, bitmap.Width, bitmap.Pixels.data()};
        const uint8_t empty = 0;
        // A glyph without pixels still gets a texture, one zero byte in size 1 x 1. Its Width and
        // Rows below stay those of the bitmap, so the quad drawn for it has no area.
        if (bitmap.Width <= 0 || bitmap.Rows <= 0)
            image = {1, 1, 1, &empty};
        entry.Texture = Graphics::AddGlyphTexture(image);
        entry.Left = float(bitmap.Left);
        entry.Top = float(bitmap.Top);
        entry.Width = float(bitmap.Width);
        entry.Rows = float(bitmap.Rows);
        // Advances come in 1/64 pixel and the shift drops the fraction: 645 >> 6 is 10.
        entry.AdvanceX = float(bitmap.AdvanceX >> 6);
        entry.AdvanceY = float(bitmap.AdvanceY >> 6);
    }
}

const GlyphInfo* FontLibrary::GetGlyph(int32_t fontId, unsigned char character) const
{
    if (!IsLoaded(fontId))
        return nullptr;
    // Character 32 gives -1 and is raised to entry 0; character 200 gives 167 and is lowered to
    // entry 93.
    int entry = int(character) - FirstCharacter;
    if (entry < 0)
        entry = 0;
    if (entry >= GlyphCount)
        entry = GlyphCount - 1;
    return &GlyphTables[size_t(fontId)][size_t(entry)];
}

int32_t FontLibrary::GetKerning(int32_t fontId, unsigned char left, unsigned char right) const
{
    if (!IsLoaded(fontId))
        return 0;
    platform::FontFace& face = *Faces[size_t(fontId)];
    if (!face.HasKerning())
        return 0;
    if (left == ' ')
        left = 'o';
    if (right == ' ')
        right = 'o';
    return int32_t(face.KerningX(left, right) >> 6);
}

void FontLibrary::Clear()
{
    if (Cleared)
        return;
    // A FreeType face must not outlive its instance, so the faces go before Library is reset.
    Faces.clear();
    GlyphTables.clear();
    FontPaths.clear();
    Library.reset();
    Cleared = true;
}
