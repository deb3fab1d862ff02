/*
 * Finds and holds the parts a heli-shark works with, and gives its variants shared steps for stun,
 * speed, tilt and range. The parts are kept as handles and fetched again on each use, so the steps
 * check for null and skip what is not there. Speed changes made by RampSpeed feed PitchRate, which
 * StepPitch turns into the pivot's pitch, so the ramp belongs before the tilt in a frame.
 */
#include "game/enemies/helishark/HeliSharkBase.h"

#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/EnemyAnatomy.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/rules/GenericStatsChange.h"
#include "game/presentation/LockOntoTarget.h"

#include <cstdio>

namespace
{
const Renderer* RendererBelow(const Transform* start, const char* name)
{
    const Transform* found = EnemyAnatomy::FindBelow(start, name);
    const GameObject* object = found ? found->GetOwner() : nullptr;
    return object ? object->GetRenderer() : nullptr;
}

float TowardZero(float v, float c)
{
    if (v > c)
        return v - c;
    if (v < -c)
        return v + c;
    return 0.0f;
}
} // namespace

// The checks stop at the first missing part, and what was set before it stays set, such as the
// lock's target. The event and the optional lookups wait until all required parts are there.
bool HeliSharkParts::Find(GameObject& own, const char* className, uint32_t weaponTypeId)
{
    const char* missing = nullptr;
    auto fail = [&](const char* what)
    {
        missing = what;
        return false;
    };
    auto required = [&]() -> bool
    {
        PlayerObject = FindGameObjectHandle("TankPlayer");
        const GameObject* player = PlayerObject.Get();
        if (!player)
            return fail("TankPlayer");
        CueHandle = CompHandle<CustomComponent>(own.Get<Enemy_AtkCue>());
        if (CueHandle.IsEmpty())
            return fail("Enemy_AtkCue");
        PlayerHandle = CompHandle<Transform>(player->GetTransform());
        if (PlayerHandle.IsEmpty())
            return fail("TankPlayer's Transform");
        LockOntoTarget* lock = own.Get<LockOntoTarget>();
        if (!lock)
            return fail("LockOntoTarget");
        lock->SetTarget(PlayerObject);
        const Transform* self = own.GetTransform();
        OwnHandle = CompHandle<Transform>(self);
        if (!self)
            return fail("Transform");
        const Transform* pivot = EnemyAnatomy::FindBelow(self, "MeshPivot");
        if (!pivot)
            return fail("MeshPivot");
        MeshPivot = CompHandle<Transform>(pivot);
        for (int side = 0; side < 2; ++side)
        {
            // Looking up by weaponTypeId is what lets the variant cast this handle to its own
            // weapon class.
            Pods[side] = EnemyAnatomy::FindComponentBelow(pivot, PodNames[side], weaponTypeId);
            CustomComponent* weapon = Pods[side].Get();
            if (!weapon)
                return fail(PodNames[side]);
            weapon->Active = true;
        }
        for (const char* mesh : MeshNames)
            Flash.AddMesh(RendererBelow(pivot, mesh), false);
        Flash.AddMesh(RendererBelow(EnemyAnatomy::FindBelow(pivot, "Heli_Shark_Basic_Blade_Mesh"), "Shark_Rotor_Blades001"),
                      false);
        // A flash ends on white, whatever tint the meshes started with.
        for (EnemyDamageFlash::Mesh& mesh : Flash.Meshes)
            mesh.Saved = Color::White();
        return true;
    };
    if (!required())
    {
        std::printf("%s: no \"%s\" for \"%s\"; it stays inert\n", className, missing, own.Name.c_str());
        return false;
    }

    RaiseEnemyEvent(EnemyEventCode::Created, EnemyKind::HeliShark);
    if (const GameObject* sound = [&]
        {
            const Transform* found = EnemyAnatomy::FindBelow(own.GetTransform(), "SNDDamage");
            return found ? found->GetOwner() : nullptr;
        }())
        DamageSound = CompHandle<Audio>(sound->GetAudio());
    HealthHandle = CompHandle<CustomComponent>(own.Get<GenericHealth>());
    EffectsHandle = CompHandle<CustomComponent>(own.Get<GenericEffectStatus>());
    StatsHandle = CompHandle<CustomComponent>(own.Get<GenericStatsChange>());
    LockHandle = CompHandle<CustomComponent>(own.Get<LockOntoTarget>());
    return true;
}

