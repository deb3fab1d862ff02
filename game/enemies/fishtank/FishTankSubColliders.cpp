#include "game/enemies/FishTankSubColliders.h"

#include "engine/core/Registration.h"

REGISTER_COMPONENT(FishTankRedSubCollider);
REGISTER_COMPONENT(FishTankSCSubCollider);
