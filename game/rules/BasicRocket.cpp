/*
 * Flies a projectile and settles its hits. Init keeps a handle to the trail child, Update moves
 * the object and ends it by age, and OnCollisionEnter runs the blast, the damage, the trail's
 * release and the rocket's destruction in that order. Destroying an object takes its subtree
 * along, so the trail must be detached first to outlive a hit. A rocket that merely runs out of
 * time skips that step, and its trail goes with it.
 */
#include "game/rules/BasicRocket.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/base/math/Matrix4.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/TimedDestroy.h"

REGISTER_COMPONENT(BasicRocket);

namespace
{
void DestroyObject(GameObject* object)
{
    if (object)
        object->Destroy();
}
} // namespace

void BasicRocket::Init()
{
    // Cleared first, so that every early exit below leaves an empty handle, which ReleaseTrail
    // treats as no trail.
    TrailHandle = GameObjectHandle();
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    const Transform* trail = own ? own->FindChild(TrailChildName.c_str()) : nullptr;
    const GameObject* trailObject = trail ? trail->GetOwner() : nullptr;
    if (trailObject && trailObject->Get<TimedDestroy>())
        TrailHandle = GameObjectHandle(trailObject);
}

void BasicRocket::Update(float dt)
{
    // The flag stops movement as well as ageing, so Speed has no effect on such a rocket.
    if (NoLifeSpan)
        return;
    FlightTime += dt;
    GameObject* owner = GetOwner();
    if (Transform* transform = owner ? owner->GetTransform() : nullptr)
        transform->TranslateLocal(0.0f, 0.0f, Speed * dt);
    // Tested after the step, so the last frame still moves the rocket. At Speed 100 and dt 0.02 a
    // step is 2 units, and a LifeSpan of 10 gives a range of about 1000.
    if (FlightTime >= LifeSpan)
        DestroyObject(owner);
}

bool BasicRocket::ReactsToLayer(int32_t layer)
{
    switch (layer)
    {
    case 1:
    case 3:
    case 7:
    case 10:
    case 11:
    case 12:
    case 14:
        return true;
    default:
        return false;
    }
}

void BasicRocket::OnCollisionEnter(Collision3D* other)
{
    // The null test has to stand first, because the layer is read through the pointer.
    if (!other || !ReactsToLayer(other->MaskLayer))
        return;
    const int32_t layer = other->MaskLayer;
    SpawnExplosion();
    // The product stays a float, so fractions count: Damage 35 with a DamageFactor of 0.5 takes
    // 17.5. An object without GenericHealth takes no damage, but the steps around this one still
    // run.
    if (GameObject* hit = other->GetOwner())
        if (GenericHealth* health = hit->Get<GenericHealth>())
            health->ApplyDamage(static_cast<float>(Damage) * DamageFactor);
    // A penetrative rocket loses its trail here too and flies on without it; on later hits the
    // handle is empty and this call does nothing.
    ReleaseTrail();
    if (!Penetrative || layer == 12)
        DestroyObject(GetOwner());
}

void BasicRocket::SpawnExplosion() const
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    GameObject* explosion = own ? PrefabCache::Instantiate(ExplName) : nullptr;
    Transform* placed = explosion ? explosion->GetTransform() : nullptr;
    if (!placed)
        return;
    // Position is relative to the parent, so the rocket's world position is converted before it is
    // stored.
    placed->Position = placed->IntoParentSpace(own->GetWorldPosition());
    placed->Dirty = 1;
}

void BasicRocket::ReleaseTrail()
{
    GameObject* trail = TrailHandle.Get();
    // Emptied before the checks, so the trail is released at most once whatever happens next.
    TrailHandle = GameObjectHandle();
    Transform* transform = trail ? trail->GetTransform() : nullptr;
    if (!transform)
        return;
    // Index -1 makes the trail a root. This comes before the new Position, which can then be read
    // as a world position.
    if (TransformSystem* transforms = TransformSystem::Instance())
        transforms->SetParent(transform->Index, -1);
    // Out of sight at a root, where it stays until its TimedDestroy removes it.
    transform->Position = Vec3{0.0f, 9999.0f, 0.0f};
    transform->Dirty = 1;
    if (TimedDestroy* timer = trail->Get<TimedDestroy>())
        timer->Active = 1;
}

void BasicRocket::PlaceAt(const Quaternion& rotation, const Vec3& worldPosition)
{
    GameObject* owner = GetOwner();
    Transform* transform = owner ? owner->GetTransform() : nullptr;
    if (!transform)
        return;
    transform->Position = transform->IntoParentSpace(worldPosition);
    transform->Dirty = 1;
    SetRotation(rotation);
}

void BasicRocket::SetRotation(const Quaternion& rotation)
{
    GameObject* owner = GetOwner();
    if (Transform* transform = owner ? owner->GetTransform() : nullptr)
    {
        transform->Rotation = rotation;
        transform->Dirty = 1;
    }
}

void BasicRocket::BuildFields()
{
    using T = BasicRocket;
    using namespace FieldText;
    // The settings are exposed as text fields; FlightTime, TrailHandle and DamageFactor are
    // run-time state and are not among them.
    AddField(MakeFieldDescriptor<T>("LifeSpan", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetLifeSpan, &T::SetLifeSpan));
    AddField(MakeFieldDescriptor<T>("Speed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, &T::GetSpeed,
                                    &T::SetSpeed));
    AddField(MakeFieldDescriptor<T>("Damage", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>, &T::GetDamage,
                                    &T::SetDamage));
    AddField(MakeFieldDescriptor<T>("Penetrative", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetPenetrative, &T::SetPenetrative));
    AddField(MakeFieldDescriptor<T>("ExplName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>, &T::GetExplName,
                                    &T::SetExplName));
    AddField(MakeFieldDescriptor<T>("NoLifeSpan", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>, &T::GetNoLifeSpan,
                                    &T::SetNoLifeSpan));
    AddField(MakeFieldDescriptor<T>("TrailChildName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetTrailChildName, &T::SetTrailChildName));
}
