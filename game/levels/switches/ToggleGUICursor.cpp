/*
 * Applies one flag to both the system cursor and the drawn GUI cursor in Init; changing
 * ToggleState later has no effect until Init runs again.
 */
#include "game/levels/switches/ToggleGUICursor.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/gui/GUIImage.h"

REGISTER_COMPONENT(ToggleGUICursor);

void ToggleGUICursor::Init()
{
    Input::SetCursorShown(ToggleState);
    // The GUI may have no cursor image; the system cursor is set either way.
    if (GUIImage* cursor = Engine::Instance()->GUI.GetCursor())
        cursor->Active = ToggleState;
}

void ToggleGUICursor::BuildFields()
{
    using namespace FieldText;
    using T = ToggleGUICursor;
    AddField(MakeFieldDescriptor<T>("Toggle State", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetToggleState, &T::SetToggleState));
}
