/*
 * Registers the red shell-fish component and lists its fields in order, with the drop rate between
 * the leading and claw fields.
 */
#include "game/enemies/shellfish/ShellFishRedMain.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(ShellFishRedMain);

void ShellFishRedMain::BuildFields()
{
    using T = ShellFishRedMain;
    AddLeadingFields();
    AddField(MakeFieldDescriptor<T>("DropRate", FieldKind::Plain, &FieldText::IntToText<T>,
                                    &FieldText::IntByValueFromText<T>, &T::GetDropRate, &T::SetDropRate));
    AddClawFields();
}
