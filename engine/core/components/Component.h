#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/objects/Entity.h"
#include "engine/core/components/FieldKind.h"

class GameObject;
struct FieldDescriptor;

// Base of every component, engine kinds and game components alike: the Entity data, the index
// of the owning GameObject and the type id (HashName of the class name). The virtual operations
// let scene files read and write fields without knowing the class; their order is fixed.
//
// A new Component is alive, inactive, unplaced (index -1, generation 0), without owner and
// without type id (all bits set). Copying keeps all of these, so a CompHandle resolves to a
// copy as it did to the original.
class Component : public Entity
{
public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
    virtual ~Component() = default;

    int32_t OwnerIndex = -1;
    uint32_t TypeId = 0xFFFFFFFFu;

    bool IsAliveAndActive() const { return Alive != 0 && Active != 0; }
    bool IsActive() const { return Active != 0; }
    void SetActive(bool active) { Active = active ? 1 : 0; }

    // The object record at the owner index (alive or not); null without owner or when the
    // index is outside the object table.
    GameObject* GetOwner() const;

    // Field access for scene files. No operation checks the field index: callers pass indices
    // below GetFieldCount.
    virtual int32_t GetFieldCount() const = 0;
    virtual void GetFieldText(int32_t field, std::string& out, std::stringstream& stream) = 0;
    virtual void SetFieldFromText(int32_t field, const std::string& text, std::stringstream& stream) = 0;
    virtual uint32_t GetFieldHash(int32_t field) const = 0;
    virtual const char* GetFieldName(int32_t field) const = 0;
    virtual FieldKind GetFieldKind(int32_t field) const = 0;
    virtual const char* GetClassName() const = 0;
    // The component as a field owner for the scene writer; null for a plain Component.
    virtual Component* AsSerializable() { return nullptr; }
    // The class's field table when the field operations above are exactly its descriptors'
    // (entry i is field i), so a reader can use the table directly; null otherwise.
    virtual const std::vector<FieldDescriptor>* GetFieldTable() const { return nullptr; }
};
