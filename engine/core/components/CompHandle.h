#pragma once

#include <cstdint>

#include "engine/core/objects/SceneEpoch.h"

// {index, generation} of one component, resolved against the pool of its kind on every use.
// A handle resolves only while the slot holds the generation it was made from, and only within
// the scene it was made in: once the slot is reused, or the pools were cleared for another
// scene, it yields null, never the new occupant. A slot that was freed but not yet reused still
// resolves to the dead element; callers test Component::IsAliveAndActive.
//
// Each component kind K provides, next to its class, the lookup the handle uses:
//     K* ResolveComponentAt(const K*, int32_t index);   // pool element or null
// (for game components one function for CustomComponent serves every class).
template <typename T>
struct CompHandle
{
    int32_t Index = -1;
    int32_t Generation = 0xFFFF;
    uint32_t Epoch = 0;

    // The empty handle {-1, 0xFFFF}.
    CompHandle() = default;

    // A handle of the current scene from its two numbers.
    CompHandle(int32_t index, int32_t generation) : Index(index), Generation(generation), Epoch(CurrentSceneEpoch()) {}

    // The handle of a component, or the empty handle for null.
    explicit CompHandle(const T* component)
    {
        if (component)
        {
            Index = component->Index;
            Generation = component->Generation;
            Epoch = CurrentSceneEpoch();
        }
    }

    T* Get() const
    {
        if (Index < 0 || Epoch != CurrentSceneEpoch())
            return nullptr;
        auto* element = ResolveComponentAt(static_cast<const T*>(nullptr), Index);
        if (!element || element->Generation != Generation)
            return nullptr;
        return static_cast<T*>(element);
    }

    bool IsValid() const { return Get() != nullptr; }
    bool IsEmpty() const { return Index == -1; }

    bool operator==(const CompHandle& o) const
    {
        return Index == o.Index && Generation == o.Generation && Epoch == o.Epoch;
    }
};
