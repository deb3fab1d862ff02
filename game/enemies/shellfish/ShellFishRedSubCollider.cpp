/*
 * Registers the red shell-fish's collider part, whose behaviour comes from its template base.
 */
#include "game/enemies/shellfish/ShellFishRedSubCollider.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(ShellFishRedSubCollider);
