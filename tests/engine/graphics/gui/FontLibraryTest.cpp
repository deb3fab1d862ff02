// The font library with the real FreeType on the null device, and text layout from its glyphs:
// ids per scene, the glyph lookup table, failures, and the pen rules of a text.

#include "engine/graphics/gui/FontLibrary.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIManager.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/system/FileSystem.h"
#include "engine/platform/assets/FontRasterizer.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The spelling matters: fonts are found again by their exact path text, so tests that expect the
// same id have to pass this very string.
constexpr const char* kFont = "Assets\\Fonts\\TER_____.ttf";

class FontLibraryTest : public qwtest::EngineFixture
{
protected:
    // The base class has to run first, because it provides the engine whose font library the tests
    // borrow.
    void SetUp() override
    {
        EngineFixture::SetUp();
        fonts = &engine->Fonts;
    }

    // Each call replaces output, so a test has to check the printed text before it loads the next
    // font.
    int32_t Load(const std::string& path)
    {
        testing::internal::CaptureStdout();
        const int32_t id = fonts->LoadFont(path);
        output = testing::internal::GetCapturedStdout();
        return id;
    }

    // Lays out a text element of its own that is not registered with the GUI, and returns the
    // quads without drawing them.
    std::vector<GlyphQuad> LayOut(const std::string& text, Vec2 position, int32_t font)
    {
        GUIText element(font);
        element.SetText(text);
        element.SetPosition(position);
        std::vector<GlyphQuad> quads;
        element.Layout(*fonts, quads);
        return quads;
    }

    FontLibrary* fonts = nullptr;
    std::string output;
};

TEST_F(FontLibraryTest, APathLoadsOncePerSceneAndIdsStartAgainAfterASceneChange)
{
    ASSERT_FALSE(fonts->Cleared);
    const size_t glyphsBefore = Graphics::Device.GlyphTextures.size();
    const int32_t id = Load(kFont);
    ASSERT_EQ(id, 0) << output;
    EXPECT_EQ(output, "");
    // The table covers '!' (33) to '~' (126), which is 126 - 33 + 1 = 94 glyphs with one texture
    // each.
    EXPECT_EQ(Graphics::Device.GlyphTextures.size(), glyphsBefore + 94);
    EXPECT_EQ(Load(kFont), 0);
    EXPECT_EQ(Graphics::Device.GlyphTextures.size(), glyphsBefore + 94) << "one glyph table";
    // Only the exact bytes name the same font.
    EXPECT_EQ(Load("Assets/Fonts/TER_____.ttf"), 1);

    // The scene does not exist, but the request still empties the library. Cleared is up after the
    // second frame and down again after the third, and only then does the test load a font.
    RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
    RunFrame();
    RunFrame();
    EXPECT_TRUE(fonts->Cleared);
    EXPECT_FALSE(fonts->IsLoaded(0));
    RunFrame();
    EXPECT_FALSE(fonts->Cleared);
    EXPECT_EQ(Load(kFont), 0);
}

// The size follows from points x dots per inch / 72: 2 x 720 / 72 = 20 pixels. The limits are
// loose because the exact rows depend on the font's outlines.
TEST_F(FontLibraryTest, GlyphsAreSizedFromTheGameResolution)
{
    const int32_t id = Load(kFont);
    ASSERT_EQ(id, 0);
    // Two points at 720 dots per inch: an em of 20 pixels.
    const GlyphInfo* h = fonts->GetGlyph(id, 'H');
    EXPECT_GT(h->Rows, 10.0f);
    EXPECT_LE(h->Rows, 20.0f);
    EXPECT_EQ(h->Top, h->Rows) << "a capital stands on the baseline";
    const GlyphInfo* p = fonts->GetGlyph(id, 'p');
    EXPECT_GT(p->Rows, p->Top) << "a descender reaches below it";
    EXPECT_GT(h->AdvanceX, 0.0f);
    // Advances are whole pixels; the fraction the font library reports is dropped.
    EXPECT_EQ(h->AdvanceX, std::floor(h->AdvanceX));
    EXPECT_GE(h->Texture, 0);
}

