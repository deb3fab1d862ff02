/*
 * Gathers what both shell-fish variants need from their object tree and offers the shared steps
 * built on it: distance, push-out, claw turning and death. Find must succeed first, since it fills
 * the handles that the other methods read. Each later method asks its handle again and does
 * nothing, or answers false or null, when the part is gone. The refresh flag lets the caller
 * choose between world matrices rebuilt on the spot and those already stored.
 */
#include "game/enemies/shellfish/ShellFishBase.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/EnemyAnatomy.h"
#include "game/rules/EnemyDeath.h"
#include "game/enemies/EnemyDropRule.h"
#include "game/rules/EnemyEvents.h"
#include "game/enemies/EnemyPushOut.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/GenericStatsChange.h"
#include "game/presentation/LockOntoTarget.h"

#include <cstdio>

namespace
{
// Turns a named Transform below start into its object; a name that is not found gives null, so
// callers can test the result directly.
GameObject* ObjectBelow(const Transform* start, const char* name)
{
    const Transform* found = EnemyAnatomy::FindBelow(start, name);
    return found ? found->GetOwner() : nullptr;
}
} // namespace

// Required parts are checked first, and one missing part makes the result false before the Created
// event is raised. The damage sound, weapon, claws and arms are optional: their absence does not
// fail the search.
bool ShellFishCore::Find(GameObject& own, const char* className, const std::string& damagedName, uint32_t cueTypeId,
                         uint32_t weaponTypeId)
{
    const Transform* self = own.GetTransform();
    const GameObject* body = nullptr;
    const char* missing = nullptr;
    PlayerObject = FindGameObjectHandle("TankPlayer");
    CueHandle = CompHandle<CustomComponent>(own.GetComponent(cueTypeId));
    LockOntoTarget* lock = own.Get<LockOntoTarget>();
    // The chain stops at the first missing part, so one name is reported. Its order matters: self
    // is tested before the searches below it, and body is assigned in the last link, so it is
    // non-null once nothing is missing.
    if (!PlayerObject.Get())
        missing = "TankPlayer";
    else if (CueHandle.IsEmpty())
        missing = "attack cue";
    else if (!lock)
        missing = "LockOntoTarget";
    else if (!self)
        missing = "Transform";
    else if (!ObjectBelow(self, "Shield"))
        missing = "Shield";
    else if (body = ObjectBelow(self, "Body"); !body || !body->GetCollision3D())
        missing = "Body";
    if (missing)
    {
        std::printf("%s: no \"%s\" for \"%s\"; it stays inert\n", className, missing, own.Name.c_str());
        return false;
    }
    // From here on nothing can fail. On the false path above, the lock still has no target from
    // this call and OwnHandle is not set.
    lock->SetTarget(PlayerObject);
    LockHandle = CompHandle<CustomComponent>(lock);
    PlayerHandle = CompHandle<Transform>(PlayerObject.Get()->GetTransform());
    OwnHandle = CompHandle<Transform>(self);
    WeaponHandle = EnemyAnatomy::FindComponentBelow(self, "WeaponComp", weaponTypeId);

    RaiseEnemyEvent(EnemyEventCode::Created, EnemyKind::ShellFish);

    // An empty name means no damage sound is wanted, so no search is made for it.
    if (const GameObject* sound = damagedName.empty() ? nullptr : ObjectBelow(self, damagedName.c_str()))
        DamageSound = CompHandle<Audio>(sound->GetAudio());
    const Transform* claws = EnemyAnatomy::FindBelow(self, "Crab_Thruster");
    Claws = CompHandle<Transform>(claws);
    // Only the body and its collider were required; these three components may be absent, which is
    // why the methods using them test for null.
    HealthHandle = CompHandle<CustomComponent>(body->Get<GenericHealth>());
    EffectsHandle = CompHandle<CustomComponent>(body->Get<GenericEffectStatus>());
    StatsHandle = CompHandle<CustomComponent>(body->Get<GenericStatsChange>());
    Flash.AddMesh(body->GetRenderer(), false);
    if (const GameObject* clawObject = claws ? claws->GetOwner() : nullptr)
        Flash.AddMesh(clawObject->GetRenderer(), false);
    if (const GameObject* arms = ObjectBelow(self, "arms"))
        Flash.AddMesh(arms->GetRenderer(), false);
    // A flash ends on white, whatever tint the meshes started with.
    for (EnemyDamageFlash::Mesh& mesh : Flash.Meshes)
        mesh.Saved = Color::White();
    return true;
}

