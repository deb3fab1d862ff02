/*
 * Shows the ending song's lyrics one line at a time on a single GUI text. Init loads the lines and
 * creates the text fully transparent; Update then runs a small state machine that reads a line,
 * fades it in, holds it, fades it out and reads the next, until none are left. One Timer serves
 * all the timed states, so each change into one sets it anew.
 */
#include "game/presentation/ending/EndingSongLyrics.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIText.h"

REGISTER_COMPONENT(EndingSongLyrics);

GUIText* EndingSongLyrics::Text() const
{
    // The GUI slot must still hold the same element. The pointers are compared without being
    // followed, so an element that has left its slot is not touched.
    if (!TextElement || Engine::Instance()->GUI.Element(TextIndex) != TextElement)
        return nullptr;
    return TextElement;
}

void EndingSongLyrics::SetAlpha(float alpha)
{
    if (GUIText* text = Text())
        text->Colour.a = alpha;
}

void EndingSongLyrics::Init()
{
    std::string contents;
    Lyrics.clear();
    NextLine = 0;
    // If the file can't be read, Lyrics stays empty and the first Update goes straight to Done.
    if (ending::ReadEndingFile(FileName, "EndingSongLyrics", contents))
        Lyrics = ending::ParseLyrics(contents);

    Engine* engine = Engine::Instance();
    const int32_t font = engine->Fonts.LoadFont(FontPath);
    TextElement = engine->GUI.CreateText(font);
    TextIndex = TextElement->Index;
    TextElement->Colour.a = 0.0f;
    TextElement->ZOrder = ZOrder;
    TextElement->SetPosition({2.0f * static_cast<float>(GameResolution::Width()) * RatioPos.x,
                              2.0f * static_cast<float>(GameResolution::Height()) * RatioPos.y});
    State = LyricsState::Read;
}

bool EndingSongLyrics::ReadLine()
{
    if (NextLine >= Lyrics.size())
        return false;
    const ending::LyricLine& line = Lyrics[NextLine++];
    // The hold time is taken even when the text element is gone, so the timing runs on without it.
    HoldTime = line.HoldSeconds;
    if (GUIText* text = Text())
        text->SetText(line.Text);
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
        Timer = FadeTime;
        State = LyricsState::FadeIn;
        // Falling through sets the new line's alpha in the same frame: Timer equals FadeTime, so
        // it starts at 0.
        [[fallthrough]];
    case LyricsState::FadeIn:
        // Testing the timer first also keeps a FadeTime of 0 from reaching the division; the line
        // then appears at once.
        if (Timer <= 0.0f)
        {
            Timer = HoldTime;
            State = LyricsState::Hold;
            SetAlpha(1.0f);
        }
        else
            SetAlpha(1.0f - Timer / FadeTime);
        // With a FadeTime of 2 and 0.5 s left, alpha is 0.75 here and 0.25 in the fade-out.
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
            // The next line is read on the following Update, so the text is fully transparent when
            // its words change.
            State = LyricsState::Read;
            SetAlpha(0.0f);
        }
        else
            SetAlpha(Timer / FadeTime);
        break;
    case LyricsState::Done:
        // Cancels the subtraction above, so the timer doesn't run ever further below zero.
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