TEST_F(FontLibraryTest, CharactersOutsideThePrintableRangeMapToTheFirstOrLastGlyph)
{
    const int32_t id = Load(kFont);
    ASSERT_EQ(id, 0);
    // The entries are compared by pointer distance, which relies on a font's glyphs being stored
    // one after another. The entry is the character, limited to 33 to 126, less 33: 'A' is 65 - 33
    // = 32.
    const GlyphInfo* first = fonts->GetGlyph(id, '!');
    struct Case
    {
        unsigned char character;
        int entry;
    };
    const Case cases[] = {{9, 0}, {32, 0}, {0, 0}, {33, 0}, {65, 32}, {126, 93}, {127, 93}, {200, 93}, {255, 93}};
    for (const Case& c : cases)
        EXPECT_EQ(fonts->GetGlyph(id, c.character), first + c.entry) << int(c.character);
    // Only id 0 exists here, so 1 is just past the end. Unknown ids give a null glyph and zero
    // kerning, and callers have to check for the null.
    EXPECT_EQ(fonts->GetGlyph(1, 'A'), nullptr);
    EXPECT_EQ(fonts->GetGlyph(FontLibrary::NoFont, 'A'), nullptr);
    EXPECT_EQ(fonts->GetKerning(FontLibrary::NoFont, 'A', 'V'), 0);
    EXPECT_EQ(fonts->GetKerning(id, 'A', ' '), fonts->GetKerning(id, 'A', 'o'));
}

TEST_F(FontLibraryTest, MissingOrDamagedFilesPrintTheirLineRecordNothingAndTryAgain)
{
    std::filesystem::create_directories("TestOutput");
    // A file that exists but holds no font takes a different path from a missing one and prints a
    // different first line.
    platform::WriteFileAtomically("TestOutput/NotAFont.ttf", std::string(4096, 'x'));
    struct Case
    {
        const char* path;
        const char* line;
    };
    const Case cases[] = {{"Assets\\Fonts\\Missing.ttf", "Font loading failed!\n"},
                          {"TestOutput/NotAFont.ttf", "Font file format error!\n"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Load(c.path), FontLibrary::NoFont) << c.path;
        EXPECT_EQ(output, std::string(c.line) + "Cannot load " + c.path + "\n");
        // The second attempt prints again, so a failed path is not remembered and a file that
        // turns up later can still be loaded.
        EXPECT_EQ(Load(c.path), FontLibrary::NoFont) << "tried again";
        EXPECT_FALSE(output.empty());
    }
    EXPECT_EQ(Load(kFont), 0) << "failures take no id";

    // A text with a font that is not loaded draws nothing, and the game goes on.
    GUIText* text = engine->GUI.CreateText(FontLibrary::NoFont);
    text->SetText("Coins");
    const uint32_t before = Graphics::DrawCount;
    EXPECT_EQ(text->DrawWith(*fonts), 0);
    EXPECT_EQ(Graphics::DrawCount, before);
}

