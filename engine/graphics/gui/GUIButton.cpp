/*
 * Follows the mouse over a collider rectangle with a four-state machine that Update advances one
 * step a call, before the image's own update. Entered and Left last a single step each, so code
 * polling the state sees each crossing once.
 */
#include "engine/graphics/gui/GUIButton.h"

#include "engine/core/input/Input.h"

#include <cmath>

::ButtonState GUIButton::NextState(::ButtonState state, bool inside)
{
    switch (state)
    {
    case ::ButtonState::Outside:
        return inside ? ::ButtonState::Entered : ::ButtonState::Outside;
    case ::ButtonState::Entered:
        return inside ? ::ButtonState::Inside : ::ButtonState::Outside;
    case ::ButtonState::Inside:
        return inside ? ::ButtonState::Inside : ::ButtonState::Left;
    // Coming back right after leaving goes straight to Inside, without a second Entered.
    case ::ButtonState::Left:
        return inside ? ::ButtonState::Inside : ::ButtonState::Outside;
    }
    return ::ButtonState::Outside;
}

bool GUIButton::CursorOver() const
{
    return std::fabs(Input::GameMouseX - Position.x) <= 0.5f * ColliderSize.x &&
           std::fabs(Input::GameMouseY - Position.y) <= 0.5f * ColliderSize.y;
}

void GUIButton::Update(float dt)
{
    ButtonState = NextState(ButtonState, CursorOver());
    GUIImage::Update(dt);
}

void GUIButton::SetSize(Vec2 size)
{
    // A zero-sized image has no proportion to keep; its collider stays as it is.
    if (Size.x != 0.0f)
        ColliderSize.x *= size.x / Size.x;
    if (Size.y != 0.0f)
        ColliderSize.y *= size.y / Size.y;
    // Comes last because the ratios above need the old Size: going from 100 to 50 wide halves the
    // collider's width.
    GUIImage::SetSize(size);
}

void GUIButton::Dump(std::ostream& out)
{
    GUIImage::Dump(out);
    out << "Button Collider Dimensions: \n" << ColliderSize.x << "\n" << ColliderSize.y << "\n";
}
