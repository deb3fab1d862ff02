/*
 * Turns the object toward a named target every frame. Init resolves both transforms into handles,
 * and Update acts only while both are live.
 */
#include "game/presentation/motion/LookAtObj.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(LookAtObj);

void LookAtObj::Init()
{
    // Cleared first, so an empty name or a failed search leaves no earlier target behind.
    TargetTransform = CompHandle<Transform>();
    // The search happens only here: a target that appears later, or a TargetName changed
    // afterwards, has no effect until Init runs again.
    if (!TargetName.empty())
        if (const GameObject* target = FindGameObjectHandle(TargetName).Get(); target && target->Alive)
            TargetTransform = CompHandle<Transform>(target->GetTransform());
    Own = CompHandle<Transform>(GetOwner() ? GetOwner()->GetTransform() : nullptr);
}

void LookAtObj::Update(float)
{
    const Transform* target = LiveComponent(TargetTransform);
    Transform* own = LiveComponent(Own);
    // The target is read afresh each frame, so a moving one is followed.
    if (target && own)
        own->LookAtTransform(*target, UpVector);
}

void LookAtObj::BuildFields()
{
    using namespace FieldText;
    using L = LookAtObj;
    AddField(MakeFieldDescriptor<L>("UpVector", FieldKind::Vec3, &Vec3ToText<L>, &Vec3RefFromText<L>,
                                    &L::GetUpVector, &L::SetUpVector));
    AddField(MakeFieldDescriptor<L>("TargetName", FieldKind::Plain, &StringToText<L>, &StringFromText<L>,
                                    &L::GetTargetName, &L::SetTargetName));
}
