/*
 * Looks up the owner's transform and ground probes once at Init and holds them in handles; it has
 * no per-frame work.
 */
#include "game/player/tank/TankOrientation.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "game/player/tank/TankCommon.h"

REGISTER_COMPONENT(TankOrientation);

void TankOrientation::Init()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    tank::FindProbes(own, Probes);
}
