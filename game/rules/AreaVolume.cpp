/*
 * Looks for a collider on the component's object and, when there is none, prints one line to
 * standard output, with "?" for the name if the object is missing too.
 */
#include "game/rules/AreaVolume.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Component.h"
#include "engine/core/objects/GameObject.h"

#include <cstdio>

bool CheckAreaVolume(const Component& component, const char* className)
{
    const GameObject* owner = component.GetOwner();
    if (owner && owner->GetCollision3D())
        return true;
    std::printf("%s on %s: no Collision3D on its object; nothing is counted\n", className,
                owner ? owner->Name.c_str() : "?");
    return false;
}
