#pragma once
// The collider parts of the red and the shop fish tanks: each passes its part's contacts on to
// the behaviour of its class on its parent (see EnemySubCollider).

#include "engine/core/components/ComponentNames.h"
#include "game/rules/EnemySubCollider.h"

namespace ComponentNames
{
inline constexpr char FishTankRedSubCollider[] = "FishTankRedSubCollider";
inline constexpr char FishTankSCSubCollider[] = "FishTankSCSubCollider";
}

namespace SubColliderTargets
{
inline constexpr char FishTankRedMain[] = "FishTankRedMain";
inline constexpr char FishTankShopCustom[] = "FishTankShopCustom";
}

class FishTankRedSubCollider
    : public EnemySubCollider<FishTankRedSubCollider, ComponentNames::FishTankRedSubCollider,
                              SubColliderTargets::FishTankRedMain>
{
};

class FishTankSCSubCollider : public EnemySubCollider<FishTankSCSubCollider, ComponentNames::FishTankSCSubCollider,
                                                      SubColliderTargets::FishTankShopCustom>
{
};
