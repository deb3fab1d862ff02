#pragma once
// The red shell-fish (see ShellFishBase): three fanned rows of ground waves per strike, its cue
// the three-arrow Enemy_SFRed_AtkCue, a drop rolled at every death, and distances measured on
// the world matrices of the last transform pass.

#include "engine/core/components/ComponentNames.h"
#include "game/enemies/attacks/Enemy_SFRed_AtkCue.h"
#include "game/enemies/shellfish/ShellFishBase.h"
#include "game/enemies/shellfish/ShellFishRedWeap.h"

namespace ComponentNames
{
inline constexpr char ShellFishRedMain[] = "ShellFishRedMain";
}

class ShellFishRedMain
    : public ShellFishBase<ShellFishRedMain, ComponentNames::ShellFishRedMain, Enemy_SFRed_AtkCue, ShellFishRedWeap>
{
public:
    static constexpr size_t HealthEntry = 15;
    static constexpr bool RefreshesWorld = false;

    bool RollsDrop() const { return true; }

    // "DamagedGOName", "Velocity", "MaxVelocity", "Acceleration", "Deceleration",
    // "MaxRangeSquared", "DropRate", "ClawRotAlpha", "ClawRotSpeedUp", "ClawRotSpeedDown" after
    // "Active".
    static void BuildFields();

    int32_t GetDropRate() const { return DropRate; }
    void SetDropRate(int32_t v) { DropRate = v; }

    int32_t DropRate = 20; // kept with the component; the drop rule decides
};
