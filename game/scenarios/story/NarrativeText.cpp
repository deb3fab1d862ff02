/*
 * Filters and measures text for line breaking: a caller cleans a string with DrawableText, asks
 * FittingLength how much fits, then lets BreakAt move the cut to a blank. The functions keep no
 * state, and both measuring ones advance a pen by glyph advance plus pair kerning.
 */
#include "game/scenarios/story/NarrativeText.h"

#include "engine/graphics/gui/FontLibrary.h"

std::string DrawableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
    {
        // Without the cast, bytes above 127 could be negative where char is signed.
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || (c >= FontLibrary::FirstCharacter && c < FontLibrary::FirstCharacter + FontLibrary::GlyphCount))
            out.push_back(ch);
    }
    return out;
}

float TextWidth(const FontLibrary& fonts, int32_t fontId, std::string_view text)
{
    if (!fonts.IsLoaded(fontId))
        return 0.0f;
    float pen = 0.0f;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (i > 0)
            pen += 2.0f * float(fonts.GetKerning(fontId, static_cast<unsigned char>(text[i - 1]), c));
        pen += 2.0f * fonts.GetGlyph(fontId, c)->AdvanceX;
    }
    return pen;
}

size_t FittingLength(const FontLibrary& fonts, int32_t fontId, std::string_view text, float maxWidth, size_t limit)
{
    const size_t most = text.size() < limit ? text.size() : limit;
    if (!fonts.IsLoaded(fontId))
        return most;
    float pen = 0.0f;
    for (size_t i = 0; i < most; ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        float step = 2.0f * fonts.GetGlyph(fontId, c)->AdvanceX;
        if (i > 0)
            step += 2.0f * float(fonts.GetKerning(fontId, static_cast<unsigned char>(text[i - 1]), c));
        // With advances of 12 and no kerning each step is 24, so a width of 100 holds four
        // characters.
        if (pen + step > maxWidth)
            return i > 0 ? i : 1;
        pen += step;
    }
    return most;
}

size_t BreakAt(std::string_view text, size_t fit)
{
    if (fit >= text.size())
        return text.size();
    // The search includes index fit, as a blank there means whole words fit exactly. The returned
    // index is the blank's own, so it opens the remainder.
    for (size_t i = fit; i > fit / 2; --i)
        if (text[i] == ' ')
            return i;
    return fit;
}
