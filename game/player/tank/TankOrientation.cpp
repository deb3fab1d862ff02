#include "game/player/TankOrientation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "game/player/TankCommon.h"

REGISTER_COMPONENT(TankOrientation);

void TankOrientation::Init()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    tank::FindProbes(own, Probes);
}