TEST_F(FontLibraryTest, LayoutAdvancesSpacesBreaksLinesAndStartsAtTheHalfPixelPosition)
{
    const int32_t id = Load(kFont);
    ASSERT_EQ(id, 0);
    const float H = float(DisplaySettings::Height);
    EXPECT_TRUE(LayOut("", Vec2(10, 10), id).empty());

    const GlyphInfo& a = *fonts->GetGlyph(id, 'A');
    const GlyphInfo& b = *fonts->GetGlyph(id, 'B');
    const GlyphInfo& bang = *fonts->GetGlyph(id, '!');
    std::vector<GlyphQuad> quads = LayOut("A B", Vec2(0, 0), id);
    ASSERT_EQ(quads.size(), 2u) << "the space draws nothing";
    // B's pen: A's advance and the space's ("!"'s), plus the kerning of each pair.
    const float penB = 2 * a.AdvanceX + 2 * bang.AdvanceX + 2 * float(fonts->GetKerning(id, 'A', ' ')) +
                       2 * float(fonts->GetKerning(id, ' ', 'B'));
    // Quads are placed by their centre, in half pixels. The centre is pen + Left + Width / 2
    // pixels, which doubled gives 2 x pen + 2 x Left + Width.
    EXPECT_FLOAT_EQ(quads[1].Matrix.At(0, 3), penB + 2 * b.Left + b.Width);
    EXPECT_FLOAT_EQ(quads[1].Matrix.At(0, 0), b.Width);
    EXPECT_FLOAT_EQ(quads[1].Matrix.At(1, 1), b.Rows) << "scaled (width, -rows): upside down";
    EXPECT_EQ(quads[1].Texture, b.Texture);

    quads = LayOut("ab\ncd", Vec2(0, 0), id);
    ASSERT_EQ(quads.size(), 4u);
    const GlyphInfo& la = *fonts->GetGlyph(id, 'a');
    const GlyphInfo& c = *fonts->GetGlyph(id, 'c');
    const float L = la.AdvanceX;
    // The newline sends the pen back to the left edge, but it still counts as the previous
    // character when 'c' is kerned.
    EXPECT_FLOAT_EQ(quads[2].Matrix.At(0, 3), 2 * float(fonts->GetKerning(id, '\n', 'c')) + 2 * c.Left + c.Width);
    // Heights count up from the bottom, so the first baseline is at 2 x H. The second is 1.5 times
    // the advance of 'a' lower, in half pixels. The last term moves from the baseline to the
    // glyph's centre.
    EXPECT_FLOAT_EQ(quads[2].Matrix.At(1, 3), 2 * H - 1.5f * L - 2 * (0.5f * c.Rows - c.Top));

    // Half pixels: (421, 241) starts the pen at pixel (210.5, 120.5).
    quads = LayOut("T", Vec2(421, 241), id);
    ASSERT_EQ(quads.size(), 1u);
    const GlyphInfo& t = *fonts->GetGlyph(id, 'T');
    // The placement formula solved for the pen, in pixels. An odd coordinate must keep its half:
    // 421 / 2 is 210.5, not 210.
    const float leftPixel = (quads[0].Matrix.At(0, 3) - t.Width) / 2 - t.Left;
    const float baselinePixel = (2 * H - quads[0].Matrix.At(1, 3) - 2 * (0.5f * t.Rows - t.Top)) / 2;
    EXPECT_FLOAT_EQ(leftPixel, 210.5f);
    EXPECT_FLOAT_EQ(baselinePixel, 120.5f);

    // Characters outside the range draw the first or last glyph.
    quads = LayOut("\t\x7f", Vec2(0, 0), id);
    // Unlike the space, which only moves the pen, a tab does produce a quad.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Texture, bang.Texture);
    EXPECT_EQ(quads[1].Texture, fonts->GetGlyph(id, '~')->Texture);
}

// A face whose glyphs are 6 x 8 boxes advancing 10 pixels, with kerning between A and V and
// between A and o, that cannot render X.
struct FakeFace final : platform::FontFace
{
    bool SetCharSize(long width, long height, unsigned h, unsigned v) override
    {
        SizeArgs = {width, height, long(h), long(v)};
        return !FailSize;
    }
    bool RenderChar(uint32_t c, platform::GlyphBitmap& glyph) override
    {
        glyph = {};
        // The glyph was emptied above, so a failed render hands back zero sizes rather than those
        // of an earlier character.
        if (c == 'X')
            return false;
        glyph.Width = 6;
        glyph.Rows = 8;
        glyph.Left = 1;
        glyph.Top = 7;
        // Font metrics are in 64ths of a pixel: 10 x 64 + 63 is 703, which becomes 10 once the
        // fraction is dropped. Rounding to nearest would give 11.
        glyph.AdvanceX = 10 * 64 + 63; // fractions are dropped
        glyph.Pixels.assign(48, 255);
        return true;
    }
    bool HasKerning() const override { return true; }
    long KerningX(uint32_t left, uint32_t right) override
    {
        if (left == 'A' && right == 'V')
            return -2 * 64;
        if (left == 'A' && right == 'o')
            return -3 * 64;
        return 0;
    }
    // Static, because the library creates and owns the faces and the test has no instance to
    // reach. The values outlive a face, so FailSize has to be set back after use.
    static inline std::vector<long> SizeArgs;
    static inline bool FailSize = false;
};

