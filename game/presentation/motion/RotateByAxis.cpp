/*
 * Spins the object by a rate scaled with dt, so the speed doesn't depend on the frame rate: 90
 * degrees a second over 0.5 s turns it 45. An owner without a transform is skipped.
 */
#include "game/presentation/motion/RotateByAxis.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"

REGISTER_COMPONENT(RotateByAxis);

void RotateByAxis::Update(float dt)
{
    if (Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr)
        own->RotateDegrees(RotateAmt.x * dt, RotateAmt.y * dt, RotateAmt.z * dt);
}

void RotateByAxis::BuildFields()
{
    using namespace FieldText;
    using R = RotateByAxis;
    AddField(MakeFieldDescriptor<R>("RotateAmt", FieldKind::Vec3, &Vec3ToText<R>, &Vec3RefFromText<R>,
                                    &R::GetRotateAmt, &R::SetRotateAmt));
}
