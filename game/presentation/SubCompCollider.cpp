#include "game/presentation/SubCompCollider.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/components/Registration.h"
#include "game/rules/EnemySubCollider.h"

REGISTER_COMPONENT(SubCompCollider);

namespace
{
CompHandle<CustomComponent> HandleOn(const GameObject* object, uint32_t typeId)
{
    return CompHandle<CustomComponent>(object ? object->GetComponent(typeId) : nullptr);
}

// Empties the handle when its component belongs to the object.
void DropWhenOwnedBy(CompHandle<CustomComponent>& handle, const GameObject* object)
{
    const CustomComponent* component = handle.Get();
    if (component && object && component->OwnerIndex == object->Index)
        handle = {};
}

void ForwardToAll(const SubCompCollider& self, ForwardedContact kind, Collision3D* other)
{
    ForwardContact(self.IsoController, kind, other);
    ForwardContact(self.FreeAimController, kind, other);
    ForwardContact(self.Wallet, kind, other);
    ForwardContact(self.WeaponMount, kind, other);
}
} // namespace

void SubCompCollider::Init()
{
    const GameObject* tank = FindGameObject("TankPlayer");
    FreeAimController = HandleOn(tank, TankControllerId);
    IsoController = HandleOn(tank, TankControllerIsoId);
    const GameObject* mount = FindGameObject("GunEmplacSys");
    WeaponMount = HandleOn(mount, TankWeapPickUpId);
    Wallet = HandleOn(mount, CoinInterfaceId);
    // The controllers hear the contacts of "TankPlayer"'s own collider; passing a part's contact
    // on to them as well would count one hit twice, so the handles of controllers on that object
    // are dropped and the parts feed only the wallet and the weapon mount.
    DropWhenOwnedBy(FreeAimController, tank);
    DropWhenOwnedBy(IsoController, tank);
}

void SubCompCollider::OnCollisionEnter(Collision3D* other)
{
    ForwardToAll(*this, ForwardedContact::Enter, other);
}

void SubCompCollider::OnCollisionStay(Collision3D* other)
{
    ForwardToAll(*this, ForwardedContact::Stay, other);
}
