#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/components/Component.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/FieldDescriptor.h"
#include "engine/base/HashName.h"
#include "engine/core/components/SystemIndex.h"

// The field access of one component class T, answered from T's static field table, and T's
// type id. Every engine component class derives from its instance:
//     class Event : public EngineComponent<Event, EventSystem, ComponentNames::Event, 5>
// and game components through GameComponent, which puts CustomComponent underneath.
//
// T may declare `static void BuildFields()` appending its own descriptors with AddField; field
// 0 is always "Active". Both builders append only on their first call.
template <typename T, typename SystemT, const char* Name, int32_t Index>
class EngineComponent : public std::conditional_t<Index == ToInt(SystemIndex::CustomSystem), CustomComponent, Component>
{
public:
    using SystemType = SystemT;
    static constexpr int32_t SystemSlot = Index;
    static constexpr const char* ClassName = Name;
    // HashName of the class name, the id files and GameObject::AddComponent use.
    static constexpr uint32_t ClassTypeId = HashName(std::string_view(Name));

    static std::vector<FieldDescriptor>& FieldTable()
    {
        static std::vector<FieldDescriptor> table;
        return table;
    }
    static const std::vector<FieldDescriptor>& ReadFieldTable() { return FieldTable(); }

    static void AddField(const FieldDescriptor& descriptor) { FieldTable().push_back(descriptor); }

    // Appends "Active" (a flag, through IsActive and SetActive) on the first call only.
    static void BuildActiveField()
    {
        if (ActiveBuilt)
            return;
        ActiveBuilt = true;
        AddField(MakeFieldDescriptor<Component>("Active", FieldKind::Bool, &FieldDescriptor::BoolToText<Component>,
                                                &FieldDescriptor::BoolFromText<Component>, &Component::IsActive,
                                                &Component::SetActive));
    }

    // Runs T's field builder on the first call only.
    static void BuildOwnFields()
    {
        if (FieldsBuilt)
            return;
        FieldsBuilt = true;
        T::BuildFields();
    }

    // A class without fields of its own has only "Active".
    static void BuildFields() {}

    // Enters the class in the registry with its builders and the given factory; returns the type id.
    static uint32_t RegisterWith(ComponentTypeInfo::Factory factory)
    {
        ComponentRegistry::Register(ClassTypeId, &BuildOwnFields, &BuildActiveField, factory, Name, &ReadFieldTable);
        return ClassTypeId;
    }

    int32_t GetFieldCount() const final { return static_cast<int32_t>(FieldTable().size()); }
    void GetFieldText(int32_t field, std::string& out, std::stringstream& stream) override
    {
        FieldTable()[static_cast<size_t>(field)].ToText(this, out, stream);
    }
    void SetFieldFromText(int32_t field, const std::string& text, std::stringstream& stream) final
    {
        FieldTable()[static_cast<size_t>(field)].FromText(this, text, stream);
    }
    uint32_t GetFieldHash(int32_t field) const final { return FieldTable()[static_cast<size_t>(field)].NameHash; }
    const char* GetFieldName(int32_t field) const override { return FieldTable()[static_cast<size_t>(field)].Name; }
    FieldKind GetFieldKind(int32_t field) const override { return FieldTable()[static_cast<size_t>(field)].Kind; }
    const char* GetClassName() const override { return Name; }
    Component* AsSerializable() override { return this; }
    const std::vector<FieldDescriptor>* GetFieldTable() const final { return &FieldTable(); }

private:
    static inline bool ActiveBuilt = false;
    static inline bool FieldsBuilt = false;
};
