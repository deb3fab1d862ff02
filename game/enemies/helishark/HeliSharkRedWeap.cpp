/*
 * Launches one rocket per Fire from the pod's current world pose. Init keeps handles to the
 * owner's sound and transform; Fire creates the prefab, places it, turns it with ShotRotation and
 * passes the speed on to the rocket's BasicRocket.
 */
#include "game/enemies/helishark/HeliSharkRedWeap.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/rules/BasicRocket.h"

#include <cmath>

REGISTER_COMPONENT(HeliSharkRedWeap);

void HeliSharkRedWeap::Init()
{
    const GameObject* owner = GetOwner();
    Sound = CompHandle<Audio>(owner ? owner->GetAudio() : nullptr);
    Pod = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
}

Quaternion HeliSharkRedWeap::ShotRotation(const Transform& pod, float angleDegrees)
{
    // A quaternion takes half the angle, in radians: 90 degrees gives about 0.785, whose cosine
    // and sine are both about 0.707.
    const float half = angleDegrees * 3.14159265358979f / 180.0f * 0.5f;
    const Quaternion turn(std::cos(half), std::sin(half), 0.0f, 0.0f);
    // The turn stands on the right so that it acts in the pod's own frame; swapping the factors
    // would turn the rocket about the world's x axis.
    return QuaternionFromAxes(pod.GetWorldRight(), pod.GetWorldUp(), pod.GetWorldForward()) * turn;
}

void HeliSharkRedWeap::Fire()
{
    const Transform* pod = Pod.Get();
    // The pod is checked first, so no rocket is created that could not be placed.
    GameObject* rocket = pod ? PrefabCache::InstantiateByHash(Weapon) : nullptr;
    Transform* placed = rocket ? rocket->GetTransform() : nullptr;
    if (!placed)
        return;
    placed->SetWorldPosition(pod->GetWorldPosition());
    placed->SetRotation(ShotRotation(*pod, ProjectileAngle));
    // Without a BasicRocket the rocket is still placed and the sound still plays; only the speed
    // is not passed on.
    if (BasicRocket* flight = rocket->Get<BasicRocket>())
        flight->Speed = ProjectileSpeed;
    if (Audio* sound = Sound.Get())
        sound->Play();
}

void HeliSharkRedWeap::BuildFields()
{
    using T = HeliSharkRedWeap;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("Projectile Speed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetProjectileSpeed, &T::SetProjectileSpeed));
    AddField(MakeFieldDescriptor<T>("Projectile Angle", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetProjectileAngle, &T::SetProjectileAngle));
    AddField(MakeFieldDescriptor<T>("Weapon", FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>,
                                    &T::GetWeapon, &T::SetWeapon));
}
