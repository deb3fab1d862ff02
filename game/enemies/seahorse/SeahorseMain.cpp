/*
 * Runs a turret through four states, one step per frame: Idle waits for cooldown and range, Aim
 * for the head lock, Charge for the warning time, and Fire fades the beam. Init looks the parts up
 * once and keeps handles, which the steps resolve and null-check at each use. The cue line carries
 * the length between states: Aim writes it to the line's z scale and Charge copies it to the beam,
 * so the shot keeps the length measured when charging began. The locks stay off from the end of
 * Aim to the end of Fire.
 */
#include "game/enemies/seahorse/SeahorseMain.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "game/enemies/EnemyAnatomy.h"
#include "game/rules/EnemyDeath.h"
#include "game/enemies/EnemyDropRule.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/EffectLifetime.h"
#include "game/presentation/LockOntoTarget.h"

#include <cmath>
#include <limits>

REGISTER_COMPONENT(SeahorseMain);

namespace
{
GameObject* ObjectBelow(const Transform* start, const char* name)
{
    const Transform* found = EnemyAnatomy::FindBelow(start, name);
    return found ? found->GetOwner() : nullptr;
}

const Renderer* RendererBelow(const Transform* start, const char* name)
{
    const GameObject* object = ObjectBelow(start, name);
    return object ? object->GetRenderer() : nullptr;
}

Transform* TransformOf(const GameObjectHandle& handle)
{
    GameObject* object = handle.Get();
    return object ? object->GetTransform() : nullptr;
}
} // namespace

void SeahorseMain::Init()
{
    GameObject* owner = GetOwner();
    const Transform* own = owner->GetTransform();
    LockOntoTarget* head = owner->Get<LockOntoTarget>();
    if (head)
        head->Active = true;
    HeadLock = CompHandle<CustomComponent>(head);
    // Starting from a fresh flash keeps a repeated Init from adding the same meshes twice.
    Flash = EnemyDamageFlash();
    Flash.AddMesh(owner->GetRenderer(), false);

    const GameObject* particles = ObjectBelow(own, "SeahorsePE");
    ChargeParticles = GameObjectHandle(particles);
    const GameObject* laser = ObjectBelow(own, "Laser");
    Laser = GameObjectHandle(laser);
    const GameObject* cue = ObjectBelow(own, "Cue_Laser");
    Cue = CompHandle<Renderer>(cue ? cue->GetRenderer() : nullptr);
    // The tube is searched from the parent, so it may be a sibling of this object; the head is
    // searched from this object.
    if (const Transform* parent = own ? own->GetParent() : nullptr)
        Flash.AddMesh(RendererBelow(parent, "Turret_Tube"), false);
    Flash.AddMesh(RendererBelow(own, "Turret_Head"), false);

    TubeLock = CompHandle<CustomComponent>();
    // A null child ends the loop. The first direct child with a lock is taken; deeper descendants
    // are not examined.
    if (own)
        for (int32_t i = 0; const Transform* child = own->GetChild(i); ++i)
            if (LockOntoTarget* tube = child->GetOwner() ? child->GetOwner()->Get<LockOntoTarget>() : nullptr)
            {
                tube->Active = true;
                TubeLock = CompHandle<CustomComponent>(tube);
                break;
            }

    Health = CompHandle<CustomComponent>(owner->Get<GenericHealth>());
    ShotSound = CompHandle<Audio>(owner->GetAudio());
    // The name is read only here, so changing PlayerTankName later has no effect until Init runs
    // again.
    const GameObject* tank = FindGameObject(PlayerTankName.c_str());
    const GameObject* player = tank ? ObjectBelow(tank->GetTransform(), "TankPlayer") : nullptr;
    Player = GameObjectHandle(player);
}

void SeahorseMain::Update(float dt)
{
    Flash.Update(dt);
    const GenericHealth* health = static_cast<const GenericHealth*>(Health.Get());
    // Without a GenericHealth this test is skipped and the sea-horse goes on attacking.
    if (health && health->Health <= 0.0f)
    {
        Die();
        return;
    }
    if (AttackCooldownTimer > 0.0f)
    {
        AttackCooldownTimer -= dt;
        // StepIdle compares the timer with exactly 0, so an overshoot must be clamped: 0.01 left
        // with a dt of 0.016 would otherwise stay at -0.006 and block every later attack.
        if (AttackCooldownTimer < 0.0f)
            AttackCooldownTimer = 0.0f;
    }
    // A state set by a step first runs on the next update, so a full cycle takes at least four
    // updates.
    switch (static_cast<SeahorseState>(State))
    {
    case SeahorseState::Idle: StepIdle(); break;
    case SeahorseState::Aim: StepAim(); break;
    case SeahorseState::Charge: StepCharge(dt); break;
    case SeahorseState::Fire: StepFire(dt); break;
    }
}

