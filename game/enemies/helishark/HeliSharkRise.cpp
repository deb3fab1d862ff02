/*
 * Lowers its object a step per Update and adds the steps up in Travelled; when the sum reaches
 * Height it activates the object, sets its flight height and stops. Init has to run first, as
 * Update does nothing without the Own handle.
 */
#include "game/enemies/helishark/HeliSharkRise.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"

REGISTER_COMPONENT(HeliSharkRise);

void HeliSharkRise::Init()
{
    const GameObject* owner = GetOwner();
    Own = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
    Travelled = 0.0f;
}

void HeliSharkRise::Update(float dt)
{
    Transform* own = Own.Get();
    if (!own)
        return;
    const float step = Speed * dt;
    Travelled += step;
    own->TranslateLocal(0.0f, -step, 0.0f);
    // A Height of 10 at Speed 4 takes 2.5 seconds; a Height of 0 ends on the first Update.
    if (Height > Travelled)
        return;
    if (GameObject* owner = GetOwner())
        owner->SetActive(true);
    // The object has just been moved, so its matrix is refreshed before the world position is
    // read.
    if (TransformSystem* transforms = TransformSystem::Instance())
        transforms->UpdateWorldMatrixNow(own);
    const Vec3 at = own->GetWorldPosition();
    own->SetWorldPosition(Vec3(at.x, FlightHeight, at.z));
    // Must follow SetActive, which switches this component on along with the others.
    Active = false;
}

void HeliSharkRise::BuildFields()
{
    using T = HeliSharkRise;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("Height", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetHeight, &T::SetHeight));
    AddField(MakeFieldDescriptor<T>("Speed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpeed, &T::SetSpeed));
}
