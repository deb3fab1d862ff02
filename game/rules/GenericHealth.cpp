#include "game/rules/GenericHealth.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(GenericHealth);

void GenericHealth::ApplyDamage(float amount)
{
    const float left = Health - amount;
    // Written as "not above 0" so that a result that is not a number counts as dead too.
    Health = left > 0.0f ? left : 0.0f;
}

void GenericHealth::BuildFields()
{
    using T = GenericHealth;
    AddField(MakeFieldDescriptor<T>("Health", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetHealth, &T::SetHealth));
}
