/*
 * Solves a ballistic arc for a wanted horizontal distance and speed, then sets up a freshly made
 * shell to fly it. Init keeps handles to the cannon's Transform and sound, which Fire resolves
 * anew at each shot. Distance and speed give the flight time, and from that time follow the rise
 * speed, the impact data and the turn rate of the visible shell, so all of them must use the same
 * value.
 */
#include "game/enemies/fishtank/FishTankRedWeap.h"

#include "engine/core/audio/Audio.h"
#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/base/math/MathUtil.h"
#include "engine/base/math/Quaternion.h"
#include "game/enemies/attacks/ProjectileMortar.h"

#include <cmath>

REGISTER_COMPONENT(FishTankRedWeap);

namespace
{
// Passes null through, so callers need to test only the result.
RigidBody* BodyOf(const Transform* transform)
{
    const GameObject* object = transform ? transform->GetOwner() : nullptr;
    return object ? static_cast<RigidBody*>(object->GetEngineComponent(SystemIndex::RigidBody)) : nullptr;
}
} // namespace

void FishTankRedWeap::Init()
{
    // Cleared first, so the handle stays empty when no sound child is found.
    CannonSound = CompHandle<Audio>();
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    OwnTransform = CompHandle<Transform>(own);
    const Transform* sound = own ? own->FindChild("SNDcannon") : nullptr;
    if (const GameObject* soundObject = sound ? sound->GetOwner() : nullptr)
        CannonSound = CompHandle<Audio>(soundObject->GetAudio());
}

void FishTankRedWeap::Fire(const Vec3& target)
{
    GameObject* shell = PrefabCache::InstantiateByHash(CannonPrefab);
    // Looked up after the shell is made: making it may move the transforms.
    const Transform* own = OwnTransform.Get();
    if (shell && own)
    {
        const Vec3 muzzle = own->GetWorldPosition();
        const Quaternion aim = QuaternionFromAxes(own->GetWorldRight(), own->GetWorldUp(), own->GetWorldForward());
        const float dx = target.x - muzzle.x;
        const float dz = target.z - muzzle.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        // A zero speed from a file reads as no flight at all rather than a division by zero.
        const float flightTime = ProjectileSpeed != 0.0f ? distance / ProjectileSpeed : 0.0f;
        // Keeps the divisions by flight time below away from zero, as when the target is straight
        // above or below the muzzle.
        const bool timed = flightTime >= MathEpsilon;
        // Example: muzzle height 2, distance 20 and speed 10 give 2 s, and (4.9 * 4 - 2) / 2 =
        // 8.8. After 2 s the height is 2 + 17.6 - 19.6 = 0.
        const float riseSpeed = timed ? (HalfGravity * flightTime * flightTime - muzzle.y) / flightTime : 0.0f;

        const Transform* root = shell->GetTransform();
        Transform* rocket = root ? root->FindChild("Rocket") : nullptr;
        if (rocket)
        {
            rocket->SetWorldPosition(muzzle);
            rocket->SetRotation(aim);
            // The world position and forward axis read below depend on the placement just made, so
            // the matrix is brought up to date first.
            Engine::Instance()->Transforms.UpdateWorldMatrixNow(rocket);
            if (ProjectileMortar* mortar = shell->Get<ProjectileMortar>())
            {
                const Vec3 from = rocket->GetWorldPosition();
                const Vec3 forward = rocket->GetWorldForward();
                // The muzzle height is left out of y: a level cannon gives 0, the height for which
                // the rise speed was solved.
                mortar->ImpactPoint = {from.x + forward.x * distance, forward.y * distance, from.z + forward.z * distance};
                mortar->FlightTime = flightTime;
            }
            if (RigidBody* body = BodyOf(rocket))
                body->Velocity = {0.0f, riseSpeed, ProjectileSpeed};
            if (Transform* spin = rocket->FindChild("shellRotation"))
            {
                spin->RotateDegrees(ProjectileStartAngle, 0.0f, 0.0f);
                if (RigidBody* body = BodyOf(spin); body && timed)
                    body->AngularVelocity = {(Pi - 2.0f * std::fabs(ProjectileStartAngle) * Pi / 180.0f) / flightTime,
                                             0.0f, 0.0f};
            }
        }
    }
    if (Audio* sound = CannonSound.Get())
        sound->Play();
}

void FishTankRedWeap::BuildFields()
{
    using T = FishTankRedWeap;
    AddField(MakeFieldDescriptor<T>("CannonPrefab", FieldKind::PrefabReference, &FieldText::PrefabRefToText<T>,
                                    &FieldText::PrefabRefFromText<T>, &T::GetCannonPrefab, &T::SetCannonPrefab));
    // A higher speed flattens the arc: in the example above, 20 instead of 10 halves the flight to
    // 1 s and lowers the rise speed to 2.9.
    AddField(MakeFieldDescriptor<T>("Projectile Speed", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetProjectileSpeed,
                                    &T::SetProjectileSpeed));
    AddField(MakeFieldDescriptor<T>("Projectile Start Angle", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetProjectileStartAngle,
                                    &T::SetProjectileStartAngle));
}
