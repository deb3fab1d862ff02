#include "game/presentation/FishTankSubCollider.h"

#include "engine/core/Registration.h"

REGISTER_COMPONENT(FishTankSubCollider);
