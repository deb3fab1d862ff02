#pragma once
// An image that tracks whether the mouse is over its collider rectangle, centred on the
// position. Made only through GUIManager::CreateButton. Game code reads the state together with
// the mouse buttons to react to clicks.

#include "engine/graphics/gui/GUIImage.h"

enum class ButtonState : int32_t
{
    Entered = 0,
    Inside = 1,
    Left = 2,
    Outside = 3,
};

class GUIButton : public GUIImage
{
public:
    GUIButton() { Kind = GUIKind::Button; }

    // The hover state from the mouse in game pixels, then the image's update.
    void Update(float dt) override;
    void Dump(std::ostream& out) override;
    // Scales the collider by the same factors as the image.
    void SetSize(Vec2 size) override;

    // The state after one more frame with the mouse inside or outside.
    static ::ButtonState NextState(::ButtonState state, bool inside);
    // Whether the mouse is over the collider now. ButtonState lags: the GUI updates after the
    // menus have run, so a click must test this instead to act on the button it lands on.
    bool CursorOver() const;

    ::ButtonState ButtonState = ::ButtonState::Outside;
    Vec2 ColliderSize{100.0f, 100.0f};
};
