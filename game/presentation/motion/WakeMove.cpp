/*
 * Carries an object along a straight line, one step of speed times frame time per update, and ends
 * exactly on a stored target. The displacement setter derives the distance left, the unit
 * direction and, once the transform is known, the target; Init supplies the target for a
 * displacement set earlier. Update uses up the distance, then switches the object on and removes
 * the component.
 */
#include "game/presentation/motion/WakeMove.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(WakeMove);

void WakeMove::SetMoveSpeed(float v)
{
    MoveSpeed = std::max(std::fabs(v), MinSpeed);
}

void WakeMove::SetDisplacement(const Vec3& v)
{
    // A call during a move starts afresh from the current position, not from where the first move
    // began.
    Displacement = v;
    Remaining = Vec3Length(v);
    // A move shorter than this keeps the old direction, so a zero displacement is not divided by
    // its zero length.
    if (Remaining >= MinSpeed)
        Direction = v / Remaining;
    if (const Transform* own = LiveComponent(Own))
        Target = own->Position + v;
}

void WakeMove::Init()
{
    Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    if (own)
        Target = own->Position + Displacement;
}

void WakeMove::Update(float dt)
{
    Transform* own = LiveComponent(Own);
    if (!own)
        return;
    const float step = MoveSpeed * dt;
    // With 3 units left, speed 5 and dt 0.25, two steps of 1.25 leave 0.5; the third call lands on
    // Target instead of overshooting.
    if (Remaining <= step)
    {
        Remaining = 0.0f;
        own->SetPosition(Target);
        GameObject* owner = GetOwner();
        owner->SetActive(true);
        owner->RemoveComponent(ClassTypeId); // this is gone from here on
        return;
    }
    Remaining -= step;
    own->SetPosition(own->Position + Direction * step);
}

void WakeMove::BuildFields()
{
    using namespace FieldText;
    using W = WakeMove;
    AddField(MakeFieldDescriptor<W>("MoveSpeed", FieldKind::Plain, &FloatToText<W>, &FloatByValueFromText<W>,
                                    &W::GetMoveSpeed, &W::SetMoveSpeed));
    AddField(MakeFieldDescriptor<W>("Displacement", FieldKind::Vec3, &Vec3ToText<W>, &Vec3RefFromText<W>,
                                    &W::GetDisplacement, &W::SetDisplacement));
}
