/*
 * Drives a turret that picks a target, waits for the lock and fires on a timer. Init collects
 * handles to the tank's parts and makes a first search. Update then checks the target held in the
 * LockOntoTarget, searches again when it is gone or out of range, and otherwise counts AttackTimer
 * up while the lock holds. The target and the lock state live in that component, not here:
 * FindTarget writes them and Update reads them.
 */
#include "game/front/mainmenu/MM_TankController.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/render/Renderer.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/presentation/LockOntoTarget.h"

REGISTER_COMPONENT(MM_TankController);

namespace
{

constexpr int32_t kEnemyLayer = 1;

} // namespace

void MM_TankController::Init()
{
    AttackTimer = 0.0f;
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    TransformSystem* transforms = TransformSystem::Instance();
    if (own && transforms)
    {
        // The mount is looked up link by link, so a GunEmplacSys elsewhere under the tank is not
        // taken. A missing link leaves the handle empty.
        const Transform* turret = transforms->FindInSubtree(own, "TurretModel");
        const Transform* gun = turret ? transforms->FindInSubtree(turret, "PlayerTankGun") : nullptr;
        const Transform* mount = gun ? transforms->FindInSubtree(gun, "GunEmplacSys") : nullptr;
        const GameObject* mountObject = mount ? mount->GetOwner() : nullptr;
        WeaponMount = CompHandle<TankWeapPickUp>(mountObject ? mountObject->Get<TankWeapPickUp>() : nullptr);
        ProjPoint = CompHandle<Transform>(transforms->FindInSubtree(own, "ProjPt"));
        auto flash = [&](const char* name)
        {
            const Transform* at = transforms->FindInSubtree(own, name);
            const GameObject* object = at ? at->GetOwner() : nullptr;
            return CompHandle<Renderer>(object ? object->GetRenderer() : nullptr);
        };
        Flash1 = flash("muzzleflash1");
        Flash2 = flash("muzzleflash2");
    }
    LockOn = CompHandle<LockOntoTarget>(owner ? owner->Get<LockOntoTarget>() : nullptr);
    // Must follow the LockOn assignment, because FindTarget returns at once without a lock.
    FindTarget();
}

void MM_TankController::FindTarget()
{
    LockOntoTarget* lock = LockOn.Get();
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Collision3DSystem* collisions = Collision3DSystem::Instance();
    if (!lock || !own || !collisions)
        return;
    const Vec3 p = own->GetWorldPosition();
    for (const int32_t index : collisions->GetLayerList(kEnemyLayer))
    {
        const Collision3D* candidate = index >= 0 ? collisions->GetAt(index) : nullptr;
        // Only free entries are passed over: a switched-off collider still stands for its object.
        if (!candidate || !candidate->Alive)
            continue;
        GameObject* target = candidate->GetOwner();
        if (!target || !target->Alive || target->DestroyPending)
            continue;
        // Both sides are squared: with Range 10000, an enemy 60 units off on one axis and 80 on
        // another gives 3600 + 6400 = 10000 and still counts. The first match in list order wins,
        // even if a later one is nearer.
        if (DistanceSquared(Matrix4GetTranslation(candidate->GetWorldMatrix()), p) <= Range)
        {
            lock->SetTarget(GameObjectHandle(target));
            return;
        }
    }
    // With nothing in range the target is emptied, which makes the next Update search again.
    lock->Target = CompHandle<Transform>();
    lock->IsLockedOn = false;
    lock->LockHoldTime = 0.0f;
}

void MM_TankController::Update(float dt)
{
    LockOntoTarget* lock = LockOn.Get();
    if (!lock)
        return;
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    const Transform* target = lock->Target.Get();
    const GameObject* targetObject = target ? target->GetOwner() : nullptr;
    // A squared distance of exactly Range is kept, matching the test in FindTarget. This branch
    // steps the flashes too, so those lit by the last shot still go out when the target is lost.
    if (!own || !targetObject || !targetObject->Alive || targetObject->DestroyPending ||
        DistanceSquared(target->GetWorldPosition(), own->GetWorldPosition()) > Range)
    {
        FindTarget();
        StepFlash(dt);
        return;
    }
    if (!lock->IsLockedOn)
        return;
    // Counts locked time and is not reset when the target changes, so a new target can be fired on
    // sooner than a full AtkInterval after the lock.
    AttackTimer += dt;
    if (AttackTimer >= AtkInterval)
        Fire();
    StepFlash(dt);
}

void MM_TankController::Fire()
{
    // Restarting from zero drops the overshoot: with an interval of 0.25 and updates of 0.1 s the
    // timer runs 0.1, 0.2, 0.3, so shots come 0.3 s apart.
    AttackTimer = 0.0f;
    GameObject* shell = PrefabCache::InstantiateByHash(Projectile);
    const Transform* from = ProjPoint.Get();
    if (shell && from)
        if (Transform* placed = shell->GetTransform())
        {
            placed->SetWorldPosition(from->GetWorldPosition());
            placed->SetRotation(from->GetWorldRotation());
        }
    for (Renderer* flash : {Flash1.Get(), Flash2.Get()})
        if (flash)
            flash->SetActive(true);
    FlashTimer = 0.0f;
    if (TankWeapPickUp* mount = WeaponMount.Get())
        mount->FireAll();
}

// Update calls this right after Fire, so the shot's own update already counts. With a duration of
// 0.05 and updates of 0.02 s the timer reads 0.02, 0.04, 0.06, and the fourth call switches the
// flashes off.
void MM_TankController::StepFlash(float dt)
{
    if (FlashTimer < FlashDuration)
    {
        FlashTimer += dt;
        return;
    }
    // Each flash that is there goes off, so a missing first one cannot leave the second lit.
    for (Renderer* flash : {Flash1.Get(), Flash2.Get()})
        if (flash)
            flash->SetActive(false);
}

void MM_TankController::BuildFields()
{
    using namespace FieldText;
    using T = MM_TankController;
    auto number = [](const char* name, float (T::*getter)() const, void (T::*setter)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, getter, setter)); };
    AddField(MakeFieldDescriptor<T>("Projectile", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetProjectile, &T::SetProjectile));
    number("Range", &T::GetRange, &T::SetRange);
    number("AtkInterval", &T::GetAtkInterval, &T::SetAtkInterval);
    number("FlashDuration", &T::GetFlashDuration, &T::SetFlashDuration);
}
