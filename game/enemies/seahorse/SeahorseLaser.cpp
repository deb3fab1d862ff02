/*
 * Ends a beam's hit from the contact callback by switching its object off; it stays off until
 * SeahorseMain activates it for the next shot.
 */
#include "game/enemies/seahorse/SeahorseLaser.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"

REGISTER_COMPONENT(SeahorseLaser);

void SeahorseLaser::OnCollisionStay(Collision3D* other)
{
    if (!other || other->MaskLayer != PlayerLayer)
        return;
    // SeahorseMain's timer is untouched, so its Fire state still runs its full time after a hit.
    if (GameObject* owner = GetOwner())
        owner->SetActive(false);
}

void SeahorseLaser::BuildFields()
{
    using T = SeahorseLaser;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("ActiveDuration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetActiveDuration, &T::SetActiveDuration));
    AddField(MakeFieldDescriptor<T>("ActiveTimer", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetActiveTimer, &T::SetActiveTimer));
}
