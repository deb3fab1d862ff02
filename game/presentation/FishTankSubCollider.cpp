/*
 * Registers a component that takes its whole behaviour from its base template.
 */
#include "game/presentation/FishTankSubCollider.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(FishTankSubCollider);
