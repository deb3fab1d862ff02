/*
 * Sets up a collision layer pair once at the start, then turns its owner a little in each update.
 */
#include "game/front/mainmenu/MenuOrbitCam.h"

#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"

REGISTER_COMPONENT(MenuOrbitCam);

void MenuOrbitCam::Init()
{
    // The pair is set on the shared collision system rather than on this object, and is skipped
    // when there is no such system.
    if (Collision3DSystem* collisions = Collision3DSystem::Instance())
        collisions->SetLayerPair(0, 1);
}

void MenuOrbitCam::Update(float dt)
{
    const GameObject* owner = GetOwner();
    // Scaling by dt makes the turn independent of the frame rate: at 0.5 degrees a second a full
    // circle takes 720 seconds.
    if (Transform* own = owner ? owner->GetTransform() : nullptr)
        own->RotateDegrees(0.0f, RtnSpd * dt, 0.0f);
}

void MenuOrbitCam::BuildFields()
{
    using T = MenuOrbitCam;
    AddField(MakeFieldDescriptor<T>("RtnSpd", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetRtnSpd, &T::SetRtnSpd));
}
