#pragma once
// Start-up registration: one line per component class, in the class's own source file,
//     REGISTER_COMPONENT(TimedDestroy);
// enters the class in the ComponentRegistry by the hash of its name before main runs, so scene
// files and GameObject::AddComponent can create it. The registry is built on first use and the
// ids are computed at compile time, so the order between files does not matter. The game's
// libraries are linked whole, and the registration object is marked used, so the linker never
// drops a class that nothing else names.

#include <cstdint>

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/events/EventType.h"
#include "engine/base/HashName.h"

#define QW_REGISTRATION_CONCAT2(a, b) a##b
#define QW_REGISTRATION_CONCAT(a, b) QW_REGISTRATION_CONCAT2(a, b)

// A class with a static RegisterType() (every GameComponent, and the engine classes built on
// EngineComponent) that returns its type id.
#define REGISTER_COMPONENT(Class)                                                                    \
    [[gnu::used]] static const uint32_t QW_REGISTRATION_CONCAT(RegisteredTypeId_, Class) = \
        Class::RegisterType()

// An engine class that keeps its own field access: its registered name and its factory.
#define REGISTER_ENGINE_COMPONENT(Class, Name, Factory)                                           \
    [[gnu::used]] static const uint32_t QW_REGISTRATION_CONCAT(RegisteredTypeId_, Class) = \
        RegisterComponentClass(Name, Factory)

// Enters a class whose fields need no table building; returns its type id.
inline uint32_t RegisterComponentClass(const char* name, ComponentTypeInfo::Factory factory)
{
    const uint32_t id = HashName(std::string_view(name));
    ComponentRegistry::Register(id, nullptr, nullptr, factory, name);
    return id;
}

// The keys of an event type with codes fixed in the program, prepared at compile time:
//     PREPARE_EVENT_KEYS(StandardGateEventType, 1, 2, 3, 4);
// gives StandardGateEventTypeKeys.Keys[0..3], each {HashName("StandardGateEventType"), code}.
template <const char* Name, int32_t... Codes>
struct PreparedEventKeys
{
    static constexpr const char* TypeName = Name;
    static constexpr uint32_t TypeId = HashName(std::string_view(Name));
    // Sized explicitly: clang cannot index an array of deduced size in a constant expression.
    static constexpr EventKey Keys[sizeof...(Codes)] = {EventKey{TypeId, Codes}...};
    static constexpr int32_t Count = sizeof...(Codes);
};

#define PREPARE_EVENT_KEYS(Type, ...) \
    inline constexpr PreparedEventKeys<EventNames::Type, __VA_ARGS__> QW_REGISTRATION_CONCAT(Type, Keys) {}
