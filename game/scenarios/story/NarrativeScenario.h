#pragma once
// The scripted dialogue box of a level: on its trigger a portrait slides in from the left at the
// bottom of the screen, a wide backdrop fades in beside it and pages of three lines fade in,
// hold and fade out, while the object's voice line plays after a short delay. Then everything
// fades and slides out and the scenario ends. Space stops the voice; held, it hurries every
// text step. The panel runs once.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/base/math/Vec2.h"
#include "game/rules/Scenario.h"

#include <array>
#include <string>
#include <vector>

class Audio;
class GUIImage;
class GUIText;

namespace ComponentNames
{
inline constexpr char NarrativeScenario[] = "NarrativeScenario";
}

enum NarrativeTextboxState : int32_t
{
    TextboxHidden = 0,
    TextboxSlideIn = 1,
    TextboxFadeIn = 2,
    TextboxShowing = 3,
    TextboxFadeOut = 4,
    TextboxSlideOut = 5,
    TextboxDone = 6,
};

enum NarrativeTextState : int32_t
{
    TextIdle = 0,
    TextFadeIn = 7,
    TextFadeOut = 8,
    TextHold = 9,
};

class NarrativeScenario : public Scenario<NarrativeScenario, ComponentNames::NarrativeScenario>
{
public:
    static constexpr float PortraitSize = 129.0f;
    static constexpr float BackdropWidth = 658.0f;
    static constexpr float BackdropHeight = 116.0f;
    static constexpr size_t MaxLineLength = 60;
    static constexpr int ScanSpace = 57;

    ~NarrativeScenario() override;
    void Update(float dt) override;

    // Whether a scripted panel is on screen (from its slide in to the end of its slide out). The
    // trigger objects' radio messages hold back while one is, so one radio panel shows at a time.
    static bool AnyPanelShowing();

    // "IsTriggered" ... "PlayDialogDelay" after "Active", 32 in all.
    static void BuildFields();

    int32_t TextboxState = TextboxHidden;
    int32_t TextState = TextIdle;
    Vec2 CommPosition{0.0f, 0.0f};
    float CommSpeed = 200.0f;
    float TextAlphaSpeed = 5.0f;
    Vec2 TextOnePosition{300.0f, 52.5f};
    Vec2 TextTwoPosition{300.0f, 105.0f};
    int32_t CurrentLine = 0;
    int32_t CurrentString = 0;
    // StringOne .. StringNine: page 1 is One to Three, page 2 Four to Six, page 3 Seven to Nine.
    std::string String1, String2, String3, String4, String5, String6, String7, String8, String9;
    float Timer = 0.0f;
    float TimerInterval = 0.05f;
    float NextLineSpeed = 90.0f;
    Vec2 OffsetPos{200.0f, 550.0f};
    std::string CommPic = "UI_Narrative_Comm2.png";
    float EndPauseTime = 2.0f;
    float DialogueInterval1 = 2.0f;
    float DialogueInterval2 = 2.0f;
    float DialogueInterval3 = 2.0f;
    float FadeSpeed = 1.0f; // "m_fadeSpeed"
    float PlayDialogDelay = 0.8f;

    // Run-time.
    GUIImage* Portrait = nullptr;
    GUIImage* Backdrop = nullptr;
    std::array<GUIText*, 3> Lines{};
    // Where each line is drawn (base position plus twice the panel anchor). Kept apart from the
    // position fields, so a saved and reloaded scene places its lines where the first run did.
    std::array<Vec2, 3> LinePositions{};
    // The shown lines, three to a page: the nine strings with what the font cannot draw left
    // out, each cut to what fits the backdrop (at most 60 characters) with the rest carried to
    // the front of the next; what the ninth cannot hold goes on to further pages.
    std::vector<std::string> PageLines;
    float SlideAlphaRate = 0.0f;
    float VoiceDelay = 0.0f;
    CompHandle<Audio> Voice;

    static constexpr std::string NarrativeScenario::*StringFields[9] = {
        &NarrativeScenario::String1, &NarrativeScenario::String2, &NarrativeScenario::String3,
        &NarrativeScenario::String4, &NarrativeScenario::String5, &NarrativeScenario::String6,
        &NarrativeScenario::String7, &NarrativeScenario::String8, &NarrativeScenario::String9};

    // Number of pages PageLines holds (at least three).
    int32_t PageCount() const { return int32_t((PageLines.size() + 2) / 3); }

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override { StartPanel(); }
    void OnIsTriggeredChanged(bool value) override
    {
        if (value)
            StartPanel();
    }

private:
    void StartPanel();
    void BuildPageLines(int32_t fontId);
    void TextboxStep(float dt);
    void TextStep(float dt, bool spaceHeld);
    void ShowPage(int32_t page);
    void SetLineAlphas(float alpha);
    float HoldTime(int32_t page) const;
};
