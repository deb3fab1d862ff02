/*
 * Registers a component that adds no data or behaviour of its own.
 */
#include "game/presentation/utility/StaticObj.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(StaticObj);
