/*
 * Measures the distance to the player's tank and fires on a timer while it is in range, and loses
 * hit points to player projectiles. Init fills the Tank and Own handles that Update depends on;
 * FireStep runs only from Update, after the range test. Damage arrives separately through
 * OnCollisionEnter, and works whether or not a tank was found.
 */
#include "game/enemies/hazards/HazardTurret.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/rules/DamageStat.h"
#include "game/rules/EffectLifetime.h"
#include "game/rules/BasicRocket.h"
#include "game/presentation/LockOntoTarget.h"

#include <cmath>

REGISTER_COMPONENT(HazardTurret);

void HazardTurret::Init()
{
    const GameObjectHandle tank = FindGameObjectHandle("TankPlayer");
    const GameObject* tankObject = tank.Get();
    // The tank is looked up just here. If it is missing at this moment, both handles stay empty
    // and Update returns early from then on.
    if (!tankObject)
        return;
    GameObject* owner = GetOwner();
    Tank = CompHandle<Transform>(tankObject->GetTransform());
    Own = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
    if (LockOntoTarget* lock = owner ? owner->Get<LockOntoTarget>() : nullptr)
        lock->SetTarget(tank);
}

void HazardTurret::Update(float dt)
{
    Transform* tank = Tank.Get();
    Transform* own = Own.Get();
    // A destroyed tank's Transform slot resolves until it is reused; its Alive flag tells.
    if (!tank || !own || !tank->Alive)
        return;
    // Refreshing both matrices makes the distance use this frame's positions, whatever order the
    // objects update in.
    if (TransformSystem* transforms = TransformSystem::Instance())
    {
        transforms->UpdateWorldMatrixNow(tank);
        transforms->UpdateWorldMatrixNow(own);
    }
    const Vec3 d = tank->GetWorldPosition() - own->GetWorldPosition();
    LastDistance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Out of range the timer stands still but is not cleared, so a returning tank may be shot at
    // before a full interval has passed.
    if (LockOnRange >= LastDistance)
        FireStep(dt);
}

void HazardTurret::FireStep(float dt)
{
    FireTimer += dt;
    if (FireTimer < FireInterval)
        return;
    // Subtracting keeps the remainder: at an interval of 1.5, a timer of 1.51 fires and keeps
    // 0.01. One call fires at most once, so after a long step of 4 seconds 2.5 remain and the next
    // call fires again.
    FireTimer -= FireInterval;
    GameObject* shot = PrefabCache::InstantiateByHash(Projectile);
    BasicRocket* rocket = shot ? shot->Get<BasicRocket>() : nullptr;
    // The interval is already spent here, so a prefab that yields no rocket still waits a full
    // interval before the next try.
    if (const Transform* own = Own.Get(); rocket && own)
        rocket->PlaceAt(own->GetWorldRotation(), own->GetWorldPosition());
}

void HazardTurret::OnCollisionEnter(Collision3D* other)
{
    // Contacts on other layers cost nothing, even when their object carries a DamageStat.
    if (!other || other->MaskLayer != PlayerProjectileLayer)
        return;
    const GameObject* dealer = other->GetOwner();
    const DamageStat* damage = dealer ? dealer->Get<DamageStat>() : nullptr;
    if (!damage)
        return;
    // From 300, three hits of 120 leave 180, 60 and -60; the third one destroys the turret.
    HitPoints -= damage->ProjectileDamage;
    if (HitPoints <= 0)
        DestroyOnce(GetOwner());
}

void HazardTurret::BuildFields()
{
    using T = HazardTurret;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("LockOnRange", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetLockOnRange, &T::SetLockOnRange));
    AddField(MakeFieldDescriptor<T>("FireInterval", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetFireInterval, &T::SetFireInterval));
    AddField(MakeFieldDescriptor<T>("Projectile", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetProjectile, &T::SetProjectile));
}
