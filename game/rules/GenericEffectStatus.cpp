/*
 * Keeps the burn, slows and stun of an actor and drives its GenericStatsChange to match.
 * ApplyEffect hands a record to the method for its kind, which sets a bit and stores the time;
 * Update counts the times down and undoes what has run out. Init must run first, since it looks up
 * the stats that the other methods reach through Stats. A new burn or stun replaces the time left,
 * while slows add up. Without stats the effects are still timed.
 */
#include "game/rules/GenericEffectStatus.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/EffectLifetime.h"
#include "game/rules/GenericStatsChange.h"

REGISTER_COMPONENT(GenericEffectStatus);

namespace
{
// Written so that a duration that is not a number counts as no time too.
bool HasTime(float duration)
{
    return duration > 0.0f;
}
} // namespace

void GenericEffectStatus::Init()
{
    ActiveEffects = 0;
    const GameObject* own = GetOwner();
    StatsHandle = CompHandle<CustomComponent>(own ? own->Get<GenericStatsChange>() : nullptr);
}

void GenericEffectStatus::Update(float dt)
{
    // A Duration of exactly 0 marks an effect that is not running, which is why CountDown stores 0
    // at the end.
    if (Burn.Duration != 0.0f)
        UpdateBurn(dt);
    if (!Slows.empty())
    {
        // A stun does not count down while slows run.
        UpdateSlows(dt);
        return;
    }
    if (Stun.Duration != 0.0f)
        UpdateStun(dt);
}

void GenericEffectStatus::ApplyEffect(StatusEffectKind kind, const GenericEffectDataBase& record)
{
    if (!Active)
        return;
    switch (kind)
    {
    // A record whose type does not fit the kind gives null from the cast and is ignored.
    case StatusEffectKind::Burn:
        if (const auto* burn = dynamic_cast<const DamageOverTimeEffect*>(&record))
            ApplyBurn(*burn);
        break;
    case StatusEffectKind::Slow:
        if (const auto* slow = dynamic_cast<const SlowEffect*>(&record))
            ApplySlow(*slow);
        break;
    case StatusEffectKind::Stun:
        if (const auto* stun = dynamic_cast<const StunEffect*>(&record))
            ApplyStun(*stun);
        break;
    }
}

void GenericEffectStatus::ApplyBurn(const DamageOverTimeEffect& burn)
{
    if (!HasTime(burn.Duration))
        return;
    // Tested before the bit is set: a second burn renews the time and damage but keeps the flames
    // already spawned.
    if (!Has(StatusEffectKind::Burn))
        BurningObject = GameObjectHandle(SpawnAttached(BurningPrefab));
    SetBit(StatusEffectKind::Burn);
    Burn.Duration = burn.Duration;
    Burn.DamagePerSecond = burn.DamagePerSecond;
    if (GenericStatsChange* stats = Stats())
        stats->Burning = true;
}

void GenericEffectStatus::ApplySlow(const SlowEffect& slow)
{
    SetBit(StatusEffectKind::Slow);
    Slows.push_back(slow);
    const float sum = SumSlows();
    // Slows of 40 and 35 give 75 and are applied as a slow; one more of 30 makes 105 and turns
    // them all into a stun.
    if (sum >= 100.0f)
    {
        ClearBit(StatusEffectKind::Slow);
        // The list must be emptied, because Update returns before the stun's countdown while it
        // holds anything.
        Slows.clear();
        ApplyStun(StunEffect(StunDurationFromSlow));
        // A stun of no time from the file is not applied: the actor goes on unslowed.
        if (!Has(StatusEffectKind::Stun))
            if (GenericStatsChange* stats = Stats())
                stats->RestoreVelocity();
        return;
    }
    if (GenericStatsChange* stats = Stats())
        stats->ApplySlow(sum);
}

void GenericEffectStatus::ApplyStun(const StunEffect& stun)
{
    // A stun of no time leaves one that is already running untouched.
    if (!HasTime(stun.Duration))
        return;
    SetBit(StatusEffectKind::Stun);
    Stun.Duration = stun.Duration;
    if (GenericStatsChange* stats = Stats())
        stats->Halt();
}

float GenericEffectStatus::SumSlows() const
{
    float sum = 0.0f;
    for (const SlowEffect& slow : Slows)
        sum += slow.SlowPercent;
    return sum;
}

bool GenericEffectStatus::CountDown(float& duration, StatusEffectKind kind, float dt)
{
    duration -= dt;
    if (duration > 0.0f)
        return false;
    // Time beyond the end is discarded: with 0.01 left and a dt of 0.02 the duration becomes 0,
    // not -0.01.
    ClearBit(kind);
    duration = 0.0f;
    return true;
}

void GenericEffectStatus::UpdateBurn(float dt)
{
    if (!CountDown(Burn.Duration, StatusEffectKind::Burn, dt))
        return;
    // The flames may be gone already; DestroyOnce accepts null.
    DestroyOnce(BurningObject.Get());
    BurningObject = GameObjectHandle();
    if (GenericStatsChange* stats = Stats())
        stats->Burning = false;
}

void GenericEffectStatus::UpdateSlows(float dt)
{
    GenericStatsChange* stats = Stats();
    for (auto it = Slows.begin(); it != Slows.end();)
    {
        it->Duration -= dt;
        if (it->Duration > 0.0f)
        {
            ++it;
            continue;
        }
        // erase returns the element after the removed one, so the iterator is not advanced again.
        it = Slows.erase(it);
        if (stats)
            stats->ApplySlow(SumSlows());
    }
    if (!Slows.empty())
        return;
    ClearBit(StatusEffectKind::Slow);
    if (stats)
        stats->RestoreVelocity();
}

void GenericEffectStatus::UpdateStun(float dt)
{
    if (!CountDown(Stun.Duration, StatusEffectKind::Stun, dt))
        return;
    // Update gets here just when no slows are left, so none has to be applied again after the
    // velocity is restored.
    if (GenericStatsChange* stats = Stats())
        stats->RestoreVelocity();
}

GameObject* GenericEffectStatus::SpawnAttached(uint32_t prefab)
{
    GameObject* spawned = PrefabCache::InstantiateByHash(prefab);
    const GenericStatsChange* stats = Stats();
    GameObject* main = stats ? stats->MainObject() : nullptr;
    // Without a main object the prefab stays where it was instantiated, but it is still returned
    // so that the caller can destroy it later.
    if (spawned && main)
        if (Transform* transform = spawned->GetTransform())
            transform->SetParentObject(main);
    return spawned;
}

GenericStatsChange* GenericEffectStatus::Stats() const
{
    // The cast relies on Init, which fills the handle from a lookup of this very type.
    return static_cast<GenericStatsChange*>(StatsHandle.Get());
}

void GenericEffectStatus::BuildFields()
{
    using T = GenericEffectStatus;
    using namespace FieldText;
    // The two settings are exposed as fields; the running effects are not.
    AddField(MakeFieldDescriptor<T>("Stun Duration from Slow", FieldKind::Plain, &FloatToText<T>,
                                    &FloatByValueFromText<T>, &T::GetStunDurationFromSlow,
                                    &T::SetStunDurationFromSlow));
    AddField(MakeFieldDescriptor<T>("Burning prefab", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetBurningPrefab, &T::SetBurningPrefab));
}
