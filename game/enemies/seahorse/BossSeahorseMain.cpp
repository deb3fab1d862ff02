/*
 * Drives a boss that charges a laser and fires it at one target at a time. Each Update chooses the
 * target, aims the locks at it, charges while the head is locked on and the cooldown is over, and
 * fades the beam of the last shot. Objects from the area tracker come before the default target.
 * The timers order the cycle: a shot leaves the charge full and the locks off, and FadeBeam resets
 * both when the beam ends.
 */
#include "game/enemies/seahorse/BossSeahorseMain.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/platform/system/Random.h"
#include "game/enemies/EnemyAnatomy.h"
#include "game/rules/GenericHealth.h"
#include "game/presentation/LockOntoTarget.h"
#include "game/rules/AreaTrackerScenario.h"

#include <cmath>
#include <cstdint>
#include <limits>


REGISTER_COMPONENT(BossSeahorseMain);

namespace
{
CompHandle<CustomComponent> TrackerOn(const GameObject* object)
{
    return CompHandle<CustomComponent>(object ? object->Get<AreaTrackerScenario>() : nullptr);
}

// No tracker counts as nothing tracked, which makes DrawTrackedTarget give up before it divides by
// the count.
uint32_t TrackedCount(const CustomComponent* tracker)
{
    return tracker ? static_cast<const AreaTrackerScenario*>(tracker)->GetTrackedCount() : 0u;
}

GameObjectHandle TrackedAt(const CustomComponent* tracker, uint32_t index)
{
    return tracker ? static_cast<const AreaTrackerScenario*>(tracker)->GetTrackedObject(index) : GameObjectHandle();
}

GameObject* ObjectBelow(const Transform* start, const char* name)
{
    const Transform* found = EnemyAnatomy::FindBelow(start, name);
    return found ? found->GetOwner() : nullptr;
}
} // namespace

void BossSeahorseMain::Init()
{
    if (GameObject* target = FindGameObject(DefaultTargetName))
    {
        DefaultTarget = GameObjectHandle(target);
        FindHealthInTree(target, DefaultHealth);
    }
    Tracker = TrackerOn(FindGameObject(TrackerName));
    GameObject* owner = GetOwner();
    HeadLock = CompHandle<CustomComponent>(owner ? owner->Get<LockOntoTarget>() : nullptr);
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    ChargeParticles = GameObjectHandle(ObjectBelow(own, "SeahorsePE"));
    Laser = GameObjectHandle(ObjectBelow(own, "Laser"));
    // Emptied first, so a repeated Init does not keep an earlier child's lock.
    ChildLock = CompHandle<CustomComponent>();
    // Looks at direct children only, and the first one with a LockOntoTarget wins.
    if (own)
        for (int32_t i = 0; const Transform* child = own->GetChild(i); ++i)
            if (LockOntoTarget* lock = child->GetOwner() ? child->GetOwner()->Get<LockOntoTarget>() : nullptr)
            {
                ChildLock = CompHandle<CustomComponent>(lock);
                break;
            }
    // From here on SetDefaultTargetName looks its target up at once; before this it only stores
    // the name for Init to use.
    Started = true;
}

void BossSeahorseMain::Update(float dt)
{
    // ChooseTarget sets this on both of its paths, so it can be dereferenced for Shoot and belongs
    // to the same target.
    CompHandle<CustomComponent>* health = nullptr;
    GameObject* target = ChooseTarget(health);
    if (AttackCooldownTimer > 0.0f)
    {
        AttackCooldownTimer -= dt;
        // Charging tests for exactly 0, so the timer must not stay below it.
        if (AttackCooldownTimer < 0.0f)
            AttackCooldownTimer = 0.0f;
    }
    if (LockOntoTarget* head = Head())
    {
        const Transform* aimed = head->Target.Get();
        // If the head aims at anything but the chosen target, this frame only re-aims both locks;
        // charging waits for a later one.
        if (aimed && aimed->Alive && target && aimed->GetOwner() == target)
        {
            if (head->IsLockedOn && AttackCooldownTimer == 0.0f)
            {
                // A timer of exactly 0 marks the first frame of a charge, so the particles are
                // switched on once.
                if (LaserChargeTimer == 0.0f)
                    if (GameObject* particles = ChargeParticles.Get())
                        particles->SetActive(true);
                // Tested before dt is added: with a charge time of 1 and frames of 0.25, four
                // frames charge and the fifth fires. Losing the lock pauses the charge rather than
                // clearing it.
                if (LaserChargeTime <= LaserChargeTimer)
                    Shoot(*target, *health);
                else
                    LaserChargeTimer += dt;
            }
        }
        else if (target)
        {
            const GameObjectHandle handle(target);
            head->SetTarget(handle);
            if (LockOntoTarget* child = Child())
                child->SetTarget(handle);
        }
    }
    // Runs after Shoot, so the frame of the shot already takes its dt off the beam's time.
    FadeBeam(dt);
}

