/*
 * Checks the child list in every Update and, once it is empty, switches itself off and passes its
 * object to DestroyOnce; an object without children goes at its first Update.
 */
#include "game/levels/switches/WaitChildren.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/EffectLifetime.h"

REGISTER_COMPONENT(WaitChildren);

void WaitChildren::Update(float)
{
    GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    if (!own || !own->GetChildren().empty())
        return;
    SetActive(false);
    DestroyOnce(owner);
}
