/*
 * Cycles a turret through idle, charge, cue and fire, and handles its death. Update runs one timer
 * per state, and SetState does the work of entering a state: showing or hiding parts, freezing the
 * base's aim and sizing the beam. Firing lasts as long as the beam takes to fade, after which the
 * cycle returns to idle. Health is checked after the state step on each update, so the turret can
 * die in any state. Init gathers the handles first, because entering Idle already uses them.
 */
#include "game/enemies/hazards/LaserTurret.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/platform/system/Random.h"
#include "game/enemies/EnemyAnatomy.h"
#include "game/rules/EnemyDeath.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/EffectLifetime.h"
#include "game/presentation/LockOntoTarget.h"

#include <cmath>

REGISTER_COMPONENT(LaserTurret);

namespace
{
// Passes null through, so the lookups in Init can be chained without a test for each missing part.
GameObject* OwnerOf(const Transform* transform)
{
    return transform ? transform->GetOwner() : nullptr;
}

// The cast holds because Init puts nothing but a LockOntoTarget into the handles given to it.
LockOntoTarget* LockOf(const CompHandle<CustomComponent>& handle)
{
    return static_cast<LockOntoTarget*>(handle.Get());
}
} // namespace

void LaserTurret::Init()
{
    GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    Health = CompHandle<CustomComponent>(owner ? owner->Get<GenericHealth>() : nullptr);
    BaseLock = CompHandle<CustomComponent>(owner ? owner->Get<LockOntoTarget>() : nullptr);
    const Transform* head = EnemyAnatomy::FindBelow(own, "Turret_Head");
    const GameObject* headObject = OwnerOf(head);
    // The head has a lock of its own, separate from the base's, so one can be paused while the
    // other is left alone.
    HeadLock = CompHandle<CustomComponent>(headObject ? headObject->Get<LockOntoTarget>() : nullptr);
    const GameObject* pe = OwnerOf(EnemyAnatomy::FindBelow(head, "PE"));
    Charge = CompHandle<ParticleSystem>(pe ? pe->GetParticleSystem() : nullptr);
    const GameObject* cue = OwnerOf(EnemyAnatomy::FindBelow(own, "Cue_Laser"));
    Cue = CompHandle<Renderer>(cue ? cue->GetRenderer() : nullptr);
    Transform* laser = EnemyAnatomy::FindBelow(head, "Laser");
    Laser = GameObjectHandle(OwnerOf(laser));
    LaserTransform = CompHandle<Transform>(laser);
    // The resting depth is remembered because each shot overwrites Position.z; offsets are added
    // to this value and do not pile up from shot to shot.
    LaserRestZ = laser ? laser->Position.z : 0.0f;
    // Goes through SetState, not a plain assignment, so that the beam is hidden and the locks get
    // their target.
    SetState(LaserTurretState::Idle);
}

void LaserTurret::Update(float dt)
{
    switch (State)
    {
    case LaserTurretState::Idle:
        IdleTimer += dt;
        if (IdleTimer >= IdleTime)
        {
            // Set to 0 instead of keeping the remainder, so each wait starts afresh, and a long
            // frame moves the cycle on by one state at most.
            IdleTimer = 0.0f;
            SetState(LaserTurretState::Charge);
        }
        break;
    case LaserTurretState::Charge:
        ChargeTimer += dt;
        if (ChargeTimer >= ChargeTime)
        {
            ChargeTimer = 0.0f;
            SetState(LaserTurretState::Cue);
        }
        break;
    case LaserTurretState::Cue:
        CueTimer += dt;
        if (CueTimer >= CueTime)
        {
            CueTimer = 0.0f;
            SetState(LaserTurretState::Fire);
        }
        break;
    case LaserTurretState::Fire:
        // The fade decides how long the shot lasts: from 1, a FadeRate of 2 ends it after about
        // half a second.
        BeamAlpha -= FadeRate * dt;
        SetBeamAlpha(BeamAlpha);
        // Tested after the children, not among them, so a beam without children still ends.
        if (BeamAlpha < 0.0f)
        {
            // Alpha goes back to 1 for the next shot, which would otherwise start invisible; the
            // children are already off, so the restored beam does not show.
            BeamAlpha = 1.0f;
            if (GameObject* laser = Laser.Get())
                laser->SetChildrenActive(false);
            SetBeamAlpha(1.0f);
            SetState(LaserTurretState::Idle);
        }
        break;
    }
    // Without a GenericHealth on the object this test is skipped and the turret does not die here.
    const GenericHealth* health = static_cast<const GenericHealth*>(Health.Get());
    if (health && health->Health <= 0.0f)
        Die();
}

