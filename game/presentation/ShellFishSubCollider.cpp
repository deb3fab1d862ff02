/*
 * Registers the component; its contact forwarding comes from the EnemySubCollider template.
 */
#include "game/presentation/ShellFishSubCollider.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(ShellFishSubCollider);
