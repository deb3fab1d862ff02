#pragma once
// The parts of a ground enemy, found by name when its behaviour starts and held by handles that
// are resolved at each use. An enemy is a prefab: the behaviour sits on the root with its
// RigidBody, LockOntoTarget and attack cue; a "CBody" descendant carries GenericHealth,
// GenericEffectStatus, GenericStatsChange and the body collider (layer 12); a "MeshPivot"
// descendant holds the meshes that flash when hit (an opaque and a see-through one) and the
// weapon; "SNDdamage" plays on every hit. The target is the object named "TankPlayer".
//
// A behaviour calls Find from its Init. Without "CBody" or "MeshPivot" the prefab is not an
// enemy it can drive: Find prints one line and returns false, and the behaviour stays inert (no
// states, no events). Every other part may be missing; the accessors then give null and the
// steps that need the part do nothing.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"
#include "game/enemies/EnemyDamageFlash.h"

#include <cstdint>

class GameObject;
class GenericEffectStatus;
class GenericHealth;
class GenericStatsChange;
class LockOntoTarget;

// The object names an enemy family looks up; the fish tanks' unless a family gives its own.
struct EnemyPartNames
{
    const char* Body = "CBody";
    const char* MeshPivot = "MeshPivot";
    const char* OpaqueMesh = "FishTank_BasicBase";
    const char* GlassMesh = "FishTank_BasicGlass";
    const char* DamageSound = "SNDdamage";
    const char* Target = "TankPlayer";
};

class EnemyAnatomy
{
public:
    // The look-ups, in this order: own Transform, RigidBody and LockOntoTarget; the body and its
    // three components; the target; the mesh pivot and the flash meshes below it (their colours
    // saved into Flash); the damage sound. False, after one line naming the class and the part,
    // when the body or the mesh pivot is missing.
    bool Find(const GameObject& own, const char* className, const EnemyPartNames& names = {});

    Transform* Own() const { return OwnHandle.Get(); }
    RigidBody* Body() const { return BodyHandle.Get(); }
    LockOntoTarget* Lock() const;
    GenericHealth* Health() const;
    GenericEffectStatus* Effects() const;
    GenericStatsChange* Stats() const;
    Transform* MeshPivot() const { return MeshPivotHandle.Get(); }
    Audio* DamageSound() const { return DamageSoundHandle.Get(); }
    // The target's Transform while its object lives, else null.
    Transform* Target() const;

    // The named Transform in the subtree from start (start itself first), or null.
    static Transform* FindBelow(const Transform* start, const char* name);
    // The newest game component of the type id on the object of the named Transform below
    // start; the empty handle when either is missing.
    static CompHandle<CustomComponent> FindComponentBelow(const Transform* start, const char* name, uint32_t typeId);

    // Whether the body's "Health" is exactly 0 (never below it); false without a GenericHealth.
    bool IsDead() const;
    // Whether the Stun bit of the body's status is set; false without a GenericEffectStatus.
    bool IsStunned() const;
    // GenericStatsChange::SetVelocity on the body, when it has one.
    void SetVelocity(const Vec3& velocity) const;
    // Clears the LockOntoTarget's target and its IsLockedOn, as a stunned enemy does.
    void ForgetTarget() const;

    CompHandle<Transform> OwnHandle;
    CompHandle<RigidBody> BodyHandle;
    CompHandle<CustomComponent> LockHandle;
    CompHandle<CustomComponent> HealthHandle;
    CompHandle<CustomComponent> EffectsHandle;
    CompHandle<CustomComponent> StatsHandle;
    GameObjectHandle TargetObject;
    CompHandle<Transform> TargetHandle;
    CompHandle<Transform> MeshPivotHandle;
    CompHandle<Audio> DamageSoundHandle;
    EnemyDamageFlash Flash;
};
