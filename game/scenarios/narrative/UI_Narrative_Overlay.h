#pragma once
// The frame of a radio message on a trigger object: when anything first touches the trigger, a
// portrait slides in at the left, the text panel fades in beside it, the UI_Narrative on the
// same object types its lines, and then the panel fades and the portrait slides away. Once a
// scene. While a scripted dialogue panel or another radio message shows, the message holds,
// hidden, and goes on after it, so one radio panel shows at a time.

#include "engine/base/math/Vec2.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

class GUIImage;
class UI_Narrative;

namespace ComponentNames
{
inline constexpr char UI_Narrative_Overlay[] = "UI_Narrative_Overlay";
}

enum NarrativeOverlayState : int32_t
{
    OverlayIdle = 0,
    OverlayCommIn = 1,
    OverlayPanelIn = 2,
    OverlayPlaying = 3,
    OverlayPanelOut = 4,
    OverlayCommOut = 5,
    OverlayDone = 6,
};

class UI_Narrative_Overlay : public GameComponent<UI_Narrative_Overlay, ComponentNames::UI_Narrative_Overlay>
{
public:
    // The top left of the portrait's shown place, in game pixels: off the left edge by a margin,
    // below the tank's health and coin panels and the warning notice, above the dialogue panel.
    static Vec2 PanelOrigin();

    ~UI_Narrative_Overlay() override;
    void Init() override;
    void Update(float dt) override;
    // Starts the message from Idle; any other state ignores the contact.
    void OnCollisionEnter(Collision3D* other) override;

    CompHandle<UI_Narrative> Narrative;
    Vec2 CommTarget{0.0f, 0.0f};
    GUIImage* CommImage = nullptr;
    GUIImage* TextPanel = nullptr;
    int32_t State = OverlayIdle;
    bool Held = false; // hidden while a scripted dialogue panel or another message shows
    float SlideSpeed = 100.0f;
    float FadeSpeed = 5.0f;
};
