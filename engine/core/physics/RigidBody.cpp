/*
 * Moves an object in time steps written to its Transform, and exposes the motion settings as text
 * fields. Init looks up the owner's Transform once and keeps a handle; Integrate then turns and
 * shifts it through its local operations, which mark it dirty for the next matrix pass.
 * BuildFields binds field names to the accessors.
 */
#include "engine/core/physics/RigidBody.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/physics/RigidBodySystem.h"
#include "engine/core/components/SystemTable.h"
#include "engine/base/math/MathUtil.h"

void RigidBody::Init(int32_t owner)
{
    OwnerIndex = owner;
    TypeId = SystemTable::TypeId(ToInt(SystemIndex::RigidBody));
    const GameObject* object = GetOwner();
    TransformHandle = CompHandle<Transform>(object ? object->GetTransform() : nullptr);
    Velocity = AngularVelocity = ConstantForce = Vec3();
    GravityEnabled = false;
    Drag = AngularDrag = 0.0f;
}

void RigidBody::Integrate(float dt)
{
    // The force enters before the move, damping and gravity after it, so those two first show in
    // the next step's motion. With Velocity.z = 10, Drag = 0.5, dt = 0.1 and no force, the object
    // moves 1 unit and Velocity.z ends at 9.5.
    Velocity += ConstantForce * dt;
    if (Transform* t = TransformHandle.Get(); t && t->Alive)
    {
        const Vec3 turn = AngularVelocity * dt;
        // The turn comes first, so the move below follows the axes as turned in this step.
        t->RotateRadians(turn.x, turn.y, turn.z);
        const Vec3 move = Velocity * dt;
        t->TranslateLocal(move.x, move.y, move.z);
    }
    Velocity *= 1.0f - Drag * dt;
    AngularVelocity *= 1.0f - AngularDrag * dt;
    if (GravityEnabled)
        Velocity.y -= Gravity * dt;
}

Vec3 RigidBody::GetAngularVelocityDegrees() const
{
    return AngularVelocity * RadToDeg;
}

void RigidBody::SetAngularVelocityDegrees(const Vec3& degrees)
{
    AngularVelocity = degrees * DegToRad;
}

uint32_t RigidBody::RegisterType()
{
    return RegisterWith(&RigidBodySystem::Create);
}

void RigidBody::BuildFields()
{
    using namespace FieldText;
    using B = RigidBody;
    AddField(MakeFieldDescriptor<B>("ConstantForce", FieldKind::Vec3, &Vec3ToText<B>, &Vec3RefFromText<B>,
                                    &B::GetConstantForce, &B::SetConstantForce));
    AddField(MakeFieldDescriptor<B>("Velocity", FieldKind::Vec3, &Vec3ToText<B>, &Vec3RefFromText<B>,
                                    &B::GetVelocity, &B::SetVelocity));
    // Bound to the degree accessors, so a text value of 180 is stored as about 3.14 radians per
    // second.
    AddField(MakeFieldDescriptor<B>("AngularVelocity", FieldKind::Vec3, &Vec3ToText<B>, &Vec3RefFromText<B>,
                                    &B::GetAngularVelocityDegrees, &B::SetAngularVelocityDegrees));
    AddField(MakeFieldDescriptor<B>("GravityEnabled", FieldKind::Bool, &BoolToText<B>, &BoolFromText<B>,
                                    &B::GetGravityEnabled, &B::SetGravityEnabled));
    AddField(MakeFieldDescriptor<B>("Drag", FieldKind::Plain, &FloatToText<B>, &FloatByValueFromText<B>,
                                    &B::GetDrag, &B::SetDrag));
    AddField(MakeFieldDescriptor<B>("AngularDrag", FieldKind::Plain, &FloatToText<B>, &FloatByValueFromText<B>,
                                    &B::GetAngularDrag, &B::SetAngularDrag));
}

// The unnamed pointer is not read; its type selects this overload.
RigidBody* ResolveComponentAt(const RigidBody*, int32_t index)
{
    RigidBodySystem* system = RigidBodySystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}
