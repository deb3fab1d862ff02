/*
 * Drives a simple enemy through its life by handing most of the work to the shared parts object.
 * Init gathers the parts, and if that fails the enemy goes inert and the later callbacks do
 * nothing. Otherwise each update picks one of three paths, dying, standing stunned or speeding up,
 * and sends the resulting velocity to the parts. Collisions feed the hit flash and the push-out
 * separately.
 */
#include "tests/game/enemies/AnatomyTestEnemy.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "game/enemies/EnemyDropRule.h"
#include "game/rules/EnemyEvents.h"
#include "game/enemies/EnemyPushOut.h"
#include "game/presentation/LockOntoTarget.h"

REGISTER_COMPONENT(AnatomyTestEnemy);

void AnatomyTestEnemy::Init()
{
    Inert = !Parts.Find(*GetOwner(), "AnatomyTestEnemy");
    if (Inert)
        return;
    RaiseEnemyEvent(EnemyEventCode::Created, EnemyKind::FishTank);
    if (LockOntoTarget* lock = Parts.Lock())
        lock->SetTarget(Parts.TargetObject);
}

void AnatomyTestEnemy::Update(float dt)
{
    if (Inert || Dead)
        return;
    // Death comes before everything else, so an enemy that is both stunned and dead still dies
    // this frame.
    if (Parts.IsDead())
    {
        Desired = Vec3();
        Parts.SetVelocity(Desired);
        Die();
        return;
    }
    // Runs ahead of the stun check so that a flash already started goes on while stunned.
    Parts.Flash.Update(dt);
    if (Parts.IsStunned())
    {
        // Clearing Desired also drops the speed built up, so the enemy accelerates from zero after
        // the stun.
        Desired = Vec3();
        Parts.SetVelocity(Desired);
        Parts.ForgetTarget();
        ++StunnedFrames;
        return;
    }
    Desired.z += Acceleration * dt;
    Parts.SetVelocity(Desired);
    // With a maximum of 5, a speed of 4.5 and a gain of 1, the velocity is first set to 5.5, then
    // cut to 5 and set again.
    if (Desired.z > MaximumSpeed)
    {
        Desired.z = MaximumSpeed;
        Parts.SetVelocity(Desired);
    }
}

void AnatomyTestEnemy::OnCollisionEnter(Collision3D* other)
{
    if (!Inert && other && other->MaskLayer == 4)
        Parts.Flash.Start(Parts.DamageSound());
}

void AnatomyTestEnemy::OnCollisionStay(Collision3D* other)
{
    // When inert the parts were not all found, so they aren't asked for anything.
    if (Transform* own = Inert ? nullptr : Parts.Own())
        EnemyPushOut(*own, other, CollisionPush, Desired, Parts.Stats());
}

void AnatomyTestEnemy::Die()
{
    // Set first: Update returns early from now on, so the death runs only once.
    Dead = true;
    const Transform* own = Parts.Own();
    const Vec3 p = own ? own->GetWorldPosition() : Vec3();
    // Named strings, because only their character pointers are handed over and they must outlive
    // the call.
    const std::string ring = PrefabPrefix + "Explosion_RingSphere";
    const std::string screws = PrefabPrefix + "Explosion_Screws";
    SpawnDeathExplosion(p, DeathExplosion, EnemyDeathExplosions{ring.c_str(), screws.c_str()});
    if (DropsItem)
        if (const char* drop = EnemyDropRule::Choose())
            SpawnDrop((PrefabPrefix + drop).c_str(), p);
    FinishEnemyDeath(*GetOwner(), EnemyKind::FishTank);
}

void AnatomyTestEnemy::BuildFields()
{
    using T = AnatomyTestEnemy;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("Maximum Speed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetMaximumSpeed, &T::SetMaximumSpeed));
    AddField(MakeFieldDescriptor<T>("Acceleration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetAcceleration, &T::SetAcceleration));
    AddField(MakeFieldDescriptor<T>("CollisionPush", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetCollisionPush, &T::SetCollisionPush));
    AddField(MakeFieldDescriptor<T>("Drops Item", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>, &T::GetDropsItem,
                                    &T::SetDropsItem));
    AddField(MakeFieldDescriptor<T>("DeathExplosion", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetDeathExplosion, &T::SetDeathExplosion));
}
