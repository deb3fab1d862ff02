/*
 * Registers the component and exposes its damage value as a text field, read and written through
 * the getter and setter as an integer.
 */
#include "game/rules/DamageStat.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(DamageStat);

void DamageStat::BuildFields()
{
    using T = DamageStat;
    AddField(MakeFieldDescriptor<T>("Projectile Damage", FieldKind::Plain, &FieldText::IntToText<T>,
                                    &FieldText::IntByValueFromText<T>, &T::GetProjectileDamage,
                                    &T::SetProjectileDamage));
}
