#pragma once
// The red shell-fish's ground-wave weapon: three rows at each step, turned -"AngleOfSpread",
// 0 and +"AngleOfSpread" degrees about the shell-fish's own y axis (see ShellFishWeapBase).

#include "engine/core/components/ComponentNames.h"
#include "game/enemies/shellfish/ShellFishWeapBase.h"

namespace ComponentNames
{
inline constexpr char ShellFishRedWeap[] = "ShellFishRedWeap";
}

class ShellFishRedWeap : public ShellFishWeapBase<ShellFishRedWeap, ComponentNames::ShellFishRedWeap>
{
public:
    // One step: three waves and their spheres, left row first.
    void FireWaves();
    void FireStep(const Transform& shellFish);

    // The shared fields, then "AngleOfSpread".
    static void BuildFields();

    float GetAngleOfSpread() const { return AngleOfSpread; }
    void SetAngleOfSpread(float v) { AngleOfSpread = v; }

    float AngleOfSpread = 15.0f; // degrees
};
