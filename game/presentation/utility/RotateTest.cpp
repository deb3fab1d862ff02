/*
 * Spins an object at a constant rate by applying a small turn each update, with the rate loaded
 * from scene text.
 */
#include "game/presentation/utility/RotateTest.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"

REGISTER_COMPONENT(RotateTest);

void RotateTest::Update(float dt)
{
    const GameObject* owner = GetOwner();
    // Scaling by dt makes the speed independent of the frame rate: 90 degrees a second with dt 0.5
    // turns 45 degrees.
    if (Transform* own = owner ? owner->GetTransform() : nullptr)
        own->RotateDegrees(RotateAmt.x * dt, RotateAmt.y * dt, RotateAmt.z * dt);
}

void RotateTest::BuildFields()
{
    using T = RotateTest;
    AddField(MakeFieldDescriptor<T>("RotateAmt", FieldKind::Vec3, &FieldText::Vec3ToText<T>,
                                    &FieldText::Vec3FromText<T>, &T::GetRotateAmt, &T::SetRotateAmt));
}
