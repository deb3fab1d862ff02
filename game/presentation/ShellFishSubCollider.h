#pragma once
// A collider part of a shell-fish: passes its contacts on to the ShellFishMain of its parent.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/EnemySubCollider.h"

namespace ComponentNames
{
inline constexpr char ShellFishSubCollider[] = "ShellFishSubCollider";
}

// The class its contacts go to, named here so the behaviour's own header is not needed.
namespace SubColliderTargets
{
inline constexpr char ShellFishMain[] = "ShellFishMain";
}

class ShellFishSubCollider : public EnemySubCollider<ShellFishSubCollider, ComponentNames::ShellFishSubCollider,
                                                     SubColliderTargets::ShellFishMain>
{
};
