#pragma once

#include <cstdint>

// Where each kind of component lives: the entry of the SystemTable, and the entry of a
// GameObject's component list. 9 is not used.
enum class SystemIndex : int32_t
{
    Renderer = 0,
    Camera = 1,
    Animation3D = 2,
    Audio = 3,
    Collision3D = 4,
    Event = 5,
    Light = 6,
    ParticleSystem = 7,
    RigidBody = 8,
    Transform = 10,
    CustomSystem = 11,
};

// Entries 0 to 10 of a GameObject's component list are engine kinds; game components follow.
constexpr int32_t EngineComponentSlots = 11;
constexpr int32_t SystemTableSize = 12;

constexpr int32_t ToInt(SystemIndex index)
{
    return static_cast<int32_t>(index);
}
