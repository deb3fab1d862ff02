/*
 * Supplies what the shop fish tank does differently from FishTankBase: the attack pause, contact
 * reactions, death and target choice. ChaseAttack counts AttackTimer down while the tank chases or
 * engages and hands StartAttack the next pause; FireWeapon passes the shot to the tank's
 * FishTankWeap. Contacts are sorted by the other collider's MaskLayer, and solid ones go to
 * BumpAway, which moves the tank and may clear DesiredVelocity. The target name feeds PartNames
 * and, on an active tank, SetTargetName, which replaces both target handles together.
 */
#include "game/enemies/fishtank/FishTankShopCustom.h"

#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/components/Registration.h"
#include "engine/base/math/Matrix4.h"
#include "engine/platform/system/Random.h"
#include "game/rules/EnemyDeath.h"

#include <cmath>

REGISTER_COMPONENT(FishTankShopCustom);

namespace
{
// MaskLayer is compared with these as whole numbers, not as bit flags, so 12 means layer twelve.
constexpr int32_t GroundLayer = 0;
constexpr int32_t WallLayer = 1;
constexpr int32_t EnemyBodyLayer = 12;
} // namespace

float FishTankShopCustom::IdleAttackTimer() const { return AttackRate + RandomRange(0.0f, 0.5f); }

void FishTankShopCustom::ChaseAttack(float dt)
{
    // The count goes on without a lock, so a tank that locks on late can charge at once. The exact
    // test against 0 below depends on CountDown coming to rest at 0 and not passing it.
    AttackTimer = CountDown(AttackTimer, dt);
    if (!IsLockedOn() || AttackTimer != 0.0f)
        return;
    // A draw of 0 gives AttackRate itself and 32767 gives AttackRate plus 0.5; with a rate of 2, a
    // draw near 16384 gives about 2.25 seconds.
    const float pause = static_cast<float>(platform::GameRand() / 32767.0) * 0.5f + AttackRate;
    StartAttack(pause);
}

void FishTankShopCustom::FireWeapon()
{
    // The cast is unchecked: Weapon must hold a FishTankWeap, the type WeaponTypeId names. An
    // empty handle fires nothing.
    if (auto* weapon = static_cast<FishTankWeap*>(Weapon.Get()))
        weapon->Fire();
}

void FishTankShopCustom::Die(const Vec3& p)
{
    SpawnDeathExplosion(p);
    // No roll is made here and DropRate is not consulted, so the same prefab drops at the place of
    // the explosion.
    SpawnDrop(Drop, p);
}

void FishTankShopCustom::ContactEnter(Collision3D* other)
{
    // Walls are left to ContactStay. A player projectile causes just the flash here; no health is
    // taken off in this method.
    if (other->MaskLayer == GroundLayer || other->MaskLayer == EnemyBodyLayer)
        BumpAway(other);
    else if (other->MaskLayer == PlayerProjectileLayer)
        DamageFlash();
}

void FishTankShopCustom::ContactStay(Collision3D* other)
{
    // The bump repeats on each call while the contact lasts, one unit at a time, until the
    // colliders part.
    if (other->MaskLayer == GroundLayer || other->MaskLayer == EnemyBodyLayer)
        BumpAway(other);
    else if (other->MaskLayer == WallLayer)
        StandardStay(other);
}

