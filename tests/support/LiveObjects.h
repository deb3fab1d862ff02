#pragma once
// Counting the objects of the running engine by name, for the harness and the real-window tests.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"

#include <string>

namespace qwtest
{

// Objects of the name that are alive and not queued for destruction.
inline int CountLive(Engine& engine, const std::string& name)
{
    int n = 0;
    for (GameObject& object : engine.Objects.Objects)
        n += object.Alive && !object.DestroyPending && object.Name == name;
    return n;
}

} // namespace qwtest
