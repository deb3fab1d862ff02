/*
 * Keeps one table of component types by id, filled by Register and read by Find and Entries;
 * BuildFieldTables then runs the builders of the registered types.
 */
#include "engine/core/ComponentRegistry.h"

std::map<uint32_t, ComponentTypeInfo>& ComponentRegistry::Table()
{
    // Created by the first registration, which runs during static initialisation.
    static std::map<uint32_t, ComponentTypeInfo> table;
    return table;
}

void ComponentRegistry::Register(uint32_t typeId, ComponentTypeInfo::Builder fieldBuilder,
                                 ComponentTypeInfo::Builder activeBuilder, ComponentTypeInfo::Factory factory,
                                 const char* className, ComponentTypeInfo::FieldTableReader fields)
{
    // emplace keeps the first entry when an id is registered twice.
    Table().emplace(typeId, ComponentTypeInfo{typeId, fieldBuilder, activeBuilder, factory, className, fields});
}

const ComponentTypeInfo* ComponentRegistry::Find(uint32_t typeId)
{
    auto it = Table().find(typeId);
    // Map nodes do not move, so the pointer survives later registrations.
    return it == Table().end() ? nullptr : &it->second;
}

const std::map<uint32_t, ComponentTypeInfo>& ComponentRegistry::Entries()
{
    return Table();
}

void ComponentRegistry::BuildFieldTables()
{
    for (const auto& [id, info] : Table())
    {
        // Within a type the active builder runs before the field builder.
        if (info.ActiveBuilder)
            info.ActiveBuilder();
        if (info.FieldBuilder)
            info.FieldBuilder();
    }
}
