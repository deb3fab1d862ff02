#pragma once
// The status effects an actor can carry and the records that describe one application. A
// caller builds a record on its own stack and hands it to GenericEffectStatus::ApplyEffect, which
// copies what it needs and never keeps the record.

#include <cstdint>

// The selector of an application and its bit in GenericEffectStatus::ActiveEffects.
enum class StatusEffectKind : int32_t
{
    Burn = 1,
    Slow = 4,
    Stun = 8,
};

constexpr uint32_t EffectBit(StatusEffectKind kind)
{
    return static_cast<uint32_t>(kind);
}

class GenericEffectDataBase
{
public:
    GenericEffectDataBase() = default;
    explicit GenericEffectDataBase(float duration) : Duration(duration) {}
    GenericEffectDataBase(const GenericEffectDataBase&) = default;
    GenericEffectDataBase& operator=(const GenericEffectDataBase&) = default;
    virtual ~GenericEffectDataBase() = default;

    float Duration = 0.0f; // seconds; in a running effect, the time left
};

// Burn: health lost per second while it lasts.
class DamageOverTimeEffect : public GenericEffectDataBase
{
public:
    DamageOverTimeEffect() = default;
    DamageOverTimeEffect(float duration, float damagePerSecond)
        : GenericEffectDataBase(duration), DamagePerSecond(damagePerSecond)
    {
    }

    float DamagePerSecond = 0.0f;
};

// Slow: the percent of the actor's speed taken away while it lasts.
class SlowEffect : public GenericEffectDataBase
{
public:
    SlowEffect() = default;
    SlowEffect(float duration, float slowPercent) : GenericEffectDataBase(duration), SlowPercent(slowPercent) {}

    float SlowPercent = 0.0f;
};

// Stun: the actor stands still while it lasts.
class StunEffect : public GenericEffectDataBase
{
public:
    using GenericEffectDataBase::GenericEffectDataBase;
};
