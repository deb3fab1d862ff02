/*
 * Moves a body's transform by its velocities and gives access to its seven fields as text.
 * Integrate carries the velocities from one frame to the next. The field methods address a field
 * by a shared index, so the name table, the kind table and both switches must keep the same order.
 */
#include "engine/core/RigidBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/HashName.h"
#include "engine/core/RigidBodySystem.h"
#include "engine/core/SystemTable.h"
#include "engine/core/collision/SimpleFieldText.h"
#include "engine/core/math/MathUtil.h"

namespace
{
const char* const FieldNames[7] = {"Active", "ConstantForce", "Velocity", "AngularVelocity",
                                   "GravityEnabled", "Drag", "AngularDrag"};
const FieldKind FieldKinds[7] = {FieldKind::Bool, FieldKind::Vec3, FieldKind::Vec3, FieldKind::Vec3,
                                 FieldKind::Bool, FieldKind::Plain, FieldKind::Plain};
} // namespace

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

// Example for y with ConstantForce 2, Velocity 1, no drag, gravity on and dt 0.5: the velocity
// becomes 2, the object moves by 1, then gravity leaves 2 - 4.9 = -2.9 for the next frame.
void RigidBody::Integrate(float dt)
{
    Velocity += ConstantForce * dt;
    if (Transform* t = TransformHandle.Get(); t && t->Alive)
    {
        // The turn comes before the move, so the object travels along the axes it has after this
        // frame's rotation.
        const Vec3 turn = AngularVelocity * dt;
        t->RotateRadians(turn.x, turn.y, turn.z);
        const Vec3 move = Velocity * dt;
        t->TranslateLocal(move.x, move.y, move.z);
    }
    // Damping acts after the move and so first shows in the next frame. Drag 0.5 with dt 0.1 keeps
    // 95% of the velocity.
    Velocity *= 1.0f - Drag * dt;
    AngularVelocity *= 1.0f - AngularDrag * dt;
    if (GravityEnabled)
        Velocity.y -= Gravity * dt;
}

void RigidBody::GetFieldText(int32_t field, std::string& out, std::stringstream& stream)
{
    (void)stream;
    namespace ft = simple_field_text;
    switch (field)
    {
    case 0: out = Active ? "1" : "0"; break;
    case 1: out = ft::Vector(ConstantForce); break;
    case 2: out = ft::Vector(Velocity); break;
    // The text is in degrees and the member in radians; SetFieldFromText converts back, so 180 in
    // text is stored as about 3.14159.
    case 3: out = ft::Vector(AngularVelocity * RadToDeg); break;
    case 4: out = GravityEnabled ? "1" : "0"; break;
    case 5: out = ft::Float(Drag); break;
    default: out = ft::Float(AngularDrag); break;
    }
}

void RigidBody::SetFieldFromText(int32_t field, const std::string& text, std::stringstream& stream)
{
    namespace ft = simple_field_text;
    switch (field)
    {
    case 0: Active = ft::ReadFlag(text) ? 1 : 0; break;
    case 1: ConstantForce = ft::ReadVector(stream, text); break;
    case 2: Velocity = ft::ReadVector(stream, text); break;
    case 3: AngularVelocity = ft::ReadVector(stream, text) * DegToRad; break;
    case 4: GravityEnabled = ft::ReadFlag(text); break;
    // ReadFloat is given just the stream, so the stream has to be restarted on this text first.
    case 5: ft::Restart(stream, text); Drag = ft::ReadFloat(stream); break;
    default: ft::Restart(stream, text); AngularDrag = ft::ReadFloat(stream); break;
    }
}

uint32_t RigidBody::GetFieldHash(int32_t field) const
{
    // The id follows from the name, so renaming a field also changes its id.
    return HashName(GetFieldName(field));
}

const char* RigidBody::GetFieldName(int32_t field) const
{
    return FieldNames[field >= 0 && field < 7 ? field : 0];
}

FieldKind RigidBody::GetFieldKind(int32_t field) const
{
    return FieldKinds[field >= 0 && field < 7 ? field : 0];
}

// The unnamed pointer only picks the overload by type; its value is not read.
RigidBody* ResolveComponentAt(const RigidBody*, int32_t index)
{
    RigidBodySystem* system = RigidBodySystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}
