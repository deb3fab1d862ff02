#include "game/presentation/ShellFishSubCollider.h"

#include "engine/core/Registration.h"

REGISTER_COMPONENT(ShellFishSubCollider);