void SeahorseMain::OnCollisionEnter(Collision3D* other)
{
    // Only the flash starts here; death is decided in Update from GenericHealth.
    if (other && other->MaskLayer == PlayerProjectileLayer)
        Flash.Start(nullptr);
}

LockOntoTarget* SeahorseMain::Head() const
{
    return static_cast<LockOntoTarget*>(HeadLock.Get());
}
LockOntoTarget* SeahorseMain::Tube() const
{
    return static_cast<LockOntoTarget*>(TubeLock.Get());
}

Transform* SeahorseMain::Root() const
{
    const GameObject* owner = GetOwner();
    Transform* root = owner ? owner->GetTransform() : nullptr;
    while (root && root->GetParent())
        root = root->GetParent();
    return root;
}

// With a root z scale of 2, a tank 10 units away gives a length of 5.
float SeahorseMain::LocalLength(float d) const
{
    const Transform* root = Root();
    const float scale = root ? root->Scale.z : 1.0f;
    return std::fabs(scale) < std::numeric_limits<float>::epsilon() ? d : d / scale;
}

bool SeahorseMain::Distance(float& out) const
{
    Transform* player = TransformOf(Player);
    const GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    TransformSystem* transforms = TransformSystem::Instance();
    if (!player || !own || !transforms)
        return false;
    // Both matrices are rebuilt first so that the distance does not come from positions of an
    // earlier frame.
    transforms->UpdateWorldMatrixNow(player);
    transforms->UpdateWorldMatrixNow(own);
    const Vec3 d = player->GetWorldPosition() - own->GetWorldPosition();
    out = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return true;
}

void SeahorseMain::SetLocksActive(bool on) const
{
    if (LockOntoTarget* tube = Tube())
        tube->Active = on;
    if (LockOntoTarget* head = Head())
        head->Active = on;
}

void SeahorseMain::SetBeamAlpha(float alpha) const
{
    const Transform* laser = TransformOf(Laser);
    if (!laser)
        return;
    // Only renderers on direct children fade, and each keeps its own red, green and blue.
    for (int32_t i = 0; const Transform* child = laser->GetChild(i); ++i)
        if (Renderer* beam = child->GetOwner() ? child->GetOwner()->GetRenderer() : nullptr)
        {
            Color colour = beam->GetColor();
            colour.a = alpha;
            beam->SetColor(colour);
        }
}

void SeahorseMain::Die()
{
    // Update calls this on each frame with health at or below 0, so the flag keeps the explosion
    // and the drop to one each.
    if (Dead)
        return;
    Dead = true;
    const Transform* root = Root();
    // The root has no parent, so its local position is also its world position.
    const Vec3 p = root ? root->Position : Vec3();
    SpawnDeathExplosion(p);
    if (const char* drop = EnemyDropRule::Choose())
        SpawnPrefabAt(drop, Vec3(p.x, DropY, p.z));
    DestroyOnce(GetOwner());
}

void SeahorseMain::StepIdle()
{
    float d = 0.0f;
    // The order matters: d is compared only after Distance has filled it, and a running cooldown
    // skips the matrix work. A tank exactly at AttackRange still counts as in range.
    if (AttackCooldownTimer != 0.0f || !Distance(d) || d > AttackRange)
        return;
    if (LockOntoTarget* head = Head())
        head->SetTarget(Player);
    if (LockOntoTarget* tube = Tube())
        tube->SetTarget(Player);
    State = static_cast<int32_t>(SeahorseState::Aim);
}

void SeahorseMain::StepAim()
{
    float d = 0.0f;
    // Giving up here costs no cooldown, because only StepCharge adds it.
    if (!Distance(d) || d > AttackRange)
    {
        State = static_cast<int32_t>(SeahorseState::Idle);
        return;
    }
    const LockOntoTarget* head = Head();
    // The tube lock only has to exist; its own IsLockedOn is not waited for.
    if (!head || !Tube() || !head->IsLockedOn)
        return;
    // With the locks off, the turret stops following the tank, so the line and the beam keep their
    // direction while the tank can move away.
    SetLocksActive(false);
    if (Renderer* cue = Cue.Get())
        if (Transform* line = cue->GetOwner() ? cue->GetOwner()->GetTransform() : nullptr)
        {
            const float length = LocalLength(d);
            line->Scale.z = length;
            // With d 20, a root scale of 1 and LaserOffset -2.5, the centre lies at 7.5; a mesh
            // one unit long about its centre then spans -2.5 to 17.5.
            line->Position.z = length * 0.5f + LaserOffset;
            // Scale and position are written directly, so the transform must be marked for its
            // matrix to be rebuilt.
            line->Dirty = 1;
            cue->Active = true;
        }
    if (GameObject* particles = ChargeParticles.Get())
        particles->SetActive(true);
    State = static_cast<int32_t>(SeahorseState::Charge);
}

