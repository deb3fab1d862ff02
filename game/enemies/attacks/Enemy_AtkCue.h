#pragma once
// The warning an enemy shows while it charges an attack: a ring below the enemy that shrinks and
// an arrow, both shown from Play until the ring has shrunk to 0.1 (see AttackCueRing). The
// enemy finds the cue on its own object, writes Ring.RingRate = 1 / its charge time, and calls
// Play when its charge begins; nothing else drives it.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "game/enemies/attacks/AttackCueRing.h"

#include <string>

namespace ComponentNames
{
inline constexpr char Enemy_AtkCue[] = "Enemy_AtkCue";
}

class Enemy_AtkCue : public GameComponent<Enemy_AtkCue, ComponentNames::Enemy_AtkCue>
{
public:
    // The ring by "RingName" and the arrow by "ArrowName", each searched from the own object
    // (itself first, then depth first); then hidden.
    void Init() override;
    void Update(float dt) override { Ring.Advance(dt); }

    void Play() { Ring.Play(); }
    void Stop() { Ring.Stop(); }

    // "AnimDuration", "RingName", "ArrowName" after "Active".
    static void BuildFields();

    float GetAnimDuration() const { return Ring.GetDuration(); }
    void SetAnimDuration(float seconds) { Ring.SetDuration(seconds); }
    const std::string& GetRingName() const { return RingName; }
    void SetRingName(const std::string& name) { RingName = name; }
    const std::string& GetArrowName() const { return ArrowName; }
    void SetArrowName(const std::string& name) { ArrowName = name; }

    AttackCueRing Ring;
    std::string RingName = "Atk_Ring";
    std::string ArrowName = "Atk_Arrow";
};
