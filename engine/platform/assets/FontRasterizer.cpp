/*
 * Opens font files through FreeType and copies each rendered glyph into a plain top-down bitmap
 * the caller owns. CreateFontRasterizer starts the library, OpenFace loads a face from it, and the
 * face is then given a size before glyphs or kerning are asked for. A factory held in a global can
 * replace the FreeType implementation.
 */
#include "engine/platform/assets/FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/platform/system/FileSystem.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform
{
namespace
{

class FreeTypeFace : public FontFace
{
public:
    explicit FreeTypeFace(FT_Face face) : Face(face) {}
    ~FreeTypeFace() override { FT_Done_Face(Face); }

    bool SetCharSize(long width, long height, unsigned horizontalDpi, unsigned verticalDpi) override
    {
        return FT_Set_Char_Size(Face, width, height, horizontalDpi, verticalDpi) == 0;
    }

    bool RenderChar(uint32_t character, GlyphBitmap& glyph) override
    {
        // Cleared before loading, so a failed call leaves an empty glyph, not the previous one.
        glyph = {};
        if (FT_Load_Char(Face, character, FT_LOAD_RENDER) != 0)
            return false;
        const FT_GlyphSlot slot = Face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // A glyph without pixels, such as a space, passes whatever its pixel mode, because its
        // advance still matters and there is nothing to copy.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0 && bitmap.width > 0)
            return false;
        glyph.Width = int(bitmap.width);
        glyph.Rows = int(bitmap.rows);
        glyph.Left = slot->bitmap_left;
        glyph.Top = slot->bitmap_top;
        glyph.AdvanceX = slot->advance.x;
        glyph.AdvanceY = slot->advance.y;
        glyph.Pixels.resize(size_t(glyph.Width) * size_t(glyph.Rows));
        // A negative pitch stores the rows bottom up, starting at the buffer's address.
        const int pitch = bitmap.pitch;
        const int stride = std::abs(pitch);
        for (int row = 0; row < glyph.Rows; ++row)
        {
            // With 3 rows and a pitch of -8, output row 0 reads source row 2, at byte 16. The copy
            // takes Width bytes and leaves out the padding of the stride.
            const int source = pitch >= 0 ? row : glyph.Rows - 1 - row;
            std::memcpy(&glyph.Pixels[size_t(row) * size_t(glyph.Width)],
                        bitmap.buffer + size_t(source) * size_t(stride), size_t(glyph.Width));
        }
        return true;
    }

    bool HasKerning() const override { return FT_HAS_KERNING(Face); }

    long KerningX(uint32_t left, uint32_t right) override
    {
        // The pair is looked up by glyph index. FT_KERNING_DEFAULT scales the value to the current
        // character size and fits it to the pixel grid, so SetCharSize has to come first.
        FT_Vector kerning{0, 0};
        if (FT_Get_Kerning(Face, FT_Get_Char_Index(Face, left), FT_Get_Char_Index(Face, right), FT_KERNING_DEFAULT,
                           &kerning) != 0)
            return 0;
        return kerning.x;
    }

private:
    FT_Face Face;
};

class FreeTypeRasterizer : public FontRasterizer
{
public:
    explicit FreeTypeRasterizer(FT_Library library) : Library(library) {}
    // Ending the library also discards faces still open, which is why a FreeTypeFace destroyed
    // later would release its face a second time.
    ~FreeTypeRasterizer() override { FT_Done_FreeType(Library); }

    std::unique_ptr<FontFace> OpenFace(std::string_view path, FontOpenResult& result) override
    {
        const std::string resolved = ResolvePath(path);
        FT_Face face = nullptr;
        const FT_Error error = FT_New_Face(Library, resolved.c_str(), 0, &face);
        if (error != 0)
        {
            result = error == FT_Err_Unknown_File_Format ? FontOpenResult::UnknownFormat : FontOpenResult::Failed;
            return nullptr;
        }
        result = FontOpenResult::Ok;
        return std::make_unique<FreeTypeFace>(face);
    }

private:
    FT_Library Library;
};

std::unique_ptr<FontRasterizer> (*gFactory)() = nullptr;

} // namespace

void SetFontRasterizerFactory(std::unique_ptr<FontRasterizer> (*factory)())
{
    gFactory = factory;
}

std::unique_ptr<FontRasterizer> CreateFontRasterizer()
{
    // The factory's result is returned as it is, null included, and FreeType is not started.
    if (gFactory)
        return gFactory();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    return std::make_unique<FreeTypeRasterizer>(library);
}

} // namespace platform
