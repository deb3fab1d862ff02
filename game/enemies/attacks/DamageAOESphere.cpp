/*
 * Deals one round of damage to the enemy bodies the sphere touches, then has the object destroyed.
 * Arm sets the size, place and damage and has to come first, because OnCollisionStay does nothing
 * while Armed is false. Update runs the lifetime down whether or not the sphere is armed.
 */
#include "game/enemies/attacks/DamageAOESphere.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/EffectLifetime.h"
#include "game/rules/GenericHealth.h"

REGISTER_COMPONENT(DamageAOESphere);

void DamageAOESphere::Update(float dt)
{
    RunDownLifetime(Lifetime, dt, GetOwner());
}

void DamageAOESphere::OnCollisionStay(Collision3D*)
{
    if (!Armed)
        return;
    GameObject* owner = GetOwner();
    const Collision3D* own = owner ? owner->GetCollision3D() : nullptr;
    if (own)
        for (const CollisionContact& contact : own->Contacts)
        {
            // Free entries and colliders gone since the contact began are passed over.
            const Collision3D* body = CompHandle<Collision3D>(contact.OtherIndex, contact.OtherGeneration).Get();
            if (!body || !body->Alive || body->MaskLayer != EnemyBodyLayer)
                continue;
            const GameObject* bodyObject = body->GetOwner();
            if (GenericHealth* health = bodyObject ? bodyObject->Get<GenericHealth>() : nullptr)
                health->ApplyDamage(static_cast<float>(Damage));
        }
    // Reached even when no enemy body was in the list, so the first contact of any kind uses the
    // sphere up.
    DestroyOnce(owner);
    // Keeps a further contact callback from dealing the damage again.
    Armed = false;
}

void DamageAOESphere::Arm(float radius, const Vec3& worldPosition)
{
    GameObject* owner = GetOwner();
    if (!owner)
        return;
    if (Collision3D* collider = owner->GetCollision3D())
        collider->SetMaskLayer(AttackLayer);
    Transform* transform = owner->GetTransform();
    if (transform)
    {
        // Radius 3 gives scale 1.5 on each axis.
        if (radius > 0.0f)
            transform->SetScale(Vec3(radius, radius, radius) * 0.5f);
        transform->SetWorldPosition(worldPosition);
    }
    Damage = 1;
    // A NaN radius fails this comparison too and leaves the sphere unarmed.
    Armed = radius > 0.0f;
}