GameObject* BossSeahorseMain::ChooseTarget(CompHandle<CustomComponent>*& health)
{
    GameObject* tracked = TrackedTarget.Get();
    // A drawn target is kept for as long as its handle resolves; a new draw happens only once it
    // is gone.
    if (!tracked && DrawTrackedTarget())
        tracked = TrackedTarget.Get();
    if (tracked)
    {
        // Shoot reads this flag to decide whether the damage multiplier applies.
        DefaultTargetChosen = false;
        health = &TrackedHealth;
        return tracked;
    }
    DefaultTargetChosen = true;
    health = &DefaultHealth;
    return DefaultTarget.Get();
}

bool BossSeahorseMain::DrawTrackedTarget()
{
    const CustomComponent* tracker = Tracker.Get();
    const uint32_t n = TrackedCount(tracker);
    if (n == 0)
        return false;
    // The cast to unsigned comes before the remainder, so the index stays within 0 to n - 1: a
    // roll of 7 with 3 objects picks index 1.
    const uint32_t i = static_cast<uint32_t>(platform::GameRand()) % n;
    TrackedTarget = TrackedAt(tracker, i);
    const GameObject* drawn = TrackedTarget.Get();
    // A tracked handle may no longer resolve; the default target then serves for this frame and
    // the next Update draws again.
    if (!drawn)
        return false;
    FindHealthInTree(drawn, TrackedHealth);
    return true;
}

void BossSeahorseMain::Shoot(GameObject& target, const CompHandle<CustomComponent>& health)
{
    GameObject* laser = Laser.Get();
    Transform* beam = laser ? laser->GetTransform() : nullptr;
    Transform* aim = target.GetTransform();
    if (beam && aim)
    {
        // Both matrices are refreshed first, so the beam is measured between this frame's
        // positions.
        if (TransformSystem* transforms = TransformSystem::Instance())
        {
            transforms->UpdateWorldMatrixNow(beam);
            transforms->UpdateWorldMatrixNow(aim);
        }
        const Vec3 v = aim->GetWorldPosition() - beam->GetWorldPosition();
        const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // Climbs to the topmost ancestor, whose z scale stretches everything below it; a beam
        // without a parent is its own root.
        const Transform* root = beam;
        while (root->GetParent())
            root = root->GetParent();
        const float rootScale = root->Scale.z;
        // Turns the world distance into the beam's local length: 20 units under a root scale of 2
        // give 10. A scale of nearly 0 skips the division.
        const float length = std::fabs(rootScale) < std::numeric_limits<float>::epsilon() ? d : d / rootScale;
        // A length of 10 puts the centre at 5 + LaserOffset, so a unit-long beam centred on its
        // origin starts at LaserOffset and ends 10 further on.
        beam->Position.z = length * 0.5f + LaserOffset;
        beam->Scale = Vec3(1.0f, 1.0f, length);
        // Position and Scale were written directly, so the transform has to be marked as changed
        // by hand.
        beam->Dirty = 1;
        laser->SetChildrenActive(true);
        SetBeamAlpha(1.0f);
        LaserTimer = LaserTime;
    }
    if (GameObject* particles = ChargeParticles.Get())
        particles->SetActive(false);
    AttackCooldownTimer += AttackCooldown;
    // The damage lands at once and in full, whatever becomes of the beam. An AttackDamage of 10
    // with a multiplier of 0.5 takes 5 from the default target but 10 from a tracked one.
    if (GenericHealth* hit = static_cast<GenericHealth*>(health.Get()))
        hit->ApplyDamage(DefaultTargetChosen ? AttackDamage * DefaultDamageMultiplier : AttackDamage);
    SetLocksActive(false);
}