void FishTankShopCustom::BumpAway(Collision3D* other)
{
    Transform* own = Parts.Own();
    // The contact list is read from the "CBody" part's collider; without that part or its collider
    // the tank is neither moved nor stopped.
    const Transform* bodyTransform = own ? EnemyAnatomy::FindBelow(own, "CBody") : nullptr;
    const GameObject* bodyObject = bodyTransform ? bodyTransform->GetOwner() : nullptr;
    const Collision3D* body = bodyObject ? bodyObject->GetCollision3D() : nullptr;
    if (!body)
        return;
    const Vec3 c1 = Matrix4GetTranslation(body->GetWorldMatrix());
    // The other object's origin is a fallback; for something large such as the ground it can lie
    // far from where the two touch, so a recorded contact point replaces it below.
    Vec3 c2 = Matrix4GetTranslation(other->GetWorldMatrix());
    // Index and generation must both match, otherwise a contact left by an earlier collider in a
    // reused slot could be taken for this one. The first match is used.
    for (const CollisionContact& contact : body->Contacts)
        if (contact.OtherIndex == other->Index && contact.OtherGeneration == other->Generation)
        {
            c2 = contact.Point;
            break;
        }
    const Vec3 d = c2 - c1;
    const Vec3 forward = own->GetWorldForward();
    // The sign is 1 for a contact level with or behind the tank and -1 for one ahead of it.
    const float side = -(forward.x * d.x + forward.y * d.y + forward.z * d.z) >= 0.0f ? 1.0f : -1.0f;
    Matrix4 inverse;
    if (!Matrix4Inverse(own->World, inverse))
        return;
    // Adding d to the tank's own position before the inverse cancels the translation, which leaves
    // the offset in the tank's own axes.
    const Vec3 local = Matrix4TransformPoint(inverse, own->GetWorldPosition() + d);
    const float h = std::sqrt(local.x * local.x + local.z * local.z);
    // Height is dropped and the rest scaled to length one: a local offset of (3, 2, 4) has h 5 and
    // moves the tank by (-0.6, 0, -0.8). A contact straight above or below has h 0 and gives no
    // direction, hence the test before dividing.
    if (h != 0.0f)
        own->TranslateLocal(-local.x / h, 0.0f, -local.z / h);
    // With a velocity z of 3, a contact behind gives 3 and clears the velocity, while one ahead
    // gives -3 and leaves it. A z of 0 is cleared either way.
    if (DesiredVelocity.z * side >= 0.0f)
    {
        DesiredVelocity = Vec3();
        Parts.SetVelocity(DesiredVelocity);
    }
    // Spin picked up from the collision is removed so that the knock does not keep turning the
    // tank.
    if (RigidBody* rigid = Parts.Body())
        rigid->AngularVelocity = Vec3();
}

EnemyPartNames FishTankShopCustom::PartNames() const
{
    EnemyPartNames names;
    // The default is put in at the point of use, so the stored field stays empty and reads back as
    // empty.
    names.Target = TargetName.empty() ? DefaultTarget : TargetName.c_str();
    return names;
}

void FishTankShopCustom::SetTargetName(const std::string& name)
{
    if (name == TargetName)
        return;
    // The name is stored before the activity test, so an inactive tank keeps it for PartNames to
    // hand out later.
    TargetName = name;
    if (!IsActive())
        return;
    Parts.TargetObject = FindGameObjectHandle(TargetName.empty() ? DefaultTarget : TargetName.c_str());
    const GameObject* target = Parts.TargetObject.Get();
    // Both handles change together; when the name finds nothing, the Transform handle is emptied
    // so that the previous target is not followed.
    Parts.TargetHandle = target ? CompHandle<Transform>(target->GetTransform()) : CompHandle<Transform>();
}

void FishTankShopCustom::BuildFields()
{
    using T = FishTankShopCustom;
    AddFloatField<&T::GetAcceleration, &T::SetAcceleration>("Acceleration");
    AddFloatField<&T::GetAttackRate, &T::SetAttackRate>("Attack Rate");
    AddFloatField<&T::GetChasingLimit, &T::SetChasingLimit>("Chasing Limit");
    AddFloatField<&T::GetChasingRange, &T::SetChasingRange>("Chasing Range");
    AddFloatField<&T::GetDropRate, &T::SetDropRate>("Drop Rate");
    AddFloatField<&T::GetMaximumSpeed, &T::SetMaximumSpeed>("Maximum Speed");
    AddFloatField<&T::GetAtkChargeTime, &T::SetAtkChargeTime>("AtkChargeTime");
    AddFloatField<&T::GetCollisionPush, &T::SetCollisionPush>("CollisionPush");
    // The float helper does not fit a string, so this field names its text conversions itself.
    AddField(MakeFieldDescriptor<T>("TargetName", FieldKind::Plain, &FieldText::StringToText<T>,
                                    &FieldText::StringFromText<T>, &T::GetTargetName, &T::SetTargetName));
}
