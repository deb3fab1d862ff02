#pragma once
// A collider part of a fish tank: passes its contacts on to the FishTankMain of its parent.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/EnemySubCollider.h"

namespace ComponentNames
{
inline constexpr char FishTankSubCollider[] = "FishTankSubCollider";
}

// The class its contacts go to, named here so the behaviour's own header is not needed.
namespace SubColliderTargets
{
inline constexpr char FishTankMain[] = "FishTankMain";
}

class FishTankSubCollider : public EnemySubCollider<FishTankSubCollider, ComponentNames::FishTankSubCollider,
                                                    SubColliderTargets::FishTankMain>
{
};
