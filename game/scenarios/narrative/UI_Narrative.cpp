/*
 * Types a text letter by letter into two GUI rows, moving each finished line up to make room for
 * the next. Init places the rows, chooses between scrolling and snapping and has BuildTyped wrap
 * the strings into Typed. Update is a state machine over that list: typing a line, clearing the
 * way for the next one, and fading out after the last. CurrentLine picks the wrapped line and
 * CurrentText the GUI object, the two objects swapping roles after each line. Init leaves the
 * state idle, so nothing is typed until State becomes TypingTyping.
 */
#include "game/scenarios/narrative/UI_Narrative.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/scenarios/narrative/UI_Narrative_Overlay.h"
#include "game/scenarios/story/NarrativeText.h"

REGISTER_COMPONENT(UI_Narrative);

namespace
{
constexpr Color kLineColour{1.0f, 0.74509805f, 0.29411766f, 1.0f};
// Alpha per second of a line leaving when the rows do not scroll.
constexpr float kSnapFadeRate = 2.0f;
} // namespace

void UI_Narrative::Init()
{
    Engine& engine = *Engine::Instance();
    const int32_t font = engine.Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf");
    Texts[0] = engine.GUI.CreateText(font);
    Texts[1] = engine.GUI.CreateText(font);
    State = TypingIdle;
    const float spacing = Line2Pos.y - Line1Pos.y;
    // Scrolling needs a second row below the first and a positive speed; the negated comparisons
    // send NaN to snapping as well, and the division below never sees a zero spacing.
    SnapRows = !(spacing > 0.0f) || !(NextLineSpeed > 0.0f);
    // Rows 40 apart at a speed of 20 scroll for 2 seconds and fade at 1 per second, so the leaving
    // line is gone halfway through the scroll.
    LineFadeRate = SnapRows ? kSnapFadeRate : 2.0f * NextLineSpeed / spacing;
    const Vec2 origin = 2.0f * UI_Narrative_Overlay::PanelOrigin();
    Row1Pos = Line1Pos + origin;
    Row2Pos = Line2Pos + origin;
    Texts[0]->SetPosition(Row1Pos);
    Texts[1]->SetPosition(Row2Pos);
    for (GUIText* text : Texts)
    {
        text->ZOrder = 3;
        text->Colour = kLineColour;
    }
    BuildTyped(font);
}

void UI_Narrative::BuildTyped(int32_t fontId)
{
    const FontLibrary& fonts = Engine::Instance()->Fonts;
    Typed.clear();
    for (size_t i = 0; i < Lines.size(); ++i)
    {
        std::string rest = DrawableText(Lines[i]);
        // The first empty string after String1 ends the text, and strings behind it are not shown.
        // An empty String1 still yields one empty row, because the loop body runs before its test.
        if (i > 0 && rest.empty())
            break;
        do
        {
            // Only the very first row is typed at the upper position; later ones start at the
            // lower, so the width left for them is measured from Line2Pos.
            const float x = Typed.empty() ? Line1Pos.x : Line2Pos.x;
            const size_t fit = FittingLength(fonts, fontId, rest, RowEnd - RowMargin - x, rest.size());
            size_t cut = BreakAt(rest, fit);
            Typed.push_back(rest.substr(0, cut));
            // Spaces at the break are dropped so that the next row does not begin with a blank.
            // The loop ends only if each pass takes something off rest, so a cut of 0 before a
            // letter would repeat forever.
            while (cut < rest.size() && rest[cut] == ' ')
                ++cut;
            rest.erase(0, cut);
        } while (!rest.empty());
    }
}

