#pragma once
// The attack warning of the red shell-fish: the shrinking ring of AttackCueRing with three
// arrows, one per row of ground waves, each below its own pivot (turned toward its row). The
// shell-fish calls Play as it starts raising its claws.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "game/enemies/attacks/AttackCueRing.h"

#include <string>

namespace ComponentNames
{
inline constexpr char Enemy_SFRed_AtkCue[] = "Enemy_SFRed_AtkCue";
}

class Enemy_SFRed_AtkCue : public GameComponent<Enemy_SFRed_AtkCue, ComponentNames::Enemy_SFRed_AtkCue>
{
public:
    static constexpr int ArrowCount = 3;

    // The ring by "RingName" below the own object; each arrow by its name below the pivot of
    // the same number (an arrow outside its pivot is not found); then hidden.
    void Init() override;
    void Update(float dt) override { Ring.Advance(dt); }

    void Play() { Ring.Play(); }
    void Stop() { Ring.Stop(); }

    // "AnimDuration", "RingName", "ArrowName1" to "ArrowName3", "ArrowPivotName1" to
    // "ArrowPivotName3" after "Active".
    static void BuildFields();

    float GetAnimDuration() const { return Ring.GetDuration(); }
    void SetAnimDuration(float seconds) { Ring.SetDuration(seconds); }
    const std::string& GetRingName() const { return RingName; }
    void SetRingName(const std::string& name) { RingName = name; }
    template <int I> const std::string& GetArrowName() const { return ArrowNames[I]; }
    template <int I> void SetArrowName(const std::string& name) { ArrowNames[I] = name; }
    template <int I> const std::string& GetArrowPivotName() const { return ArrowPivotNames[I]; }
    template <int I> void SetArrowPivotName(const std::string& name) { ArrowPivotNames[I] = name; }

    AttackCueRing Ring;
    std::string RingName = "Atk_Ring";
    std::string ArrowNames[ArrowCount] = {"Atk_Arrow1", "Atk_Arrow2", "Atk_Arrow3"};
    std::string ArrowPivotNames[ArrowCount] = {"Atk_ArrowPivot1", "Atk_ArrowPivot2", "Atk_ArrowPivot3"};
};
