/*
 * Launches a homing rocket from the pod that owns this component. Fire creates the rocket, poses
 * it through BasicRocket, gives its LockOntoTarget the player and plays the sound that Init kept.
 * Once the rocket exists these steps are independent, so a missing part skips only its own step.
 */
#include "game/enemies/helishark/HeliSharkWeap.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/base/math/Quaternion.h"
#include "game/rules/BasicRocket.h"
#include "game/presentation/LockOntoTarget.h"

REGISTER_COMPONENT(HeliSharkWeap);

void HeliSharkWeap::Init()
{
    const GameObject* owner = GetOwner();
    Sound = CompHandle<Audio>(owner ? owner->GetAudio() : nullptr);
}

void HeliSharkWeap::Fire()
{
    GameObject* rocket = PrefabCache::Instantiate(RocketPrefab);
    if (!rocket)
        return;
    const GameObject* owner = GetOwner();
    const Transform* pod = owner ? owner->GetTransform() : nullptr;
    // The rotation is built from the pod's world axes, so turns of its parents are included and
    // the rocket leaves the way the pod really points.
    if (BasicRocket* flight = rocket->Get<BasicRocket>(); flight && pod)
        flight->PlaceAt(QuaternionFromAxes(pod->GetWorldRight(), pod->GetWorldUp(), pod->GetWorldForward()),
                        pod->GetWorldPosition());
    // The player is looked up anew for each shot, so the pod keeps no handle that could go stale
    // between shots.
    if (LockOntoTarget* lock = rocket->Get<LockOntoTarget>())
        if (const GameObjectHandle player = FindGameObjectHandle("TankPlayer"); player.IsValid())
            lock->SetTarget(player);
    if (Audio* sound = Sound.Get())
        sound->Play();
}

void HeliSharkWeap::BuildFields()
{
    using T = HeliSharkWeap;
    AddField(MakeFieldDescriptor<T>("Weapon", FieldKind::PrefabReference, &FieldText::PrefabRefToText<T>,
                                    &FieldText::PrefabRefFromText<T>, &T::GetWeapon, &T::SetWeapon));
}