// The cast relies on Find having stored a LockOntoTarget in this untyped handle; the three
// accessors below follow the same rule with their own types.
LockOntoTarget* ShellFishCore::Lock() const
{
    return static_cast<LockOntoTarget*>(LockHandle.Get());
}
GenericHealth* ShellFishCore::Health() const
{
    return static_cast<GenericHealth*>(HealthHandle.Get());
}
GenericEffectStatus* ShellFishCore::Effects() const
{
    return static_cast<GenericEffectStatus*>(EffectsHandle.Get());
}
GenericStatsChange* ShellFishCore::Stats() const
{
    return static_cast<GenericStatsChange*>(StatsHandle.Get());
}

// The object handle is asked before the Transform handle, so a player object that is gone gives
// null whatever the second handle holds.
Transform* ShellFishCore::Player() const
{
    return PlayerObject.Get() ? PlayerHandle.Get() : nullptr;
}

// Death is health of exactly 0, so 0.5 still counts as alive. A missing health component also
// reads as not dead.
bool ShellFishCore::IsDead() const
{
    const GenericHealth* health = Health();
    return health && health->Health == 0.0f;
}

bool ShellFishCore::IsStunned() const
{
    const GenericEffectStatus* effects = Effects();
    return effects && effects->Has(StatusEffectKind::Stun);
}

void ShellFishCore::SetVelocity(const Vec3& v) const
{
    if (GenericStatsChange* stats = Stats())
        stats->SetVelocity(v);
}

// Gives the squared distance, which spares a root: offsets of 3, 0 and 4 give 25, to be compared
// with a squared range. On false, out keeps its old value.
bool ShellFishCore::DistanceSquared(bool refresh, float& out) const
{
    Transform* own = Own();
    Transform* player = Player();
    if (!own || !player)
        return false;
    // Both matrices are rebuilt before either position is read, so the difference does not mix a
    // new position with an old one.
    if (TransformSystem* transforms = refresh ? TransformSystem::Instance() : nullptr)
    {
        transforms->UpdateWorldMatrixNow(player);
        transforms->UpdateWorldMatrixNow(own);
    }
    const Vec3 d = player->GetWorldPosition() - own->GetWorldPosition();
    out = d.x * d.x + d.y * d.y + d.z * d.z;
    return true;
}

// The caller's forward speed goes in through velocity, and what the push-out leaves of it comes
// back the same way.
void ShellFishCore::PushOut(const Collision3D* other, bool refresh, float& velocity) const
{
    Transform* own = Own();
    if (!own || !other)
        return;
    if (TransformSystem* transforms = refresh ? TransformSystem::Instance() : nullptr)
    {
        transforms->UpdateWorldMatrixNow(own);
        if (const GameObject* object = other->GetOwner())
            transforms->UpdateWorldMatrixNow(object->GetTransform());
    }
    GenericStatsChange* stats = Stats();
    // Only z is replaced by the caller's speed. A stored velocity of (1, 0, 2) with velocity 8 is
    // passed on as (1, 0, 8), and z alone is read back.
    Vec3 desired = stats ? stats->StoredVelocity : Vec3();
    desired.z = velocity;
    EnemyPushOut(*own, other, WallSlowdown, desired, stats);
    velocity = desired.z;
}

void ShellFishCore::TurnClaws(float degrees) const
{
    if (Transform* claws = Claws.Get())
        claws->RotateDegrees(degrees, 0.0f, 0.0f);
}

// Runs once per shell-fish: later calls return at the flag, so explosion, drop and death report
// are not repeated.
void ShellFishCore::Die(GameObject& own, bool refresh, bool rollDrop)
{
    if (DeathReported)
        return;
    // Set before any of the death steps, so a call arriving from within them would return at once.
    DeathReported = true;
    Transform* self = Own();
    if (TransformSystem* transforms = refresh && self ? TransformSystem::Instance() : nullptr)
        transforms->UpdateWorldMatrixNow(self);
    // The position is read before FinishEnemyDeath gets the object, and explosion and drop share
    // it.
    const Vec3 p = self ? self->GetWorldPosition() : Vec3();
    SpawnDeathExplosion(p);
    // Choose may return null, in which case nothing drops even though a roll was asked for.
    if (rollDrop)
        if (const char* drop = EnemyDropRule::Choose())
            SpawnDrop(drop, p);
    FinishEnemyDeath(own, EnemyKind::ShellFish);
}
