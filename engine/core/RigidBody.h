#pragma once

#include <cstdint>

#include "engine/core/CompHandle.h"
#include "engine/core/Component.h"
#include "engine/core/SystemIndex.h"
#include "engine/core/Transform.h"

class RigidBodySystem;

// A kinematic mover: each frame it turns its object by AngularVelocity and moves it by
// Velocity, both along the object's own axes, with a constant acceleration, linear and angular
// damping and optional gravity along the object's own -y. No mass and no collision response;
// the collision system reads Velocity to sweep the object's collider. Game code drives a body
// by writing its fields. Owned by the RigidBodySystem's pool.
class RigidBody : public Component
{
public:
    using SystemType = RigidBodySystem;
    static constexpr SystemIndex Kind = SystemIndex::RigidBody;
    static constexpr float Gravity = 9.8f;

    CompHandle<Transform> TransformHandle;
    Vec3 Velocity;         // units per second along the own axes
    Vec3 AngularVelocity;  // radians per second about the own axes ("AngularVelocity" text in degrees)
    Vec3 ConstantForce;    // units per second squared along the own axes
    float Drag = 0.0f;     // linear damping per second, not clamped
    float AngularDrag = 0.0f;
    bool GravityEnabled = false;

    // Owner, type id and the owner's Transform handle; every motion value zero.
    void Init(int32_t owner);
    // One frame of motion. A transform that no longer resolves (its object gone, its slot
    // reused) is not moved, but the velocities still change.
    void Integrate(float dt);

    int32_t GetFieldCount() const override { return 7; }
    void GetFieldText(int32_t field, std::string& out, std::stringstream& stream) override;
    void SetFieldFromText(int32_t field, const std::string& text, std::stringstream& stream) override;
    uint32_t GetFieldHash(int32_t field) const override;
    const char* GetFieldName(int32_t field) const override;
    FieldKind GetFieldKind(int32_t field) const override;
    const char* GetClassName() const override { return "RigidBody"; }
    Component* AsSerializable() override { return this; }
};

// The body at a pool index of the current RigidBodySystem, or null.
RigidBody* ResolveComponentAt(const RigidBody*, int32_t index);
