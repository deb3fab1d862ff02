#include "game/presentation/ButtonHover.h"

#include "engine/graphics/gui/GUIButton.h"

void ShowButtonHover(GUIBase* element)
{
    if (!element || element->Kind != GUIKind::Button)
        return;
    auto* button = static_cast<GUIButton*>(element);
    if (!button->Animated || button->FrameCount < 2)
        return;
    const bool over = button->ButtonState == ButtonState::Entered || button->ButtonState == ButtonState::Inside;
    button->Column = 0;
    button->Row = button->Rows > 0 ? button->Rows - 1 : 0;
    if (over)
        button->NextFrame();
}
