#include "engine/core/Component.h"

#include "engine/core/GameObjectManager.h"

GameObject* Component::GetOwner() const
{
    GameObjectManager* manager = GameObjectManager::Active();
    return manager ? manager->GetRecord(OwnerIndex) : nullptr;
}
