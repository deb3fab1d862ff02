#pragma once
// The prompt near the bottom of the level screen, on "TankPlayer": while the tank's collider
// touches a pick-up drop (layer 8) or a shop stand (layer 13) it slides up by half its height
// and fades in over 1 / FadeSpeed seconds; once no such contact is reported it slides back down
// and fades out. Contacts count only while the cinematic manager is Idle, so a cinematic sends
// the prompt away although the contact goes on. A stand's wallet adds a line under the prompt
// (the price, and that the coins are too few) for as long as it keeps telling it.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Color.h"
#include "engine/base/math/Vec2.h"

#include <cstdint>
#include <string>

class GUIImage;
class GUIText;

namespace ComponentNames
{
inline constexpr char UI_InteractionNotification[] = "UI_InteractionNotification";
}

enum class InteractionNoticeState : int32_t
{
    FadingIn = 0,
    FadingOut = 1,
    Shown = 2,
    Hidden = 3,
};

class UI_InteractionNotification
    : public GameComponent<UI_InteractionNotification, ComponentNames::UI_InteractionNotification>
{
public:
    // The prompt "UI_Interact.png", 382 x 133 at (0.5 W, 0.85 H), alpha 0, active; Hidden.
    void Init() override;
    // No contact since the last update fades out; then one step of the fade, the final states
    // snapped exactly; the contact count starts again.
    void Update(float dt) override;
    // A qualifying contact restarts the fade-in from the rest position at alpha 0.
    void OnCollisionEnter(Collision3D* other) override;
    // A qualifying contact keeps the prompt; from Hidden it starts the fade-in.
    void OnCollisionStay(Collision3D* other) override;
    // The line under the prompt until the next update but one; told again every frame it stays.
    void ShowDetail(const std::string& text, const Color& colour);

    int32_t ContactCount = 0;
    GUIImage* Image = nullptr;
    float FadeSpeed = 4.0f;
    Vec2 RestPosition;
    float SlideOffset = 0.0f; // negative: up
    InteractionNoticeState State = InteractionNoticeState::Hidden;
    GUIText* Detail = nullptr;
    int32_t DetailFrames = 0; // updates the line still shows without being told again
    float DetailCentre = 0.0f; // the middle of the line's ink, in text units from its start

private:
    // Layer 8 or 13, while no cinematic is under way or the borders are missing.
    bool Qualifies(const Collision3D* other) const;
    void Restart();
    // The line centred on the prompt's lower part, at the prompt's alpha.
    void PlaceDetail();
};
