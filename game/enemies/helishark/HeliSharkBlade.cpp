/*
 * Turns the owner about its y axis each frame by speed times frame time, so the spin does not
 * depend on the frame rate: at 1 radian per second, a 0.02 s frame adds 0.02 radians.
 */
#include "game/enemies/helishark/HeliSharkBlade.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"

REGISTER_COMPONENT(HeliSharkBlade);

void HeliSharkBlade::Update(float dt)
{
    const GameObject* owner = GetOwner();
    if (Transform* own = owner ? owner->GetTransform() : nullptr)
        own->RotateRadians(0.0f, RotateSpeed * dt, 0.0f);
}

void HeliSharkBlade::BuildFields()
{
    using T = HeliSharkBlade;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("RotateSpeed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetRotateSpeed, &T::SetRotateSpeed));
}
