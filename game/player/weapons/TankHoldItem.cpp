#include "game/player/TankHoldItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HashName.h"
#include "engine/core/Registration.h"
#include "game/player/TankCommon.h"
#include "game/player/TankController.h"

REGISTER_COMPONENT(TankHoldItem);

namespace
{
constexpr uint32_t WeaponMountTypeId = HashName(std::string_view("TankWeapPickUp"));
}

void TankHoldItem::Init()
{
    const GameObject* owner = GetOwner();
    Slot = CompHandle<Transform>(tank::FindBelow(owner ? owner->GetTransform() : nullptr, "TankHoldItemSlot"));
    Controller = CompHandle<CustomComponent>(owner ? owner->Get<TankController>() : nullptr);
    const GameObject* mount = FindGameObject("GunEmplacSys");
    WeaponMount = CompHandle<CustomComponent>(mount ? mount->GetComponent(WeaponMountTypeId) : nullptr);
    Armed = false;
    Holding = false;
}

void TankHoldItem::Update(float)
{
    if (!Holding)
        Armed = true;
}
