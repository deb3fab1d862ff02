/*
 * Turns a contact with a drop into a spawned prefab, checking layer, owner and component before
 * anything is created, and destroying the drop last.
 */
#include "game/player/weapons/TankDefensePickUp.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "game/player/weapons/DefenseDrop.h"

#include <cstdio>

REGISTER_COMPONENT(TankDefensePickUp);

void TankDefensePickUp::OnCollisionEnter(Collision3D* other)
{
    if (!other || other->MaskLayer != DropLayer)
        return;
    GameObject* dropObject = other->GetOwner();
    // A drop consumed moments ago may still deliver a contact; without this test it could yield a
    // second shield.
    if (!dropObject || dropObject->DestroyPending)
        return;
    DefenseDrop* drop = dropObject->Get<DefenseDrop>();
    if (!drop)
        return;
    // The shield's own ShieldTransformUpdate places it.
    if (PrefabCache::InstantiateByHash(drop->PickUp))
        dropObject->Destroy();
    else if (!drop->ReportedUnusable)
    {
        // Consuming the drop would lose the shield for nothing.
        std::printf("TankDefensePickUp: the shield of drop %s cannot be made; the drop stays\n",
                    dropObject->GetName().c_str());
        // The flag sits on the drop, so later contacts retry silently while other drops still get
        // their own message.
        drop->ReportedUnusable = true;
    }
}
