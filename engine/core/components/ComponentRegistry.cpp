/*
 * Keeps component classes in an ordered map that owns the entries, plus a hash index of pointers
 * into it for fast lookup. Register updates both, Find reads the index alone, and BuildFieldTables
 * walks the map. Both containers are function-local statics, so registrations from other files'
 * static initialisers find them constructed.
 */
#include "engine/core/components/ComponentRegistry.h"

#include <cstddef>

std::map<uint32_t, ComponentTypeInfo>& ComponentRegistry::Table()
{
    // Created by the first registration, which runs during static initialisation.
    static std::map<uint32_t, ComponentTypeInfo> table;
    return table;
}

std::vector<const ComponentTypeInfo*>& ComponentRegistry::Index()
{
    static std::vector<const ComponentTypeInfo*> index;
    return index;
}

namespace
{
// Type ids are name hashes already; the multiply spreads ids that differ in high bits only.
size_t Slot(uint32_t typeId, size_t mask)
{
    return static_cast<size_t>((typeId * 0x9E3779B1u) >> 7) & mask;
}
} // namespace

void ComponentRegistry::Register(uint32_t typeId, ComponentTypeInfo::Builder fieldBuilder,
                                 ComponentTypeInfo::Builder activeBuilder, ComponentTypeInfo::Factory factory,
                                 const char* className, ComponentTypeInfo::FieldTableReader fields)
{
    if (!Table().emplace(typeId, ComponentTypeInfo{typeId, fieldBuilder, activeBuilder, factory, className, fields})
             .second)
        return;
    // At most a quarter full, so a probe ends after a slot or two.
    size_t size = 16;
    // Doubling keeps the size a power of two, as the masks need: 4 entries fit 16 slots, 5 need
    // 32.
    while (size < Table().size() * 4)
        size *= 2;
    std::vector<const ComponentTypeInfo*>& index = Index();
    // Emptied and refilled in full, because a new size changes the mask and so the slot of
    // existing entries.
    index.assign(size, nullptr);
    for (const auto& [id, info] : Table())
    {
        size_t slot = Slot(id, size - 1);
        while (index[slot])
            slot = (slot + 1) & (size - 1);
        index[slot] = &info;
    }
}

const ComponentTypeInfo* ComponentRegistry::Find(uint32_t typeId)
{
    const std::vector<const ComponentTypeInfo*>& index = Index();
    // Before any registration the mask below would wrap around and the probe would read outside
    // the table.
    if (index.empty())
        return nullptr;
    const size_t mask = index.size() - 1;
    // Follows the same probe order as Register; the free slots guarantee that an unknown id
    // reaches a null and ends the loop.
    for (size_t slot = Slot(typeId, mask);; slot = (slot + 1) & mask)
    {
        const ComponentTypeInfo* info = index[slot];
        if (!info || info->TypeId == typeId)
            return info;
    }
}

const std::map<uint32_t, ComponentTypeInfo>& ComponentRegistry::Entries()
{
    return Table();
}

void ComponentRegistry::BuildFieldTables()
{
    for (const auto& [id, info] : Table())
    {
        // Must run before the field builder so that "Active" comes first in the table.
        if (info.ActiveBuilder)
            info.ActiveBuilder();
        if (info.FieldBuilder)
            info.FieldBuilder();
    }
}
