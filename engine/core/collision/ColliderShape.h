#pragma once

#include <cstdint>

// The three collider volumes. Values are those scene files write in the "Type" field.
enum class ColliderShape : int32_t
{
    Cube = 0,
    Sphere = 1,
    Box = 2,
};

// The state of one entry of a collider's contact list, as reported to game components.
enum class ContactState : int32_t
{
    Enter = 0,
    Exit = 1,
    Stay = 2,
};

// Collision layers 0 to 15; -1 stands for none. The engine gives no layer a meaning.
constexpr int32_t CollisionLayerCount = 16;
constexpr int32_t CollisionLayerNone = -1;

constexpr bool IsCollisionLayer(int32_t layer)
{
    return layer >= 0 && layer < CollisionLayerCount;
}