struct FakeRasterizer final : platform::FontRasterizer
{
    // The input is ignored, so the names passed to LoadFont below need no file behind them.
    std::unique_ptr<platform::FontFace> OpenFace(std::string_view, platform::FontOpenResult& result) override
    {
        result = platform::FontOpenResult::Ok;
        return std::make_unique<FakeFace>();
    }
};

TEST_F(FontLibraryTest, KerningIsDoubledAndAnUnrenderableCharacterKeepsAnEmptyGlyph)
{
    // The factory is global and has to be set before Init, which uses it to make the library's
    // rasterizer.
    platform::SetFontRasterizerFactory([]() -> std::unique_ptr<platform::FontRasterizer>
                                       { return std::make_unique<FakeRasterizer>(); });
    FontLibrary fake;
    ASSERT_TRUE(fake.Init());
    const int32_t id = fake.LoadFont("fake.ttf");
    ASSERT_EQ(id, 0);
    // Sizes are in 64ths of a point: 80 is 1.25 points across and 128 is 2 points down, with the
    // resolution passed as dots per inch.
    EXPECT_EQ(FakeFace::SizeArgs, (std::vector<long>{80, 128, 1280, 720}));

    const GlyphInfo& x = *fake.GetGlyph(id, 'X');
    EXPECT_GE(x.Texture, 0) << "an empty glyph, still a texture";
    EXPECT_EQ(x.Width, 0.0f);
    EXPECT_EQ(x.AdvanceX, 0.0f);
    EXPECT_EQ(fake.GetGlyph(id, 'A')->AdvanceX, 10.0f);

    EXPECT_EQ(fake.GetKerning(id, 'A', 'V'), -2);
    // The face gives 'A' followed by 'o' -192, which is -3 pixels, and has no entry for the space
    // itself. The -3 can therefore only come from the substitution.
    EXPECT_EQ(fake.GetKerning(id, 'A', ' '), -3) << "a space kerns as o";
    GUIText text(id);
    text.SetText("AV");
    std::vector<GlyphQuad> quads;
    text.Layout(fake, quads);
    ASSERT_EQ(quads.size(), 2u);
    // V: pen 2 x 10 - 2 x 2 = 16, plus 2 x left 1 plus width 6.
    EXPECT_FLOAT_EQ(quads[1].Matrix.At(0, 3), 24.0f);
    // A glyph 7 above the baseline and 8 rows tall: its centre half a pixel below the baseline.
    EXPECT_FLOAT_EQ(quads[0].Matrix.At(1, 3), 2 * 720.0f - 2 * (4.0f - 7.0f));

    FakeFace::FailSize = true;
    testing::internal::CaptureStdout();
    // Here the size error is the whole output, without the "Cannot load" line that missing and
    // damaged files add.
    EXPECT_EQ(fake.LoadFont("other.ttf"), FontLibrary::NoFont);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Char size setting failed!\n");
    FakeFace::FailSize = false;
    EXPECT_EQ(fake.LoadFont("other.ttf"), 1) << "nothing was recorded for the failure";

    // A factory may return null. Init then reports the failure, and LoadFont on that library
    // returns NoFont instead of using a rasterizer it doesn't have.
    platform::SetFontRasterizerFactory([]() -> std::unique_ptr<platform::FontRasterizer> { return nullptr; });
    FontLibrary none;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(none.Init());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Font Lib Initialization failed!\n");
    EXPECT_EQ(none.LoadFont("fake.ttf"), FontLibrary::NoFont);
    // Drops the test's factory, which tests that run later in this process would otherwise pick
    // up.
    platform::SetFontRasterizerFactory(nullptr);
}

// Init is not called here, so the library has no rasterizer. It starts out with Cleared set,
// refuses to load, and Clear can be called on it repeatedly.
TEST(FontLibraryStandalone, WithoutFreeTypeNothingLoadsAndClearIsSafe)
{
    FontLibrary fonts;
    EXPECT_TRUE(fonts.Cleared);
    EXPECT_EQ(fonts.LoadFont(kFont), FontLibrary::NoFont);
    fonts.Clear();
    fonts.Clear();
}

} // namespace
