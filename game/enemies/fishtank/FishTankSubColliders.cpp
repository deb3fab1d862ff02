/*
 * Registers both collider-part components; their contact forwarding comes entirely from
 * EnemySubCollider.
 */
#include "game/enemies/fishtank/FishTankSubColliders.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(FishTankRedSubCollider);
REGISTER_COMPONENT(FishTankSCSubCollider);
