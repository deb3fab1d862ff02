/*
 * Registers the component and publishes its projectile damage as a named field, converted between
 * text and integer through the getter and setter.
 */
#include "game/enemies/DamageStat.h"

#include "engine/core/FieldText.h"
#include "engine/core/Registration.h"

REGISTER_COMPONENT(DamageStat);

void DamageStat::BuildFields()
{
    using T = DamageStat;
    AddField(MakeFieldDescriptor<T>("Projectile Damage", FieldKind::Plain, &FieldText::IntToText<T>,
                                    &FieldText::IntByValueFromText<T>, &T::GetProjectileDamage,
                                    &T::SetProjectileDamage));
}
