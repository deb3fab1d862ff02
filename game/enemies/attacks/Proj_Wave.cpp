/*
 * Keeps a handle to its object's transform and enlarges it steadily, frame by frame.
 */
#include "game/enemies/attacks/Proj_Wave.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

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
        // Scaled by dt: from scale 1, two seconds give 3 at any frame rate.
        const float grow = GrowthRate * dt;
        own->SetScale(own->Scale + Vec3(grow, grow, grow));
    }
}
