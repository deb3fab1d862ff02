#pragma once
// The lines of a radio message, typed out character by character on two rows and scrolled up a
// row at a time, the row scrolling away fading as it goes. UI_Narrative_Overlay on the same
// object starts it by setting State to Typing and waits for Idle.

#include "engine/base/math/Vec2.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <array>
#include <string>
#include <vector>

class GUIText;

namespace ComponentNames
{
inline constexpr char UI_Narrative[] = "UI_Narrative";
}

enum NarrativeTypingState : int32_t
{
    TypingIdle = 0,
    TypingTyping = 1,
    TypingLineDone = 2,
    TypingFinishing = 3,
};

class UI_Narrative : public GameComponent<UI_Narrative, ComponentNames::UI_Narrative>
{
public:
    // Right end of the text panel the overlay shows, in text coordinates from the panel's origin
    // (its pixel edge 415).
    static constexpr float RowEnd = 830.0f;
    static constexpr float RowMargin = 12.0f;

    void Init() override;
    void Update(float dt) override;

    // "TextDelay", "Line1Pos", "Line2Pos", "String1" ... "String8", "NextLineSpeed" after "Active".
    static void BuildFields();

    float GetTextDelay() const { return TextDelay; }
    void SetTextDelay(float v) { TextDelay = v; }
    Vec2 GetLine1Pos() const { return Line1Pos; }
    void SetLine1Pos(Vec2 v) { Line1Pos = v; }
    Vec2 GetLine2Pos() const { return Line2Pos; }
    void SetLine2Pos(Vec2 v) { Line2Pos = v; }
    float GetNextLineSpeed() const { return NextLineSpeed; }
    void SetNextLineSpeed(float v) { NextLineSpeed = v; }
    template <int I> const std::string& GetLine() const { return Lines[I]; }
    template <int I> void SetLine(const std::string& text) { Lines[I] = text; }

    // Text coordinates from the overlay's panel origin (UI_Narrative_Overlay::PanelOrigin).
    Vec2 Line1Pos{200.0f, 35.0f};
    Vec2 Line2Pos{200.0f, 70.0f};
    // Where the two rows are drawn: the line positions moved to the panel's place on screen.
    Vec2 Row1Pos{200.0f, 35.0f};
    Vec2 Row2Pos{200.0f, 70.0f};
    bool Held = false; // set by the overlay while its message holds
    std::array<GUIText*, 2> Texts{};
    int32_t CurrentText = 0;
    int32_t CurrentLine = 0;
    std::array<std::string, 8> Lines; // "String1" .. "String8"
    int32_t State = TypingIdle;
    float Timer = 0.0f;
    float TextDelay = 0.05f;
    float NextLineSpeed = 30.0f;
    float LineFadeRate = 0.0f;

    // What is typed, one entry a row: "String1", then each later string up to the first empty
    // one, with what the font cannot draw left out and a string too long for its row broken
    // onto further rows.
    std::vector<std::string> Typed;
    // Rows too close (or a speed that never gets there) are not scrolled: the lines snap.
    bool SnapRows = false;

private:
    void BuildTyped(int32_t fontId);
};
