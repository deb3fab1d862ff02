#pragma once
// The shell-fish (see ShellFishBase): one row of ground waves per strike, its cue the common
// Enemy_AtkCue, and a drop rolled at death when "DropsItem".

#include "engine/core/components/ComponentNames.h"
#include "game/enemies/attacks/Enemy_AtkCue.h"
#include "game/enemies/shellfish/ShellFishBase.h"
#include "game/enemies/shellfish/ShellFishWeap.h"

namespace ComponentNames
{
inline constexpr char ShellFishMain[] = "ShellFishMain";
}

class ShellFishMain : public ShellFishBase<ShellFishMain, ComponentNames::ShellFishMain, Enemy_AtkCue, ShellFishWeap>
{
public:
    static constexpr size_t HealthEntry = 12;
    static constexpr bool RefreshesWorld = true;

    bool RollsDrop() const { return DropsItem; }

    // "DamagedGOName", "Velocity", "MaxVelocity", "Acceleration", "Deceleration",
    // "MaxRangeSquared", "ClawRotAlpha", "ClawRotSpeedUp", "ClawRotSpeedDown", "DropsItem" after
    // "Active".
    static void BuildFields();

    bool GetDropsItem() const { return DropsItem; }
    void SetDropsItem(bool v) { DropsItem = v; }

    bool DropsItem = true;
};
