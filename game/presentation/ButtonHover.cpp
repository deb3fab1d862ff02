/*
 * Sets a button's sheet frame from its hover state and detects clicks from the mouse itself; both
 * functions check Kind before casting.
 */
#include "game/presentation/ButtonHover.h"

#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIButton.h"

namespace
{

constexpr int kLeftButton = 0;

}  // namespace

void ShowButtonHover(GUIBase* element)
{
    if (!element || element->Kind != GUIKind::Button)
        return;
    auto* button = static_cast<GUIButton*>(element);
    if (!button->Animated || button->FrameCount < 2)
        return;
    const bool over = button->ButtonState == ButtonState::Entered || button->ButtonState == ButtonState::Inside;
    // Going back to the same cell first keeps repeated calls while hovering from running on
    // through the sheet.
    button->Column = 0;
    button->Row = button->Rows > 0 ? button->Rows - 1 : 0;
    if (over)
        button->NextFrame();
}

bool ButtonClicked(const GUIBase* element)
{
    return element && element->Kind == GUIKind::Button && Input::WasButtonPressed(kLeftButton) &&
           static_cast<const GUIButton*>(element)->CursorOver();
}
