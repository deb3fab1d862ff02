/*
 * At start this walks the direct children of its owner once and adds a RigidBody to the ones that
 * lack it, after which the component does no more work of its own here. The other half publishes
 * the four velocity values as named text fields through their getters and setters.
 */
#include "game/enemies/fishtank/FishTankDestruct.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"

REGISTER_COMPONENT(FishTankDestruct);

void FishTankDestruct::Init()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    // An owner without a Transform has no children to walk, so nothing is changed.
    if (!own)
        return;
    const int32_t count = static_cast<int32_t>(own->GetChildren().size());
    for (int32_t i = 0; i < count; ++i)
    {
        const Transform* child = own->GetChild(i);
        GameObject* piece = child ? child->GetOwner() : nullptr;
        // A piece that already has a body is passed over, so the values set on that body survive.
        // Grandchildren are not visited and get no body here.
        if (piece && !piece->HasComponent(RigidBody::ClassTypeId))
            piece->AddComponent(RigidBody::ClassTypeId);
    }
}

void FishTankDestruct::BuildFields()
{
    using T = FishTankDestruct;
    AddField(MakeFieldDescriptor<T>("MinAngularVel", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetMinAngularVel, &T::SetMinAngularVel));
    AddField(MakeFieldDescriptor<T>("MaxAngularVel", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetMaxAngularVel, &T::SetMaxAngularVel));
    AddField(MakeFieldDescriptor<T>("MinVelocity", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetMinVelocity, &T::SetMinVelocity));
    AddField(MakeFieldDescriptor<T>("MaxVelocity", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetMaxVelocity, &T::SetMaxVelocity));
}
