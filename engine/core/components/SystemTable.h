#pragma once

#include <cstdint>

#include "engine/core/components/SystemIndex.h"

class Component;

// The process-wide table, indexed by SystemIndex, through which object code removes or reaches
// a component of any kind without knowing its class. Each system enters itself when it is
// constructed and leaves when it is destroyed; when several systems of one kind exist at once
// (a test's own beside the engine's) the newest is the one in the table until it goes. Entry 9
// stays empty.
struct SystemTableEntry
{
    using RemoveFunction = void (*)(void* system, int32_t index);
    using GetFunction = Component* (*)(void* system, int32_t index);

    void* System = nullptr;
    RemoveFunction Remove = nullptr;
    GetFunction Get = nullptr;
};

class SystemTable
{
public:
    static void Register(SystemIndex index, const SystemTableEntry& entry);
    static void Unregister(SystemIndex index, const void* system);

    // The current entry of that index; an empty entry outside 0..11 or when no system is there.
    static SystemTableEntry At(int32_t index);

    // The kind's remove function on the pool index; nothing when no system is entered.
    static void RemoveComponent(int32_t index, int32_t poolIndex);
    // The kind's get function: the pool element or null (also when no system is entered). It
    // does not look at the element's Alive flag.
    static Component* GetComponent(int32_t index, int32_t poolIndex);

    // The type id (HashName of the class name) of the engine component class of index 0 to 10;
    // all bits set for 9 and for anything else.
    static uint32_t TypeId(int32_t index);
    // The SystemIndex of an engine component class's type id, or -1 for any other id.
    static int32_t IndexOfTypeId(uint32_t typeId);
};
