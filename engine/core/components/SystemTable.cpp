/*
 * Keeps a stack of entries for each system kind and forwards removals and lookups to the entry on
 * top. Systems push their entry on construction and withdraw it on destruction, so the top is the
 * newest one still alive. Type ids come from a separate constant array and need no system.
 */
#include "engine/core/components/SystemTable.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/base/HashName.h"

namespace
{
using EntryStack = std::vector<SystemTableEntry>;

// Function-local so that systems constructed during static initialisation find it ready.
std::array<EntryStack, SystemTableSize>& Entries()
{
    static std::array<EntryStack, SystemTableSize> entries;
    return entries;
}

// Position equals the SystemIndex value, so the order must follow that enum: Transform, 10, comes
// last, after the filler for 9.
constexpr std::array<uint32_t, EngineComponentSlots> EngineTypeIds = {
    HashName("Renderer"),    HashName("Camera"), HashName("Animation3D"),    HashName("Audio"),
    HashName("Collision3D"), HashName("Event"),  HashName("Light"),          HashName("ParticleSystem"),
    HashName("RigidBody"),   0xFFFFFFFFu,        HashName("Transform")};
} // namespace

void SystemTable::Register(SystemIndex index, const SystemTableEntry& entry)
{
    Entries()[ToInt(index)].push_back(entry);
}

void SystemTable::Unregister(SystemIndex index, const void* system)
{
    EntryStack& stack = Entries()[ToInt(index)];
    // Matching by address lets a system leave from anywhere in the stack; if the newest goes, the
    // one beneath becomes current.
    stack.erase(std::remove_if(stack.begin(), stack.end(),
                               [system](const SystemTableEntry& e) { return e.System == system; }),
                stack.end());
}

SystemTableEntry SystemTable::At(int32_t index)
{
    if (index < 0 || index >= SystemTableSize || Entries()[index].empty())
        return {};
    return Entries()[index].back();
}

void SystemTable::RemoveComponent(int32_t index, int32_t poolIndex)
{
    const SystemTableEntry entry = At(index);
    if (entry.Remove)
        entry.Remove(entry.System, poolIndex);
}

Component* SystemTable::GetComponent(int32_t index, int32_t poolIndex)
{
    const SystemTableEntry entry = At(index);
    return entry.Get ? entry.Get(entry.System, poolIndex) : nullptr;
}

uint32_t SystemTable::TypeId(int32_t index)
{
    // Index 11 has a table entry but no single type id, since each game class has its own.
    if (index < 0 || index >= EngineComponentSlots)
        return 0xFFFFFFFFu;
    return EngineTypeIds[index];
}

int32_t SystemTable::IndexOfTypeId(uint32_t typeId)
{
    // The filler at 9 has this value, so the search would otherwise return 9.
    if (typeId == 0xFFFFFFFFu)
        return -1;
    for (int32_t i = 0; i < EngineComponentSlots; ++i)
        if (EngineTypeIds[i] == typeId)
            return i;
    return -1;
}