void SeahorseMain::StepCharge(float dt)
{
    LaserChargeTimer += dt;
    // Range is not checked again, so a charge once begun always leads to Fire. With a time of 0.25
    // and a dt of 0.1 it ends on the third update.
    if (LaserChargeTimer < LaserChargeTime)
        return;
    LaserChargeTimer = 0.0f;
    if (Renderer* cue = Cue.Get())
    {
        const Transform* line = cue->GetOwner() ? cue->GetOwner()->GetTransform() : nullptr;
        GameObject* laser = Laser.Get();
        if (Transform* beam = laser ? laser->GetTransform() : nullptr; beam && line)
        {
            beam->Scale.z = line->Scale.z;
            beam->Position.z = line->Scale.z * 0.5f + LaserOffset;
            beam->Dirty = 1;
            // The object may be off from the last fade or from SeahorseLaser's contact, and its
            // children were switched off separately, so both are turned on.
            laser->SetActive(true);
            laser->SetChildrenActive(true);
            // The previous fade left the children at a low alpha.
            SetBeamAlpha(1.0f);
            // Set only when a beam goes out; otherwise the timer stays at 0 and StepFire ends the
            // shot on its first update.
            LaserTimer = LaserTime;
            if (Audio* sound = ShotSound.Get())
                sound->Play();
        }
        cue->Active = false;
    }
    if (GameObject* particles = ChargeParticles.Get())
        particles->SetActive(false);
    State = static_cast<int32_t>(SeahorseState::Fire);
    // The cooldown runs during the fade too: with 1.0 and a LaserTime of 0.125, about 0.875
    // remains when the beam is gone.
    AttackCooldownTimer += AttackCooldown;
}

void SeahorseMain::StepFire(float dt)
{
    GameObject* laser = Laser.Get();
    if (LaserTimer <= 0.0f)
    {
        // No beam went out (no aiming line or beam object, or "LaserTime" 0): the shot is over,
        // and the sea-horse aims again once its cooldown allows.
        LaserTimer = 0.0f;
        if (laser)
        {
            laser->SetActive(false);
            laser->SetChildrenActive(false);
        }
        SetLocksActive(true);
        State = static_cast<int32_t>(SeahorseState::Idle);
        return;
    }
    // From 0.125 with a dt of 0.05 the timer goes 0.075, 0.025, 0, giving alphas of 0.6 and 0.2
    // before the beam is switched off.
    LaserTimer -= dt;
    if (LaserTimer <= 0.0f)
    {
        // The exact 0 is what the test below uses to recognise the last frame of the beam.
        LaserTimer = 0.0f;
        SetLocksActive(true);
        State = static_cast<int32_t>(SeahorseState::Idle);
    }
    // The timer and state are handled before this check, so a lost beam object cannot hold the
    // sea-horse in Fire.
    if (!laser)
        return;
    if (LaserTimer == 0.0f)
    {
        laser->SetActive(false);
        laser->SetChildrenActive(false);
        if (Transform* beam = laser->GetTransform())
        {
            // Only the position is reset; the z scale keeps the old length until StepCharge
            // overwrites it.
            beam->Position.z = LaserOffset;
            beam->Dirty = 1;
        }
    }
    else
        SetBeamAlpha(LaserTimer / LaserTime);
}

void SeahorseMain::BuildFields()
{
    using T = SeahorseMain;
    using namespace FieldText;
    auto add = [](const char* name, float (T::*get)() const, void (T::*set)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
    add("AttackCooldown", &T::GetAttackCooldown, &T::SetAttackCooldown);
    add("AttackCooldownTimer", &T::GetAttackCooldownTimer, &T::SetAttackCooldownTimer);
    add("AttackRange", &T::GetAttackRange, &T::SetAttackRange);
    add("LaserChargeTime", &T::GetLaserChargeTime, &T::SetLaserChargeTime);
    add("LaserChargeTimer", &T::GetLaserChargeTimer, &T::SetLaserChargeTimer);
    add("LaserTime", &T::GetLaserTime, &T::SetLaserTime);
    add("LaserTimer", &T::GetLaserTimer, &T::SetLaserTimer);
    add("LaserOffset", &T::GetLaserOffset, &T::SetLaserOffset);
    AddField(MakeFieldDescriptor<T>("PlayerTankName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetPlayerTankName, &T::SetPlayerTankName));
}
