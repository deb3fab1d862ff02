#pragma once
// Rigid bodies: velocity, forces, drag and gravity, moved once per frame.

#include <cstdint>

#include "engine/core/physics/RigidBody.h"
#include "engine/core/components/System.h"

// Owns every RigidBody of the scene (pool of stable elements, free stack, paused flag) and
// moves them once per frame after the collision step, unless the game is paused.
class RigidBodySystem : public System<RigidBodySystem, RigidBody>
{
public:
    RigidBodySystem();

    // A new body for the object (the last freed slot first), initialised.
    RigidBody* Add(int32_t owner);
    // The registry factory of "RigidBody": Add on the current system; null without one.
    static Component* Create(int32_t owner);
    // Flags cleared and index freed; a free slot is left alone.
    void Remove(int32_t index);
    // RigidBody::Integrate(dt) on every alive and active body, in pool order.
    void Integrate(float dt);
    // Every body destroyed; pool and free stack emptied.
    void Clear();
};
