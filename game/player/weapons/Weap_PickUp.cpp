/*
 * Turns a gun toward a target by yaw alone and launches projectiles on trigger pulls. Init takes
 * the handles and clears the state that the other methods share; Update then aims first and
 * advances the shot timer second. A pull arrives as OnCollisionEnter, which tests that timer and
 * calls Fire. Fire uses the weapon's world pose, so a shot goes where the last aiming step left
 * the gun.
 */
#include "game/player/weapons/Weap_PickUp.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/base/math/Quaternion.h"

#include <cmath>

REGISTER_COMPONENT(Weap_PickUp);

namespace
{
// The Audio of the named object in the subtree below start, or the empty handle.
CompHandle<Audio> AudioBelow(const Transform* start, const std::string& name)
{
    TransformSystem* transforms = TransformSystem::Instance();
    const Transform* found = start && transforms && !name.empty() ? transforms->FindInSubtree(start, name.c_str()) : nullptr;
    const GameObject* object = found ? found->GetOwner() : nullptr;
    return CompHandle<Audio>(object ? object->GetAudio() : nullptr);
}
} // namespace

void Weap_PickUp::Init()
{
    Turn = 0.0f;
    // The cosine is taken once, about 0.707 for 45 degrees. A later change of MaxTurn would reach
    // the limit on the summed turn but not the cone test until Init runs again.
    MaxTurnCosine = std::cos(MaxTurn);
    // Starting from 0 makes a fresh gun wait one full CoolDown before its first shot.
    ShotTimer = 0.0f;
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    ShotAudio = AudioBelow(own, FireGOName);
}

void Weap_PickUp::Update(float dt)
{
    AimAtTarget();
    if (ShotTimer < CoolDown)
        ShotTimer += dt;
}

void Weap_PickUp::OnCollisionEnter(Collision3D* other)
{
    (void)other;
    if (ShotTimer < CoolDown)
        return;
    // The reset comes before Fire, so a pull that finds no projectile to launch still costs the
    // cooldown.
    ShotTimer = 0.0f;
    Fire();
}

void Weap_PickUp::AimAtTarget()
{
    Transform* own = Own.Get();
    Collision3DSystem* collisions = Collision3DSystem::Instance();
    if (!own || !collisions)
        return;
    const Vec3 p = own->GetWorldPosition();
    const Vec3 forward = own->GetWorldForward();
    Matrix4 inverse;
    // A frame that cannot be inverted gives no direction to turn by: it counts as no target.
    const bool invertible = Matrix4Inverse(own->GetWorldMatrix(), inverse);
    for (const int32_t index : collisions->GetLayerList(invertible ? TargetLayer : CollisionLayerNone))
    {
        const Collision3D* target = index >= 0 ? collisions->GetAt(index) : nullptr;
        if (!target || !target->IsAliveAndActive())
            continue;
        const Vec3 d = Matrix4GetTranslation(target->GetWorldMatrix()) - p;
        const float d2 = Vec3Dot(d, d);
        // A target at the muzzle itself gives no direction to turn to.
        if (d2 > RangeSquared || d2 <= 0.0f)
            continue;
        const float distance = std::sqrt(d2);
        const Vec3 n = d / distance;
        // A smaller cosine means a wider angle: a target 60 degrees off gives 0.5, below 0.707,
        // and is passed over.
        if (Vec3Dot(forward, n) < MaxTurnCosine)
            continue;
        float hit = 0.0f;
        // An occluder behind the target does not hide it, hence the comparison of the two
        // distances.
        if (collisions->Raycast(OccluderLayer, Ray{p, n}, hit) && hit < distance)
            continue;
        // In the gun's own frame forward is +z, so atan2 of x and z is the yaw still missing; a
        // direction of (1, 0, 1) gives 45 degrees. Height is ignored.
        const Vec3 l = Matrix4TransformDirection(inverse, n);
        const float a = std::atan2(l.x, l.z);
        // With Turn at 0.6 and 0.3 more needed, the sum 0.9 exceeds 0.785 and the next target is
        // tried.
        if (std::fabs(Turn + a) > MaxTurn)
            continue;
        own->RotateRadians(0.0f, a, 0.0f);
        Turn += a;
        return;
    }
    if (Turn != 0.0f)
    {
        // Reached only when no target was accepted; undoing the summed yaw brings the gun back to
        // rest.
        own->RotateRadians(0.0f, -Turn, 0.0f);
        Turn = 0.0f;
    }
}

void Weap_PickUp::Fire()
{
    GameObject* projectile = PrefabCache::InstantiateByHash(Projectile);
    if (!projectile)
        return;
    if (Audio* audio = ShotAudio.Get())
        audio->Play();
    const Transform* own = Own.Get();
    Transform* placed = projectile->GetTransform();
    if (own && placed)
    {
        placed->SetWorldPosition(own->GetWorldPosition());
        // Rotation is assigned straight to the field, so Dirty is set by hand afterwards.
        placed->Rotation = QuaternionFromAxes(own->GetWorldRight(), own->GetWorldUp(), own->GetWorldForward());
        placed->Dirty = 1;
    }
    if (Collision3D* collider = projectile->GetCollision3D())
        collider->SetMaskLayer(ProjectileLayer);
}

void Weap_PickUp::BuildFields()
{
    using T = Weap_PickUp;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("Projectile", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetProjectile, &T::SetProjectile));
    AddField(MakeFieldDescriptor<T>("CoolDown", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetCoolDown, &T::SetCoolDown));
    AddField(MakeFieldDescriptor<T>("FireGOName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetFireGOName, &T::SetFireGOName));
}
