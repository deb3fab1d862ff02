/*
 * Copies one object's position onto another through two Transform handles, which Init looks up
 * once and Update resolves again before use, so a vanished object simply stops the following.
 */
#include "game/player/weapons/ShieldTransformUpdate.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(ShieldTransformUpdate);

void ShieldTransformUpdate::Init()
{
    const GameObject* owner = GetOwner();
    Root = CompHandle<Transform>(owner ? owner->GetTransform()->GetParent() : nullptr);
    const GameObject* hull = FindGameObjectHandle("Hull").Get();
    Hull = CompHandle<Transform>(hull ? hull->GetTransform() : nullptr);
}

void ShieldTransformUpdate::Update(float dt)
{
    (void)dt;
    Transform* root = Root.Get();
    const Transform* hull = Hull.Get();
    if (!root || !hull)
        return;
    // Position is relative to a parent, so a world position fits here because the root has none.
    root->Position = hull->GetWorldPosition();
    root->Dirty = 1;
}
