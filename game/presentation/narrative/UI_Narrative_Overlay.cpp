/*
 * Plays a one-time narrative popup: a picture slides in from the left, a text panel fades in
 * beside it, the text types out, and both leave in reverse order. The first collision starts the
 * sequence and Update advances it through State, one phase after another. The typing itself
 * belongs to the UI_Narrative on the same object; this code sets it going and watches for its
 * return to idle. The last state is final, so later collisions do not replay it.
 */
#include "game/presentation/narrative/UI_Narrative_Overlay.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/presentation/narrative/UI_Narrative.h"

REGISTER_COMPONENT(UI_Narrative_Overlay);

void UI_Narrative_Overlay::Init()
{
    Engine& engine = *Engine::Instance();
    CommImage = new GUIImage();
    engine.GUI.Add(CommImage);
    CommImage->SetSize(Vec2(86.0f, 86.0f));
    CommImage->SetTexture("UI_Narrative_Comm2.png");
    CommTarget = Vec2(CommImage->Size.x / 2.0f, CommImage->Size.y / 2.0f);
    // Positions are image centres: the target is (43, 43) and the start x is 43 - 86 = -43, which
    // puts the picture just past the left edge.
    CommImage->SetPosition(Vec2(CommTarget.x - CommImage->Size.x, CommTarget.y));

    TextPanel = new GUIImage();
    engine.GUI.Add(TextPanel);
    TextPanel->SetSize(Vec2(329.0f, 58.0f));
    TextPanel->SetTexture("UI_Narrative_Text2.png");
    TextPanel->Colour.a = 0.0f;
    // 164.5 is half the panel's width, so its left edge lies at x = 86, where the picture ends
    // once it is in place.
    TextPanel->SetPosition(Vec2(2.0f * CommTarget.x + 164.5f, 29.0f));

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
    switch (State)
    {
    case OverlayCommIn:
        // The test comes before the move, so a step may pass the target for one frame; the next
        // call snaps back to it. The fades settle their alpha the same way.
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
            // Typing starts only when the panel is fully opaque, so no text is typed on a
            // half-faded panel.
            if (UI_Narrative* narrative = Narrative.Get())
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
    {
        UI_Narrative* narrative = Narrative.Get();
        // Without a narrative there is nothing to wait for, and the panel starts to leave on the
        // next update.
        if (!narrative || narrative->State == TypingIdle)
            State = OverlayPanelOut;
        break;
    }
    case OverlayPanelOut:
        if (TextPanel->Colour.a <= 0.0f)
        {
            TextPanel->Colour.a = 0.0f;
            // The target becomes 43 - 86 = -43, the picture's starting place. This is done once,
            // on leaving the state, because repeating it would push the target further out.
            CommTarget.x -= CommImage->Size.x;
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
