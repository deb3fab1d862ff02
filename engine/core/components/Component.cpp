/*
 * Looks the owner up by index at each call, holding no pointer to it.
 */
#include "engine/core/components/Component.h"

#include "engine/core/objects/GameObjectManager.h"

GameObject* Component::GetOwner() const
{
    GameObjectManager* manager = GameObjectManager::Active();
    return manager ? manager->GetRecord(OwnerIndex) : nullptr;
}
