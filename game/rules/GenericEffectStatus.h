#pragma once
// The status effects of one actor: which are active (ActiveEffects, a set of StatusEffectKind
// bits), their countdowns, and their action on the actor through the GenericStatsChange of the
// same object. A burn drains health (the drain itself is GenericStatsChange::Update's) and may
// hang a "Burning prefab" on the actor; slows scale the actor's velocity, and slows that add up
// to 100 percent or more become a stun of "Stun Duration from Slow" seconds; a stun stops the
// actor. Enemy behaviours read the Stun bit every frame and freeze while it is set.
//
// A burn or stun given no time (a duration of 0 or less, or not a number) is not applied: it
// would never count down, and the actor would burn or stand frozen for the rest of the scene.
//
// Without a GenericStatsChange the bookkeeping runs all the same, but nothing is scaled, halted,
// restored or drained, and a burning object is spawned without a parent.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "game/rules/StatusEffects.h"

#include <cstdint>
#include <list>

namespace ComponentNames
{
inline constexpr char GenericEffectStatus[] = "GenericEffectStatus";
}

class GenericStatsChange;

class GenericEffectStatus : public GameComponent<GenericEffectStatus, ComponentNames::GenericEffectStatus>
{
public:
    // Clears ActiveEffects and binds the GenericStatsChange of the own object.
    void Init() override;
    // The burn's countdown; then the slows' when there are any (and nothing else that frame),
    // otherwise the stun's.
    void Update(float dt) override;

    // Applies one effect of the kind with its record (a DamageOverTimeEffect for Burn, a
    // SlowEffect for Slow, a StunEffect for Stun); a record of another class, another kind or an
    // inactive component changes nothing.
    void ApplyEffect(StatusEffectKind kind, const GenericEffectDataBase& record);
    // The sum of SlowPercent over the running slows, 0 without any.
    float SumSlows() const;

    void UpdateBurn(float dt);
    void UpdateSlows(float dt);
    void UpdateStun(float dt);
    // Instantiates a cached prefab by its name hash and hangs it under the main object of the
    // GenericStatsChange when there is one; the new object, or null.
    GameObject* SpawnAttached(uint32_t prefab);

    bool Has(StatusEffectKind kind) const { return (ActiveEffects & EffectBit(kind)) != 0; }
    GenericStatsChange* Stats() const;

    // "Stun Duration from Slow", "Burning prefab" after "Active".
    static void BuildFields();

    float GetStunDurationFromSlow() const { return StunDurationFromSlow; }
    void SetStunDurationFromSlow(float seconds) { StunDurationFromSlow = seconds; }
    uint32_t GetBurningPrefab() const { return BurningPrefab; }
    void SetBurningPrefab(uint32_t hash) { BurningPrefab = hash; }

    float StunDurationFromSlow = 2.0f;
    uint32_t BurningPrefab = 0;

    uint32_t ActiveEffects = 0;
    DamageOverTimeEffect Burn;
    std::list<SlowEffect> Slows; // in the order applied
    StunEffect Stun;
    CompHandle<CustomComponent> StatsHandle;
    GameObjectHandle BurningObject;

private:
    void ApplyBurn(const DamageOverTimeEffect& burn);
    void ApplySlow(const SlowEffect& slow);
    void ApplyStun(const StunEffect& stun);
    void SetBit(StatusEffectKind kind) { ActiveEffects |= EffectBit(kind); }
    void ClearBit(StatusEffectKind kind) { ActiveEffects &= ~EffectBit(kind); }
    // Takes dt off the duration; once it has run out (0 or less, or not a number), clears the
    // kind's bit, sets the duration to 0 and returns true.
    bool CountDown(float& duration, StatusEffectKind kind, float dt);
};
