#pragma once

#include <cstdint>
#include <map>
#include <vector>

class Component;
struct FieldDescriptor;

// What the registry knows of one component class.
struct ComponentTypeInfo
{
    using Builder = void (*)();
    using Factory = Component* (*)(int32_t ownerIndex);
    using FieldTableReader = const std::vector<FieldDescriptor>& (*)();

    uint32_t TypeId = 0;                 // HashName of the class name
    Builder FieldBuilder = nullptr;      // appends the class's own field descriptors
    Builder ActiveBuilder = nullptr;     // appends the "Active" descriptor, once
    Factory Create = nullptr;            // creates a component of the class for an object
    const char* ClassName = nullptr;
    // The class's field table ("Active" first once built), for tools that need the field names
    // without making a component; null for a class without a table.
    FieldTableReader Fields = nullptr;
};

// The process-wide map from class-name hash to class, filled by start-up registrations before
// the program's main function runs and kept to the end of the run.
class ComponentRegistry
{
public:
    // The first registration of a type id stays; a later one with the same id is ignored.
    static void Register(uint32_t typeId, ComponentTypeInfo::Builder fieldBuilder,
                         ComponentTypeInfo::Builder activeBuilder, ComponentTypeInfo::Factory factory,
                         const char* className, ComponentTypeInfo::FieldTableReader fields = nullptr);
    // The class registered under the id, or null.
    static const ComponentTypeInfo* Find(uint32_t typeId);
    static const std::map<uint32_t, ComponentTypeInfo>& Entries();

    // Fills every registered class's field table: for each entry, its Active builder, then its
    // field builder. Both builders append only on their first call, so a second engine start
    // leaves the tables as they are.
    static void BuildFieldTables();

private:
    static std::map<uint32_t, ComponentTypeInfo>& Table();
    // Open addressing over the map's entries (whose addresses never move), rebuilt at each new
    // registration: Find runs for every component a scene file makes.
    static std::vector<const ComponentTypeInfo*>& Index();
};