void LaserTurret::SetState(LaserTurretState state)
{
    switch (state)
    {
    case LaserTurretState::Idle:
    {
        // Hides the beam on first entry from Init as well as after each shot.
        if (GameObject* laser = Laser.Get())
        {
            laser->SetActive(false);
            laser->SetChildrenActive(false);
        }
        const GameObjectHandle tank = FindGameObjectHandle("TankPlayer");
        // A lock is given the tank only when its target is gone or no longer alive; a live target
        // set elsewhere is kept.
        for (LockOntoTarget* lock : {LockOf(BaseLock), LockOf(HeadLock)})
            if (const Transform* target = lock ? lock->Target.Get() : nullptr; lock && (!target || !target->Alive))
                lock->SetTarget(tank);
        // Undoes the freeze made in Cue, so the base follows its target again.
        if (LockOntoTarget* base = LockOf(BaseLock))
            base->Active = true;
        break;
    }
    case LaserTurretState::Charge:
        // The particles stay on through the cue as well and go off when the beam fires.
        if (ParticleSystem* pe = Charge.Get())
            pe->Active = true;
        break;
    case LaserTurretState::Cue:
        if (LockOntoTarget* base = LockOf(BaseLock))
        {
            // The base stops turning here, which fixes its direction before the shot.
            base->Active = false;
            // The target's handle is kept, not its position, so the beam's length is worked out
            // from where the target stands when the shot begins.
            AimTarget = base->Target;
        }
        if (Renderer* cue = Cue.Get())
            cue->Active = true;
        break;
    case LaserTurretState::Fire:
    {
        GameObject* laserObject = Laser.Get();
        if (laserObject)
        {
            laserObject->SetActive(true);
            laserObject->SetChildrenActive(true);
        }
        if (ParticleSystem* pe = Charge.Get())
            pe->Active = false;
        if (Renderer* cue = Cue.Get())
            cue->Active = false;
        const Transform* aim = AimTarget.Get();
        Transform* laser = LaserTransform.Get();
        // Without a live target the beam still fires, with the position and scale it had before.
        if (aim && aim->Alive && laser)
        {
            const Vec3 v = aim->GetWorldPosition() - laser->GetWorldPosition();
            const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // The beam is scaled about its middle, so it is moved forward by half its length: a d
            // of 10 gives the resting z plus 5 and a z scale of 10.
            laser->Position.z = LaserRestZ + d * 0.5f;
            laser->Scale = Vec3(1.0f, 1.0f, d);
            // Position and Scale were written directly, so the transform has to be marked for its
            // matrix to be rebuilt.
            laser->Dirty = 1;
        }
        break;
    }
    }
    // Entering the current state again is not filtered out; its entry work would simply run once
    // more.
    State = state;
}

void LaserTurret::SetBeamAlpha(float alpha) const
{
    const Transform* laser = LaserTransform.Get();
    if (!laser)
        return;
    // The loop ends at the first missing child and covers direct children alone. A child without a
    // renderer is passed over.
    for (int32_t i = 0; const Transform* child = laser->GetChild(i); ++i)
        if (Renderer* beam = child->GetOwner() ? child->GetOwner()->GetRenderer() : nullptr)
        {
            // The colour is read first so that only its alpha changes.
            Color colour = beam->GetColor();
            colour.a = alpha;
            beam->SetColor(colour);
        }
}

const char* LaserTurret::DropFor(int32_t roll)
{
    switch (roll)
    {
    case 0: return "Drop_Temp_Shield";
    case 1: return "Drop_Temp_Fire";
    case 2: return "Drop_Temp_Zelnnon";
    case 3: return "Drop_HS_MkIII";
    // Rolls 0 to 3 give one drop each and 4 to 11 share the coin magnet, eight rolls in all; 12 or
    // a negative roll gives null, meaning no drop.
    default: return roll >= 4 && roll <= 11 ? "Drop_CoinMagnet" : nullptr;
    }
}

void LaserTurret::Die()
{
    // Health stays at 0 for the rest of the frame; a second pass would explode and drop again.
    if (Died)
        return;
    Died = true;
    const Transform* own = Own.Get();
    // The place is read before anything is destroyed, since both the explosion and the drop need
    // it.
    const Vec3 p = own ? own->GetWorldPosition() : Vec3();
    SpawnDeathExplosion(p);
    // The remainder stays below DropRolls. The drop keeps the turret's x and z but takes the fixed
    // height DropY, while the explosion stays at the turret's own height.
    if (const char* drop = DropFor(platform::GameRand() % DropRolls))
        SpawnPrefabAt(drop, Vec3(p.x, DropY, p.z));
    // When the turret hangs below a parent, the parent's object is destroyed so that the whole
    // assembly goes; this climbs one level, not to the topmost object.
    const Transform* root = own ? own->GetParent() : nullptr;
    DestroyOnce(root ? root->GetOwner() : GetOwner());
}
