/*
 * Registers the tag component, which adds no fields or overrides.
 */
#include "game/levels/switches/HeaterField.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(HeaterField);
