/*
 * Answers a contact Enter by making one rocket from the prefab hash, then giving it the weapon's
 * world pose and the projectile layer. The contact only serves as a trigger, and all the work is
 * in Launch, which can also be called directly and returns the new root.
 */
#include "game/presentation/Weap_PickUp_Rocket.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "game/rules/BasicRocket.h"

REGISTER_COMPONENT(Weap_PickUp_Rocket);

// The player projectiles' layer.
static constexpr int32_t ProjectileLayer = 4;

void Weap_PickUp_Rocket::OnCollisionEnter(Collision3D* other)
{
    (void)other;
    Launch();
}

GameObject* Weap_PickUp_Rocket::Launch()
{
    const GameObjectHandle handle(PrefabCache::InstantiateByHash(Projectile));
    GameObject* rocket = handle.Get();
    // Covers a hash that gives no object as well as a root that is not alive; nothing is placed
    // then.
    if (!rocket || !rocket->Alive)
        return nullptr;
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    // Without a transform to launch from, the rocket still goes back to the caller, but unplaced
    // and with its layer unchanged.
    if (!own)
        return rocket;
    const Vec3 position = own->GetWorldPosition();
    // Built from the world axes because the weapon hangs in a socket, so its aim includes the turn
    // of its parents.
    const Quaternion rotation = QuaternionFromAxes(own->GetWorldRight(), own->GetWorldUp(), own->GetWorldForward());
    if (BasicRocket* basic = rocket->Get<BasicRocket>())
        basic->PlaceAt(rotation, position);
    if (Collision3D* collider = rocket->GetCollision3D())
        collider->SetMaskLayer(ProjectileLayer);
    return rocket;
}

void Weap_PickUp_Rocket::BuildFields()
{
    using T = Weap_PickUp_Rocket;
    AddField(MakeFieldDescriptor<T>("Projectile", FieldKind::PrefabReference, &FieldText::PrefabRefToText<T>,
                                    &FieldText::PrefabRefFromText<T>, &T::GetProjectile, &T::SetProjectile));
}