LockOntoTarget* HeliSharkParts::Lock() const
{
    return static_cast<LockOntoTarget*>(LockHandle.Get());
}
GenericHealth* HeliSharkParts::Health() const
{
    return static_cast<GenericHealth*>(HealthHandle.Get());
}
GenericEffectStatus* HeliSharkParts::Effects() const
{
    return static_cast<GenericEffectStatus*>(EffectsHandle.Get());
}
GenericStatsChange* HeliSharkParts::Stats() const
{
    return static_cast<GenericStatsChange*>(StatsHandle.Get());
}

Transform* HeliSharkParts::Player() const
{
    return PlayerObject.Get() ? PlayerHandle.Get() : nullptr;
}

bool HeliSharkParts::IsDead() const
{
    const GenericHealth* health = Health();
    return health && health->Health <= 0.0f;
}

bool HeliSharkParts::IsStunned() const
{
    const GenericEffectStatus* effects = Effects();
    return effects && effects->Has(StatusEffectKind::Stun);
}

// Runs on every stunned frame. Speed is zeroed along with the body so that the ramp starts again
// from 0 afterwards, and setting it here directly adds no tilt from the sudden stop.
void HeliSharkParts::Stun()
{
    Speed = 0.0f;
    SetVelocity(Vec3());
    if (LockOntoTarget* lock = Lock())
    {
        lock->Target = CompHandle<Transform>();
        lock->IsLockedOn = false;
    }
}

void HeliSharkParts::RestoreTarget() const
{
    if (LockOntoTarget* lock = Lock())
        lock->Target = PlayerHandle;
}

void HeliSharkParts::SetVelocity(const Vec3& v) const
{
    if (GenericStatsChange* stats = Stats())
        stats->SetVelocity(v);
}

void HeliSharkParts::RampSpeed(float speedMax, float dt)
{
    const float old = Speed;
    // An overshoot is corrected on the next call: from 19.9 with a 0.02 s step the speed reaches
    // 20.3, then drops to 20. At exactly speedMax no new velocity is sent to the body.
    if (Speed > speedMax)
        Speed = speedMax;
    else if (Speed < speedMax)
        Speed += Acceleration * dt;
    else
        return;
    SetVelocity(Vec3(0.0f, 0.0f, Speed));
    const float t = (Speed - old) * TiltFactor;
    // A new rate replaces the old one only if it is at least as large in size: a 0.4 gain gives
    // 2.8, and the -2.1 from a 0.3 drop does not displace the 2.79 left after one decay step.
    if (!(PitchRate * PitchRate > t * t))
        PitchRate = t;
}

void HeliSharkParts::StepPitch(float dt)
{
    // Rate and pitch each decay by 0.5 per second. The clamp leaves PitchRate alone, so the pivot
    // stays at its limit until the rate falls below 0.5, when the decay outweighs it.
    const float c = dt * 0.5f;
    PitchRate = TowardZero(PitchRate, c);
    Pitch = TowardZero(Pitch, c);
    Pitch += PitchRate * dt;
    Pitch = Pitch > MaxPitch ? MaxPitch : Pitch < -MaxPitch ? -MaxPitch : Pitch;
    if (Transform* pivot = MeshPivot.Get())
        pivot->SetEulerRadians(Pitch, 0.0f, 0.0f);
}

bool HeliSharkParts::DistanceSquared(bool horizontal, float& out) const
{
    const Transform* own = Own();
    const Transform* player = Player();
    if (!own || !player)
        return false;
    const Vec3 d = player->GetWorldPosition() - own->GetWorldPosition();
    // An offset of (18, 5, 24) gives 900 horizontally and 925 with height.
    out = d.x * d.x + d.z * d.z + (horizontal ? 0.0f : d.y * d.y);
    return true;
}
