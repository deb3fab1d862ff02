#pragma once

#include <cstdint>

class GameObject;

// {index, generation} of a game object. It resolves only while the slot is alive with the same
// generation, and only in the scene it was made in (see SceneEpoch.h): a handle to a destroyed
// or reused slot yields null, never the new occupant. The empty handle is {-1, 0xFFFF}.
struct GameObjectHandle
{
    int32_t Index = -1;
    int32_t Generation = 0xFFFF;
    uint32_t Epoch = 0;

    GameObjectHandle() = default;
    // A handle of the current scene.
    GameObjectHandle(int32_t index, int32_t generation);
    // The handle of an object, or the empty handle for null.
    explicit GameObjectHandle(const GameObject* object);

    GameObject* Get() const;
    bool IsValid() const { return Get() != nullptr; }
    bool IsEmpty() const { return Index == -1; }

    bool operator==(const GameObjectHandle& o) const
    {
        return Index == o.Index && Generation == o.Generation && Epoch == o.Epoch;
    }
};
