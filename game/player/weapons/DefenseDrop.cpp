/*
 * Counts a drop's lifetime down from the loaded Duration and destroys the owning object when it
 * runs out.
 */
#include "game/player/weapons/DefenseDrop.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(DefenseDrop);

void DefenseDrop::Init()
{
    // Copied once, so a later SetDuration does not change a running countdown; a Duration of 0
    // ends the drop on its first update.
    Remaining = Duration;
}

void DefenseDrop::Update(float dt)
{
    Remaining -= dt;
    if (Remaining > 0.0f)
        return;
    // Remaining stays below zero, so the pending check keeps a further update from destroying the
    // object twice.
    if (GameObject* owner = GetOwner(); owner && !owner->DestroyPending)
        owner->Destroy();
}

void DefenseDrop::BuildFields()
{
    using T = DefenseDrop;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("PickUp", FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>,
                                    &T::GetPickUp, &T::SetPickUp));
    AddField(MakeFieldDescriptor<T>("Duration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetDuration, &T::SetDuration));
}
