/*
 * Drives the frame of a radio message as a state machine stepped by Update. A contact moves it out
 * of Idle, the portrait slides in, the text panel fades in, and the UI_Narrative on the same
 * object then runs until it is back at TypingIdle, after which the frame leaves in reverse order.
 * The pointer gOnAir is shared by the overlays and lets one running message advance while the
 * others stay hidden, their state unchanged. OverlayDone has no way out, so a message plays once.
 */
#include "game/scenarios/narrative/UI_Narrative_Overlay.h"

#include "engine/app/Engine.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/scenarios/narrative/UI_Narrative.h"
#include "game/scenarios/story/NarrativeScenario.h"

REGISTER_COMPONENT(UI_Narrative_Overlay);

namespace
{
constexpr float kEdgeMargin = 12.0f;
// The warning notice's centre and half height as fractions and pixels of the game resolution.
constexpr float kWarningCentre = 0.3f, kWarningHalfHeight = 64.0f;
// The message on screen (from its slide in to the end of its slide out); the others wait.
const UI_Narrative_Overlay* gOnAir = nullptr;
} // namespace

UI_Narrative_Overlay::~UI_Narrative_Overlay()
{
    // An overlay destroyed in mid-message has to give up its claim, or gOnAir would keep pointing
    // at it and hold back later messages.
    if (gOnAir == this)
        gOnAir = nullptr;
}

Vec2 UI_Narrative_Overlay::PanelOrigin()
{
    const float height = float(uint32_t(GameResolution::Height()));
    // At a height of 720 the y is 0.3 * 720 + 64 + 12 = 292, which is 12 pixels below the notice's
    // lower edge at 280.
    return Vec2(kEdgeMargin, kWarningCentre * height + kWarningHalfHeight + kEdgeMargin);
}

void UI_Narrative_Overlay::Init()
{
    Engine& engine = *Engine::Instance();
    CommImage = new GUIImage();
    engine.GUI.Add(CommImage);
    CommImage->SetSize(Vec2(86.0f, 86.0f));
    CommImage->SetTexture("UI_Narrative_Comm2.png");
    const Vec2 origin = PanelOrigin();
    // Positions are image centres, so the target is the origin plus half the size: x = 12 + 43 =
    // 55.
    CommTarget = Vec2(origin.x + CommImage->Size.x / 2.0f, origin.y + CommImage->Size.y / 2.0f);
    // Hidden just outside the left edge.
    CommImage->SetPosition(Vec2(-CommImage->Size.x / 2.0f, CommTarget.y));

    TextPanel = new GUIImage();
    engine.GUI.Add(TextPanel);
    TextPanel->SetSize(Vec2(329.0f, 58.0f));
    TextPanel->SetTexture("UI_Narrative_Text2.png");
    TextPanel->Colour.a = 0.0f;
    // 164.5 and 29 are half the panel's size, which puts its left edge against the portrait's
    // right edge and lines up their tops.
    TextPanel->SetPosition(Vec2(origin.x + CommImage->Size.x + 164.5f, origin.y + 29.0f));

    State = OverlayIdle;
    GameObject* owner = GetOwner();
    Narrative = CompHandle<UI_Narrative>(owner ? owner->Get<UI_Narrative>() : nullptr);
}

void UI_Narrative_Overlay::OnCollisionEnter(Collision3D*)
{
    if (State == OverlayIdle)
        State = OverlayCommIn;
}

void UI_Narrative_Overlay::Update(float dt)
{
    if (!CommImage || !TextPanel)
        return;
    UI_Narrative* narrative = Narrative.Get();
    const bool running = State >= OverlayCommIn && State <= OverlayCommOut;
    // The claim comes before Held is worked out, so the message can move in the same frame. It is
    // kept through a scripted panel that interrupts, and the same message then goes on first.
    if (running && !gOnAir && !NarrativeScenario::AnyPanelShowing())
        gOnAir = this;
    Held = running && (gOnAir != this || NarrativeScenario::AnyPanelShowing());
    CommImage->Visible = !Held;
    TextPanel->Visible = !Held;
    if (narrative)
    {
        narrative->Held = Held;
        for (GUIText* text : narrative->Texts)
            if (text)
                text->Visible = !Held;
    }
    // Returning before the switch freezes the slide, the fade and the state, so the message
    // resumes where it stopped.
    if (Held)
        return;
    switch (State)
    {
    case OverlayCommIn:
        if (CommImage->Position.x >= CommTarget.x)
        {
            CommImage->SetPosition(CommTarget);
            State = OverlayPanelIn;
        }
        else
        {
            CommImage->SetPosition(Vec2(CommImage->Position.x + SlideSpeed * dt, CommImage->Position.y));
        }
        break;
    case OverlayPanelIn:
        if (TextPanel->Colour.a >= 1.0f)
        {
            // The typing has to start before OverlayPlaying is entered: the narrative rests at
            // TypingIdle, which that state takes as finished.
            if (narrative)
                narrative->State = TypingTyping;
            TextPanel->Colour.a = 1.0f;
            State = OverlayPlaying;
        }
        else
        {
            TextPanel->Colour.a += FadeSpeed * dt;
        }
        break;
    case OverlayPlaying:
        // Without a narrative there is nothing to wait for, and the frame goes straight on to its
        // way out.
        if (!narrative || narrative->State == TypingIdle)
            State = OverlayPanelOut;
        break;
    case OverlayPanelOut:
        if (TextPanel->Colour.a <= 0.0f)
        {
            TextPanel->Colour.a = 0.0f;
            // CommTarget is reused for the way out: a centre at -43 puts the portrait's right edge
            // on the screen's left edge.
            CommTarget.x = -CommImage->Size.x / 2.0f;
            State = OverlayCommOut;
        }
        else
        {
            TextPanel->Colour.a -= FadeSpeed * dt;
        }
        break;
    case OverlayCommOut:
        if (CommTarget.x >= CommImage->Position.x)
        {
            CommImage->SetPosition(CommTarget);
            State = OverlayDone;
            if (gOnAir == this)
                gOnAir = nullptr;
        }
        else
        {
            CommImage->SetPosition(Vec2(CommImage->Position.x - SlideSpeed * dt, CommImage->Position.y));
        }
        break;
    default:
        break;
    }
}
