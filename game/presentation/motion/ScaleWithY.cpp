/*
 * Grows the object by one scale unit a second while Y is held; all axes take the x scale, so
 * uneven proportions become uniform.
 */
#include "game/presentation/motion/ScaleWithY.h"

#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObject.h"

REGISTER_COMPONENT(ScaleWithY);

void ScaleWithY::Update(float dt)
{
    if (!Input::IsKeyDown(KeyY))
        return;
    if (Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr)
    {
        const float s = own->Scale.x + dt;
        own->SetScale({s, s, s});
    }
}
