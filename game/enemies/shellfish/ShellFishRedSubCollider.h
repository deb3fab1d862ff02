#pragma once
// A collider part of the red shell-fish: passes its contacts on to the ShellFishRedMain of its
// parent (see EnemySubCollider).

#include "engine/core/components/ComponentNames.h"
#include "game/rules/EnemySubCollider.h"

namespace ComponentNames
{
inline constexpr char ShellFishRedSubCollider[] = "ShellFishRedSubCollider";
}

namespace SubColliderTargets
{
inline constexpr char ShellFishRedMain[] = "ShellFishRedMain";
}

class ShellFishRedSubCollider
    : public EnemySubCollider<ShellFishRedSubCollider, ComponentNames::ShellFishRedSubCollider,
                              SubColliderTargets::ShellFishRedMain>
{
};
