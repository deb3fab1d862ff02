/*
 * Finds a component on the parent's object and relays contacts to it through a handle that is
 * resolved again for each contact.
 */
#include "game/rules/EnemySubCollider.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"

void ForwardContact(const CompHandle<CustomComponent>& target, ForwardedContact kind, Collision3D* other)
{
    CustomComponent* component = target.Get();
    // A contact that arrives before the target has started is dropped, not kept for later.
    if (!component || !component->Started)
        return;
    if (kind == ForwardedContact::Enter)
        component->OnCollisionEnter(other);
    else
        component->OnCollisionStay(other);
}

CompHandle<CustomComponent> FindOnParentObject(const GameObject* own, uint32_t typeId)
{
    const Transform* transform = own ? own->GetTransform() : nullptr;
    const Transform* parent = transform ? transform->GetParent() : nullptr;
    const GameObject* parentObject = parent ? parent->GetOwner() : nullptr;
    // With the empty handle, later contacts end at ForwardContact's first test.
    if (!parentObject)
        return {};
    return CompHandle<CustomComponent>(parentObject->GetComponent(typeId));
}
