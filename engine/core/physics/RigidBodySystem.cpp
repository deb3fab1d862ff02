#include "engine/core/physics/RigidBodySystem.h"

RigidBodySystem::RigidBodySystem() : System(SystemIndex::RigidBody)
{
}

RigidBody* RigidBodySystem::Add(int32_t owner)
{
    RigidBody& body = AddEntry(owner);
    body.Init(owner);
    return &body;
}

Component* RigidBodySystem::Create(int32_t owner)
{
    RigidBodySystem* system = Instance();
    return system ? system->Add(owner) : nullptr;
}

void RigidBodySystem::Remove(int32_t index)
{
    FreeEntry(index);
}

void RigidBodySystem::Integrate(float dt)
{
    // Indices, not iterators: a body never adds bodies, but the pool is walked the same way
    // everywhere.
    for (int32_t i = 0; i < Count(); ++i)
    {
        RigidBody& body = Pool[static_cast<size_t>(i)];
        if (body.IsAliveAndActive())
            body.Integrate(dt);
    }
}

void RigidBodySystem::Clear()
{
    ClearPool();
}
