/*
 * Ages a dropped weapon in every update and destroys its object once the age reaches the limit;
 * both values are also fields that can be set from text.
 */
#include "game/player/weapons/Weap_Drop.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(Weap_Drop);

void Weap_Drop::Update(float dt)
{
    // Zero is not negative, so a Duration of 0 lets the object go in its first update.
    if (Duration < 0.0f)
        return;
    Time += dt;
    if (Time < Duration)
        return;
    // Time stays past Duration, so without the pending check a further update would ask for
    // destruction again.
    if (GameObject* owner = GetOwner(); owner && !owner->DestroyPending)
        owner->Destroy();
}

void Weap_Drop::BuildFields()
{
    using T = Weap_Drop;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("PickUp", FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>,
                                    &T::GetPickUp, &T::SetPickUp));
    AddField(MakeFieldDescriptor<T>("Duration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetDuration, &T::SetDuration));
    AddField(MakeFieldDescriptor<T>("Time", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, &T::GetTime,
                                    &T::SetTime));
}
