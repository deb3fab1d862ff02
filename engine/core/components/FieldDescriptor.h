#pragma once

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/components/FieldKind.h"

class Component;

// A member-function pointer of any component class, kept as its bytes (this-adjustment
// included) so that one descriptor type serves every class. Only the converter functions that
// were built for the same class and signature read it back.
struct MemberFunction
{
    alignas(8) unsigned char Bytes[16] = {};
    bool Set = false;

    template <typename M>
    static MemberFunction From(M member)
    {
        static_assert(std::is_member_function_pointer_v<M> && sizeof(M) <= sizeof(Bytes) &&
                      std::is_trivially_copyable_v<M>);
        MemberFunction f;
        std::memcpy(f.Bytes, &member, sizeof member);
        f.Set = member != nullptr;
        return f;
    }

    template <typename M>
    M As() const
    {
        M member;
        std::memcpy(&member, Bytes, sizeof member);
        return member;
    }
};

// One entry of a component class's static field table: how files name the field and how its
// value goes to and from text. Descriptors are built once at engine start and never change.
struct FieldDescriptor
{
    using ToTextFunction = void (*)(const FieldDescriptor&, Component*, std::string& out, std::stringstream& stream);
    // The text is a view of the field's value in place (a scene line, say), not a copy.
    using FromTextFunction = void (*)(const FieldDescriptor&, Component*, std::string_view text,
                                      std::stringstream& stream);

    const char* Name = "";
    uint32_t NameHash = 0;
    FieldKind Kind = FieldKind::Plain;
    ToTextFunction ToTextFn = nullptr;
    FromTextFunction FromTextFn = nullptr;
    uint32_t Reserved = 0;
    MemberFunction Getter;
    MemberFunction Setter;

    // Empties out, resets the stream to an empty buffer with a clear state, then writes the
    // field's value through the to-text function.
    void ToText(Component* component, std::string& out, std::stringstream& stream) const;
    // Clears the stream's error state (its buffer stays) and reads the field through the
    // from-text function.
    void FromText(Component* component, std::string_view text, std::stringstream& stream) const;

    // The text's leading integer, as a stream extraction reads it; 0 when there is none or it does
    // not fit. Unsigned: a leading minus wraps modulo 2^32.
    static int32_t TextToInt(std::string_view text);
    static uint32_t TextToUnsigned(std::string_view text);
    static float TextToFloat(std::string_view text);

    // Flags: written "0" or "1"; any other text reads as false. Getter bool() const, setter void(bool).
    template <typename C>
    static void BoolToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream& s);
    template <typename C>
    static void BoolFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s);

    // Numbers by value: getter V() const, setter void(V). Written with the stream's default
    // insertion; a text that does not begin with a number sets 0. Reading needs no stream.
    template <typename C, typename V>
    static void NumberToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream& s);
    template <typename C, typename V>
    static void NumberByValueFromText(const FieldDescriptor& d, Component* c, std::string_view text,
                                      std::stringstream& s);
};

// A descriptor for a field of class C with its getter and setter.
template <typename C, typename G, typename S>
FieldDescriptor MakeFieldDescriptor(const char* name, FieldKind kind, FieldDescriptor::ToTextFunction toText,
                                    FieldDescriptor::FromTextFunction fromText, G getter, S setter);

#include "engine/core/components/FieldDescriptor.inl"