void BossSeahorseMain::FadeBeam(float dt)
{
    if (LaserTimer <= 0.0f)
        return;
    LaserTimer -= dt;
    if (LaserTimer <= 0.0f)
    {
        // The charge is cleared only when the beam ends; the return to 0 also lets the particles
        // come on for the next charge.
        LaserChargeTimer = 0.0f;
        LaserTimer = 0.0f;
        // Done before the laser is looked up, so the locks come back even if that object has gone.
        SetLocksActive(true);
    }
    GameObject* laser = Laser.Get();
    if (!laser)
        return;
    // The block above sets exactly 0 at the end of the beam. Until then the alpha is the share of
    // time left: 0.5 of a LaserTime of 2 gives 0.25.
    if (LaserTimer == 0.0f)
    {
        laser->SetChildrenActive(false);
        if (Transform* beam = laser->GetTransform())
        {
            beam->Position.z = LaserOffset;
            beam->Dirty = 1;
        }
    }
    else
        SetBeamAlpha(LaserTimer / LaserTime);
}

void BossSeahorseMain::SetBeamAlpha(float alpha) const
{
    const GameObject* laser = Laser.Get();
    const Transform* beam = laser ? laser->GetTransform() : nullptr;
    if (!beam)
        return;
    for (int32_t i = 0; const Transform* child = beam->GetChild(i); ++i)
        if (Renderer* renderer = child->GetOwner() ? child->GetOwner()->GetRenderer() : nullptr)
        {
            // The colour is read and written back so that only its alpha changes.
            Color colour = renderer->GetColor();
            colour.a = alpha;
            renderer->SetColor(colour);
        }
}

void BossSeahorseMain::SetLocksActive(bool on) const
{
    if (LockOntoTarget* child = Child())
        child->Active = on;
    if (LockOntoTarget* head = Head())
        head->Active = on;
}

LockOntoTarget* BossSeahorseMain::Head() const
{
    // The cast relies on Init filling the handle from a LockOntoTarget; an empty handle gives
    // null, which callers check.
    return static_cast<LockOntoTarget*>(HeadLock.Get());
}

LockOntoTarget* BossSeahorseMain::Child() const
{
    return static_cast<LockOntoTarget*>(ChildLock.Get());
}

// Searches depth first, the object itself before its children, and stops at the first
// GenericHealth. When there is none, out keeps its former value.
bool BossSeahorseMain::FindHealthInTree(const GameObject* object, CompHandle<CustomComponent>& out)
{
    if (!object)
        return false;
    if (GenericHealth* health = object->Get<GenericHealth>())
    {
        out = CompHandle<CustomComponent>(health);
        return true;
    }
    const Transform* transform = object->GetTransform();
    if (!transform)
        return false;
    for (int32_t i = 0; const Transform* child = transform->GetChild(i); ++i)
        if (FindHealthInTree(child->GetOwner(), out))
            return true;
    return false;
}

void BossSeahorseMain::SetDefaultTargetName(const std::string& name)
{
    DefaultTargetName = name;
    if (!Started)
        return;
    // A name that matches no object leaves the former target and its health in place.
    if (GameObject* target = FindGameObject(name))
    {
        DefaultTarget = GameObjectHandle(target);
        FindHealthInTree(target, DefaultHealth);
    }
}

void BossSeahorseMain::BuildFields()
{
    using T = BossSeahorseMain;
    using namespace FieldText;
    auto add = [](const char* name, float (T::*get)() const, void (T::*set)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
    auto text = [](const char* name, const std::string& (T::*get)() const, void (T::*set)(const std::string&))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &StringToText<T>, &StringFromText<T>, get, set)); };
    add("AttackCooldown", &T::GetAttackCooldown, &T::SetAttackCooldown);
    // The running timers are fields too, so the data can start the boss partway through a
    // cooldown, a charge or a beam.
    add("AttackCooldownTimer", &T::GetAttackCooldownTimer, &T::SetAttackCooldownTimer);
    add("AttackDamage", &T::GetAttackDamage, &T::SetAttackDamage);
    add("DefaultDamageMultiplier", &T::GetDefaultDamageMultiplier, &T::SetDefaultDamageMultiplier);
    text("DefaultTargetName", &T::GetDefaultTargetName, &T::SetDefaultTargetName);
    text("TrackerName", &T::GetTrackerName, &T::SetTrackerName);
    add("LaserChargeTime", &T::GetLaserChargeTime, &T::SetLaserChargeTime);
    add("LaserChargeTimer", &T::GetLaserChargeTimer, &T::SetLaserChargeTimer);
    add("LaserTime", &T::GetLaserTime, &T::SetLaserTime);
    add("LaserTimer", &T::GetLaserTimer, &T::SetLaserTimer);
    add("LaserOffset", &T::GetLaserOffset, &T::SetLaserOffset);
}
