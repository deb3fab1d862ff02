#pragma once

#include <cstdint>

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/EngineComponent.h"
#include "engine/core/components/SystemIndex.h"
#include "engine/core/objects/Transform.h"

class RigidBodySystem;

// A kinematic mover: each frame it turns its object by AngularVelocity and moves it by
// Velocity, both along the object's own axes, with a constant acceleration, linear and angular
// damping and optional gravity along the object's own -y. No mass and no collision response;
// the collision system reads Velocity to sweep the object's collider. Game code drives a body
// by writing its fields. Owned by the RigidBodySystem's pool.
class RigidBody : public EngineComponent<RigidBody, RigidBodySystem, ComponentNames::RigidBody, ToInt(SystemIndex::RigidBody)>
{
public:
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

    // Field getters and setters; "AngularVelocity" is in degrees per second.
    Vec3 GetConstantForce() const { return ConstantForce; }
    void SetConstantForce(const Vec3& v) { ConstantForce = v; }
    Vec3 GetVelocity() const { return Velocity; }
    void SetVelocity(const Vec3& v) { Velocity = v; }
    Vec3 GetAngularVelocityDegrees() const;
    void SetAngularVelocityDegrees(const Vec3& degrees);
    bool GetGravityEnabled() const { return GravityEnabled; }
    void SetGravityEnabled(bool enabled) { GravityEnabled = enabled; }
    float GetDrag() const { return Drag; }
    void SetDrag(float drag) { Drag = drag; }
    float GetAngularDrag() const { return AngularDrag; }
    void SetAngularDrag(float drag) { AngularDrag = drag; }

    // Enters the class in the ComponentRegistry with RigidBodySystem::Create; returns its type id.
    static uint32_t RegisterType();
    // "ConstantForce" to "AngularDrag", after "Active".
    static void BuildFields();
};

// The body at a pool index of the current RigidBodySystem, or null.
RigidBody* ResolveComponentAt(const RigidBody*, int32_t index);
