/*
 * Shows a list of timed lyric lines in one text element, with a dark band behind it. Init loads
 * and parses the file, creates both elements transparent and arms the Read state. Update then
 * drives the cycle: ReadLine takes the next entry, wraps it and fits the band, after which Timer
 * counts through fade-in, hold and fade-out back to Read. The GUI may drop the elements in
 * between, so they are checked against its list before use.
 */
#include "game/front/ending/EndingSongLyrics.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/scenarios/story/NarrativeText.h"

namespace
{
constexpr float kBandAlpha = 0.65f, kBandMargin = 10.0f;
// The credits scroll over the right half; a line goes on further rows before it reaches them.
constexpr float kMiddleGap = 16.0f;
} // namespace

REGISTER_COMPONENT(EndingSongLyrics);

// Compares the stored pointer with what the GUI now holds at the stored index, without
// dereferencing it, so a dropped element gives null and not a stale pointer. Call it afresh for
// each use.
GUIText* EndingSongLyrics::Text() const
{
    if (!TextElement || Engine::Instance()->GUI.Element(TextIndex) != TextElement)
        return nullptr;
    return TextElement;
}

// Text and band fade together, the band scaled so that it stays translucent: at alpha 0.5 it gets
// 0.325, at full alpha 0.65.
void EndingSongLyrics::SetAlpha(float alpha)
{
    if (GUIText* text = Text())
        text->Colour.a = alpha;
    if (Band && Engine::Instance()->GUI.Element(BandIndex) == Band)
        Band->Colour.a = kBandAlpha * alpha;
}

// Measures the text as it is now laid out, so it has to run after SetText. A box from 100 to 500
// across and 40 to 80 down gives a band of 420 x 60 centred on (300, 60).
void EndingSongLyrics::FitBand()
{
    GUIText* text = Text();
    if (!text || !Band || Engine::Instance()->GUI.Element(BandIndex) != Band)
        return;
    TextBox box;
    if (!text->GlyphBox(Engine::Instance()->Fonts, static_cast<float>(GameResolution::Height()), box))
    {
        // With no glyph box the band shrinks to nothing, or the previous line's band would stay on
        // screen.
        Band->SetSize({0.0f, 0.0f});
        return;
    }
    Band->SetSize({box.Right - box.Left + 2.0f * kBandMargin, box.Bottom - box.Top + 2.0f * kBandMargin});
    Band->SetPosition({0.5f * (box.Left + box.Right), 0.5f * (box.Top + box.Bottom)});
}

void EndingSongLyrics::Init()
{
    std::string contents;
    Lyrics.clear();
    NextLine = 0;
    // If the file can't be read the list stays empty, and the first Update goes straight to Done.
    if (ending::ReadEndingFile(FileName, "EndingSongLyrics", contents))
        Lyrics = ending::ParseLyrics(contents);

    Engine* engine = Engine::Instance();
    const int32_t font = engine->Fonts.LoadFont(FontPath);
    // Made first, so at the text's z-order it is drawn under it.
    Band = engine->GUI.CreateImage();
    BandIndex = Band->Index;
    Band->SetTexture("blackpixel.png");
    Band->ZOrder = ZOrder;
    Band->Colour.a = 0.0f;
    Band->SetSize({0.0f, 0.0f});
    TextElement = engine->GUI.CreateText(font);
    TextIndex = TextElement->Index;
    TextElement->Colour.a = 0.0f;
    TextElement->ZOrder = ZOrder;
    // Text coordinates count two to the pixel, hence the factor 2: a ratio of 0.5 lands on the
    // middle of the screen.
    TextElement->SetPosition({2.0f * static_cast<float>(GameResolution::Width()) * RatioPos.x,
                              2.0f * static_cast<float>(GameResolution::Height()) * RatioPos.y});
    State = LyricsState::Read;
}

bool EndingSongLyrics::ReadLine()
{
    if (NextLine >= Lyrics.size())
        return false;
    const ending::LyricLine& line = Lyrics[NextLine++];
    // Set before the text is looked up, so the timing runs on even when the text element is gone.
    HoldTime = line.HoldSeconds;
    if (GUIText* text = Text())
    {
        const FontLibrary& fonts = Engine::Instance()->Fonts;
        // Text coordinates are half pixels.
        const float room = 2.0f * (0.5f * static_cast<float>(GameResolution::Width()) - kMiddleGap) - text->Position.x;
        std::string rest = line.Text, shown;
        while (!rest.empty())
        {
            const size_t fit = FittingLength(fonts, text->FontId, rest, room, rest.size());
            // A remainder that fits is taken whole; otherwise BreakAt picks the cut from the
            // length that fits.
            const size_t cut = fit >= rest.size() ? rest.size() : BreakAt(rest, fit);
            shown += (shown.empty() ? "" : "\n") + rest.substr(0, cut);
            // Spaces at the break are dropped, so the next row doesn't start indented.
            size_t next = cut;
            while (next < rest.size() && rest[next] == ' ')
                ++next;
            rest.erase(0, next);
        }
        text->SetText(shown);
    }
    FitBand();
    return true;
}

void EndingSongLyrics::Update(float dt)
{
    Timer -= dt;
    switch (State)
    {
    case LyricsState::Read:
        if (!ReadLine())
        {
            State = LyricsState::Done;
            break;
        }
        // Overwrites the time that ran off above, so the line starts its fade with the full
        // FadeTime; falling through sets alpha 0 in this same update.
        Timer = FadeTime;
        State = LyricsState::FadeIn;
        [[fallthrough]];
    case LyricsState::FadeIn:
        // Testing the timer first also keeps a FadeTime of 0 away from the division below.
        if (Timer <= 0.0f)
        {
            Timer = HoldTime;
            State = LyricsState::Hold;
            SetAlpha(1.0f);
        }
        else
            SetAlpha(1.0f - Timer / FadeTime);
        break;
    case LyricsState::Hold:
        if (Timer <= 0.0f)
        {
            Timer = FadeTime;
            State = LyricsState::FadeOut;
        }
        break;
    case LyricsState::FadeOut:
        if (Timer <= 0.0f)
        {
            State = LyricsState::Read;
            SetAlpha(0.0f);
        }
        else
            SetAlpha(Timer / FadeTime);
        break;
    case LyricsState::Done:
        // Pinned at 0, since the subtraction at the top goes on after the list has ended.
        Timer = 0.0f;
        break;
    default:
        break;
    }
}

void EndingSongLyrics::BuildFields()
{
    using namespace FieldText;
    using E = EndingSongLyrics;
    AddField(MakeFieldDescriptor<E>("FileName", FieldKind::Plain, &StringToText<E>, &StringFromText<E>,
                                    &E::GetFileName, &E::SetFileName));
    AddField(MakeFieldDescriptor<E>("FadeTime", FieldKind::Plain, &FloatToText<E>, &FloatByValueFromText<E>,
                                    &E::GetFadeTime, &E::SetFadeTime));
    AddField(MakeFieldDescriptor<E>("ZOrder", FieldKind::Plain, &IntToText<E>, &IntByValueFromText<E>,
                                    &E::GetZOrder, &E::SetZOrder));
    AddField(MakeFieldDescriptor<E>("RatioPos", FieldKind::Vec2, &Vec2ToText<E>, &Vec2FromText<E>,
                                    &E::GetRatioPos, &E::SetRatioPos));
}
