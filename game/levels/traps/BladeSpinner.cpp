#include "game/levels/traps/BladeSpinner.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/scene/FieldText.h"

#include <cmath>

REGISTER_COMPONENT(BladeSpinner);

namespace
{
CompHandle<Transform> FindPart(Transform* own, const char* name)
{
    return CompHandle<Transform>(own ? Engine::Instance()->Transforms.FindInSubtree(own, name) : nullptr);
}
} // namespace

void BladeSpinner::Init()
{
    GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    PointA = FindPart(own, "PointA");
    PointB = FindPart(own, "PointB");
    Blade = FindPart(own, "Blade");
    Transform* blade = Blade.Get();
    GameObject* bladeObject = blade ? blade->GetOwner() : nullptr;
    RigidBody* body = bladeObject ? static_cast<RigidBody*>(bladeObject->GetEngineComponent(SystemIndex::RigidBody)) : nullptr;
    Body = CompHandle<RigidBody>(body);
    if (!body)
        return;
    // The larger component is the way the blade travels, whatever its sign: testing only for a
    // positive x would put a blade sent along -x on the z axis with no speed, stuck at its end.
    const Vec3 v = body->Velocity;
    AxisX = std::fabs(v.x) > std::fabs(v.z);
    Speed = AxisX ? v.x : v.z;
}

void BladeSpinner::Arrive(float dt, RigidBody* body)
{
    body->Velocity = Vec3();
    RestTimer += dt;
    if (RestTimer < EndPointDelay)
        return;
    RestTimer = 0.0f;
    ToPointA = !ToPointA;
    Speed = -Speed;
    body->Velocity = AxisX ? Vec3(Speed, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, Speed);
}

void BladeSpinner::Update(float dt)
{
    Transform* blade = Blade.Get();
    Transform* a = PointA.Get();
    Transform* b = PointB.Get();
    RigidBody* body = Body.Get();
    if (!blade || !a || !b || !body)
        return;
    const Transform* target = ToPointA ? a : b;
    const float d2 = Vec3LengthSquared(target->Position - blade->Position);
    if (d2 < ArrivalDistanceSquared)
    {
        Arrive(dt, body);
        return;
    }
    // A blade fast enough to cross the arrival sphere within one frame would fly on for good:
    // once it is past its end along the working axis, it is put there and rests.
    const float ahead = AxisX ? target->Position.x - blade->Position.x : target->Position.z - blade->Position.z;
    const bool moving = AxisX ? body->Velocity.x != 0.0f : body->Velocity.z != 0.0f;
    if (moving && ahead * Speed < 0.0f)
    {
        (AxisX ? blade->Position.x : blade->Position.z) = AxisX ? target->Position.x : target->Position.z;
        blade->Dirty = 1;
        Arrive(dt, body);
    }
}

void BladeSpinner::BuildFields()
{
    using namespace FieldText;
    using B = BladeSpinner;
    AddField(MakeFieldDescriptor<B>("EndPointDelay", FieldKind::Plain, &FloatToText<B>, &FloatByValueFromText<B>,
                                    &B::GetEndPointDelay, &B::SetEndPointDelay));
    AddField(MakeFieldDescriptor<B>("ToPointA", FieldKind::Bool, &BoolToText<B>, &BoolFromText<B>, &B::GetToPointA,
                                    &B::SetToPointA));
}
