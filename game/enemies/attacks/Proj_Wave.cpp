#include "game/enemies/Proj_Wave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

REGISTER_COMPONENT(Proj_Wave);

void Proj_Wave::Init()
{
    const GameObject* owner = GetOwner();
    Own = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
}

void Proj_Wave::Update(float dt)
{
    if (Transform* own = Own.Get())
    {
        const float grow = GrowthRate * dt;
        own->SetScale(own->Scale + Vec3(grow, grow, grow));
    }
}
