/*
 * Resolves an enemy's parts by name once, in Find, and afterwards hands them out through handles
 * that are checked at every use. The part look-ups walk the Transform subtree with FindBelow,
 * while the target comes from a separate object look-up. The accessors give null before Find has
 * run or once a part is gone, and the helpers at the end test for that, so callers can use them
 * without checks of their own.
 */
#include "game/enemies/EnemyAnatomy.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/GenericStatsChange.h"
#include "game/presentation/LockOntoTarget.h"

#include <cstdio>

namespace
{
GameObject* OwnerOf(const Transform* transform)
{
    return transform ? transform->GetOwner() : nullptr;
}

// Each step passes null along, so a missing Transform, owner or renderer ends up as a null that
// AddMesh ignores.
Renderer* RendererBelow(const Transform* start, const char* name)
{
    const GameObject* object = OwnerOf(EnemyAnatomy::FindBelow(start, name));
    return object ? object->GetRenderer() : nullptr;
}
} // namespace

bool EnemyAnatomy::Find(const GameObject& own, const char* className, const EnemyPartNames& names)
{
    *this = EnemyAnatomy();
    const Transform* self = own.GetTransform();
    OwnHandle = CompHandle<Transform>(self);
    BodyHandle = CompHandle<RigidBody>(static_cast<RigidBody*>(own.GetEngineComponent(SystemIndex::RigidBody)));
    LockHandle = CompHandle<CustomComponent>(own.Get<LockOntoTarget>());

    const GameObject* body = OwnerOf(FindBelow(self, names.Body));
    // A missing body does not end the search: the other parts are still looked up, and the failure
    // is reported at the end.
    if (body)
    {
        HealthHandle = CompHandle<CustomComponent>(body->Get<GenericHealth>());
        EffectsHandle = CompHandle<CustomComponent>(body->Get<GenericEffectStatus>());
        StatsHandle = CompHandle<CustomComponent>(body->Get<GenericStatsChange>());
    }

    TargetObject = FindGameObjectHandle(names.Target);
    if (const GameObject* target = TargetObject.Get())
        TargetHandle = CompHandle<Transform>(target->GetTransform());

    const Transform* pivot = FindBelow(self, names.MeshPivot);
    MeshPivotHandle = CompHandle<Transform>(pivot);
    if (pivot)
    {
        // The flag decides the alpha during a flash: false forces it to 1, true keeps the saved
        // one. Colours are captured here, so this has to run before any flash starts.
        Flash.AddMesh(RendererBelow(pivot, names.OpaqueMesh), false);
        Flash.AddMesh(RendererBelow(pivot, names.GlassMesh), true);
    }
    if (const GameObject* sound = OwnerOf(FindBelow(self, names.DamageSound)))
        DamageSoundHandle = CompHandle<Audio>(sound->GetAudio());

    // Only one part is named even if both are missing, the body taking precedence.
    const char* missing = !body ? names.Body : !pivot ? names.MeshPivot : nullptr;
    if (missing)
        std::printf("%s: no \"%s\" below \"%s\"; it stays inert\n", className, missing, own.Name.c_str());
    return missing == nullptr;
}

Transform* EnemyAnatomy::FindBelow(const Transform* start, const char* name)
{
    TransformSystem* transforms = TransformSystem::Instance();
    // Also null when there is no transform system or no name, so an EnemyPartNames entry may be
    // set to null.
    return start && name && transforms ? transforms->FindInSubtree(start, name) : nullptr;
}

CompHandle<CustomComponent> EnemyAnatomy::FindComponentBelow(const Transform* start, const char* name, uint32_t typeId)
{
    const GameObject* object = OwnerOf(FindBelow(start, name));
    return CompHandle<CustomComponent>(object ? object->GetComponent(typeId) : nullptr);
}

LockOntoTarget* EnemyAnatomy::Lock() const
{
    // The handle is typed to the base class; the downcast holds because Find fills it only from
    // Get<LockOntoTarget>. The three accessors below rely on the same pairing.
    return static_cast<LockOntoTarget*>(LockHandle.Get());
}
GenericHealth* EnemyAnatomy::Health() const
{
    return static_cast<GenericHealth*>(HealthHandle.Get());
}
GenericEffectStatus* EnemyAnatomy::Effects() const
{
    return static_cast<GenericEffectStatus*>(EffectsHandle.Get());
}
GenericStatsChange* EnemyAnatomy::Stats() const
{
    return static_cast<GenericStatsChange*>(StatsHandle.Get());
}

Transform* EnemyAnatomy::Target() const
{
    // The object's handle fails once it is destroyed, even before its Transform slot is reused.
    return TargetObject.Get() ? TargetHandle.Get() : nullptr;
}

bool EnemyAnatomy::IsDead() const
{
    const GenericHealth* health = Health();
    // Without a health component the enemy counts as alive.
    return health && health->Health == 0.0f;
}

bool EnemyAnatomy::IsStunned() const
{
    const GenericEffectStatus* effects = Effects();
    return effects && effects->Has(StatusEffectKind::Stun);
}

void EnemyAnatomy::SetVelocity(const Vec3& velocity) const
{
    if (GenericStatsChange* stats = Stats())
        stats->SetVelocity(velocity);
}

void EnemyAnatomy::ForgetTarget() const
{
    if (LockOntoTarget* lock = Lock())
    {
        lock->Target = CompHandle<Transform>();
        lock->IsLockedOn = false;
    }
}
