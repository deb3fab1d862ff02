#pragma once
// The shell-fish's ground-wave weapon: one row of waves straight ahead (see ShellFishWeapBase).

#include "engine/core/components/ComponentNames.h"
#include "game/enemies/shellfish/ShellFishWeapBase.h"

namespace ComponentNames
{
inline constexpr char ShellFishWeap[] = "ShellFishWeap";
}

class ShellFishWeap : public ShellFishWeapBase<ShellFishWeap, ComponentNames::ShellFishWeap>
{
public:
    // One step: one wave and its sphere.
    void FireWave();
    void FireStep(const Transform& shellFish);

    // "DistanceGW", "IntervalGW", "InitialOffSet", "NumberOfGW", "RadiusOfEffect",
    // "DmgSpherePrefab", "GroundWavePrefab" after "Active".
    static void BuildFields() { BuildSharedFields(); }
};
