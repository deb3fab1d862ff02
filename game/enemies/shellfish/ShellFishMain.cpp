/*
 * Registers the common shell-fish component and lists its fields in order, with the drop switch
 * placed after the claw fields.
 */
#include "game/enemies/shellfish/ShellFishMain.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(ShellFishMain);

void ShellFishMain::BuildFields()
{
    using T = ShellFishMain;
    AddLeadingFields();
    AddClawFields();
    AddField(MakeFieldDescriptor<T>("DropsItem", FieldKind::Bool, &FieldText::BoolToText<T>, &FieldText::BoolFromText<T>,
                                    &T::GetDropsItem, &T::SetDropsItem));
}
