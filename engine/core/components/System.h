#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/objects/SceneEpoch.h"
#include "engine/core/memory/StablePool.h"
#include "engine/core/components/SystemIndex.h"
#include "engine/core/components/SystemTable.h"

// The common shape of an engine system: every component of one kind, stored by value in a pool
// that never moves its elements, with a stack of freed indices and a paused flag.
//
// A derived system provides ComponentT* Add(int32_t owner) built on AddEntry, void
// Remove(int32_t index) built on FreeEntry (its own extra work first), and Clear built on
// ClearPool. Constructing the system enters it in the SystemTable at its index and makes it the
// one that Instance() names; destroying it takes it out again.
template <typename SystemT, typename ComponentT>
class System
{
public:
    static constexpr int32_t ReservedCount = 8192;

    explicit System(SystemIndex kind) : Kind(kind)
    {
        Pool.reserve(ReservedCount);
        FreeIndices.reserve(ReservedCount);
        SystemTable::Register(kind, {this, &RemoveThunk, &GetThunk});
        Instances().push_back(static_cast<SystemT*>(this));
    }
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System()
    {
        SystemTable::Unregister(Kind, this);
        auto& list = Instances();
        list.erase(std::remove(list.begin(), list.end(), static_cast<SystemT*>(this)), list.end());
    }

    // The system of this kind that typed accessors and handles use; null when none exists.
    static SystemT* Instance() { return Instances().empty() ? nullptr : Instances().back(); }

    // The pool element at index, alive or not; null outside the pool.
    ComponentT* GetAt(int32_t index)
    {
        return static_cast<uint32_t>(index) < Pool.size() ? &Pool[static_cast<size_t>(index)] : nullptr;
    }

    int32_t Count() const { return static_cast<int32_t>(Pool.size()); }

    StablePool<ComponentT> Pool;
    std::vector<int32_t> FreeIndices;
    bool Paused = false;

protected:
    // Takes a slot for a new component of owner: the last freed index first (its element is
    // rebuilt with the kind's defaults, keeping its generation), else a new element at the end.
    // The slot's generation advances, so it counts the slot's uses.
    ComponentT& AddEntry(int32_t owner)
    {
        ComponentT* element = nullptr;
        int32_t index = 0;
        if (!FreeIndices.empty())
        {
            index = FreeIndices.back();
            FreeIndices.pop_back();
            element = &Pool[static_cast<size_t>(index)];
            const int32_t generation = element->Generation;
            std::destroy_at(element);
            ::new (static_cast<void*>(element)) ComponentT();
            element->Generation = generation;
        }
        else
        {
            index = static_cast<int32_t>(Pool.size());
            element = &Pool.emplace_back();
        }
        element->Reuse(index);
        element->OwnerIndex = owner;
        element->TypeId = SystemTable::TypeId(ToInt(Kind));
        return *element;
    }

    // Frees a live slot: Alive and Active cleared, index pushed on the free stack. The element
    // stays in the pool with its generation. A slot that is already free is left alone, so a
    // second removal can never hand one slot to two components.
    bool FreeEntry(int32_t index)
    {
        ComponentT* element = GetAt(index);
        if (!element || !element->Alive)
            return false;
        element->ClearFlags();
        FreeIndices.push_back(index);
        return true;
    }

    // Destroys every element and empties the pool and the free stack; indices and generations
    // start again, and handles made before no longer resolve.
    void ClearPool()
    {
        Pool.clear();
        FreeIndices.clear();
        AdvanceSceneEpoch();
    }

    const SystemIndex Kind;

private:
    static std::vector<SystemT*>& Instances()
    {
        static std::vector<SystemT*> instances;
        return instances;
    }
    static void RemoveThunk(void* system, int32_t index)
    {
        static_cast<SystemT*>(static_cast<System*>(system))->Remove(index);
    }
    static Component* GetThunk(void* system, int32_t index)
    {
        return static_cast<System*>(system)->GetAt(index);
    }
};
