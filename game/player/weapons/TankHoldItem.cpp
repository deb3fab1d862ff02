/*
 * Looks up a slot, a controller and a weapon mount at start, then keeps a flag raised while
 * nothing is held. A failed lookup leaves an empty handle and does not stop the others.
 */
#include "game/player/weapons/TankHoldItem.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/base/HashName.h"
#include "engine/core/components/Registration.h"
#include "game/player/tank/TankCommon.h"
#include "game/player/tank/TankController.h"

REGISTER_COMPONENT(TankHoldItem);

namespace
{
// Looking the component up by hashed type name spares this code the class's header.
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
    // With Holding set, Armed keeps its last value; nothing here lowers it except Init.
    if (!Holding)
        Armed = true;
}