void UI_Narrative::Update(float dt)
{
    if (!Texts[0] || !Texts[1] || Held)
        return;
    switch (State)
    {
    case TypingTyping:
    {
        Timer += dt;
        if (Timer < TextDelay)
            break;
        // Time beyond the delay is discarded, so an update adds at most one letter, however long
        // the frame was.
        Timer = 0.0f;
        GUIText* text = Texts[size_t(CurrentText)];
        // A CurrentLine past the end gives an empty line, which counts as finished at once.
        const std::string& line = size_t(CurrentLine) < Typed.size() ? Typed[size_t(CurrentLine)] : std::string();
        // The length of the shown text is the typing position. The end is noticed one delay after
        // the last letter, so "abc" takes four delays.
        if (text->Text.size() >= line.size())
            State = TypingLineDone;
        else
            text->Text.push_back(line[text->Text.size()]);
        break;
    }
    case TypingLineDone:
    {
        GUIText* current = Texts[size_t(CurrentText)];
        GUIText* other = Texts[size_t(1 - CurrentText)];
        // The first line already stands in the upper row and skips the scroll. For later lines
        // both rows rise until the finished one has passed the upper row, while the older line
        // fades.
        if (!SnapRows && CurrentLine >= 1 && current->Position.y >= Row1Pos.y)
        {
            for (GUIText* text : Texts)
                text->SetPosition(Vec2(text->Position.x, text->Position.y - NextLineSpeed * dt));
            other->Colour.a -= LineFadeRate * dt;
            break;
        }
        // Setting the exact position removes the overshoot of the last scroll step and does the
        // whole move when rows snap.
        current->SetPosition(Row1Pos);
        CurrentText = 1 - CurrentText;
        GUIText* next = Texts[size_t(CurrentText)];
        next->SetPosition(Row2Pos);
        next->Text.clear();
        // The reused object may have faded while it scrolled away, so its alpha is restored before
        // new letters appear.
        next->Colour.a = 1.0f;
        CurrentLine += 1;
        State = size_t(CurrentLine) < Typed.size() ? TypingTyping : TypingFinishing;
        break;
    }
    case TypingFinishing:
    {
        CurrentText = 1 - CurrentText;
        GUIText* text = Texts[size_t(CurrentText)];
        text->Colour.a -= LineFadeRate * dt;
        // The first row to reach zero takes the other with it, so the idle state starts with both
        // invisible.
        if (text->Colour.a <= 0.0f)
        {
            Texts[0]->Colour.a = 0.0f;
            Texts[1]->Colour.a = 0.0f;
            State = TypingIdle;
        }
        break;
    }
    default:
        break;
    }
}

void UI_Narrative::BuildFields()
{
    using namespace FieldText;
    using C = UI_Narrative;
    using TextGet = const std::string& (C::*)() const;
    using TextSet = void (C::*)(const std::string&);
    AddField(MakeFieldDescriptor<C>("TextDelay", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetTextDelay, &C::SetTextDelay));
    AddField(MakeFieldDescriptor<C>("Line1Pos", FieldKind::Vec2, &Vec2ToText<C>, &Vec2ByValueFromText<C>,
                                    &C::GetLine1Pos, &C::SetLine1Pos));
    AddField(MakeFieldDescriptor<C>("Line2Pos", FieldKind::Vec2, &Vec2ToText<C>, &Vec2ByValueFromText<C>,
                                    &C::GetLine2Pos, &C::SetLine2Pos));
    static constexpr const char* kNames[8] = {"String1", "String2", "String3", "String4",
                                              "String5", "String6", "String7", "String8"};
    // A member function pointer needs its template index at compile time, hence the tables; entry
    // i of the names, getters and setters must refer to the same string.
    const TextGet getters[8] = {&C::GetLine<0>, &C::GetLine<1>, &C::GetLine<2>, &C::GetLine<3>,
                                &C::GetLine<4>, &C::GetLine<5>, &C::GetLine<6>, &C::GetLine<7>};
    const TextSet setters[8] = {&C::SetLine<0>, &C::SetLine<1>, &C::SetLine<2>, &C::SetLine<3>,
                                &C::SetLine<4>, &C::SetLine<5>, &C::SetLine<6>, &C::SetLine<7>};
    for (int i = 0; i < 8; ++i)
        AddField(MakeFieldDescriptor<C>(kNames[i], FieldKind::Plain, &StringToText<C>, &StringFromText<C>,
                                        getters[i], setters[i]));
    AddField(MakeFieldDescriptor<C>("NextLineSpeed", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetNextLineSpeed, &C::SetNextLineSpeed));
}
