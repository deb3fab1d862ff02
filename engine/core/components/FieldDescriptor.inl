// Template bodies of FieldDescriptor.h.
#include "engine/core/scene/FieldTextScan.h"
#include "engine/base/HashName.h"

// Inline: a scene file's flags and numbers come through here.
inline int32_t FieldDescriptor::TextToInt(std::string_view text)
{
    int32_t value = 0;
    FieldText::ParseSigned(text, value);
    return value;
}

inline uint32_t FieldDescriptor::TextToUnsigned(std::string_view text)
{
    uint32_t value = 0;
    FieldText::ParseUnsigned(text, value);
    return value;
}

inline float FieldDescriptor::TextToFloat(std::string_view text)
{
    float value = 0.0f;
    FieldText::ParseFloat(text, value);
    return value;
}

inline void FieldDescriptor::FromText(Component* component, std::string_view text, std::stringstream& stream) const
{
    // A stream that is still good has nothing to clear (clearing it would only cost a call).
    if (stream.rdstate() != std::ios_base::goodbit)
        stream.clear();
    if (FromTextFn)
        FromTextFn(*this, component, text, stream);
}

template <typename C>
void FieldDescriptor::BoolToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream& s)
{
    auto getter = d.Getter.As<bool (C::*)() const>();
    s << ((static_cast<C*>(c)->*getter)() ? 1 : 0);
    out = s.str();
}

template <typename C>
void FieldDescriptor::BoolFromText(const FieldDescriptor& d, Component* c, std::string_view text,
                                   std::stringstream& s)
{
    (void)s;
    auto setter = d.Setter.As<void (C::*)(bool)>();
    (static_cast<C*>(c)->*setter)(TextToInt(text) == 1);
}

template <typename C, typename V>
void FieldDescriptor::NumberToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream& s)
{
    auto getter = d.Getter.As<V (C::*)() const>();
    s << (static_cast<C*>(c)->*getter)();
    out = s.str();
}

template <typename C, typename V>
void FieldDescriptor::NumberByValueFromText(const FieldDescriptor& d, Component* c, std::string_view text,
                                            std::stringstream& s)
{
    (void)s;
    static_assert(std::is_arithmetic_v<V> && sizeof(V) <= 4, "numbers of at most 32 bits");
    V value{};
    if constexpr (std::is_floating_point_v<V>)
        value = static_cast<V>(TextToFloat(text));
    else if constexpr (std::is_unsigned_v<V>)
        value = static_cast<V>(TextToUnsigned(text));
    else
        value = static_cast<V>(TextToInt(text));
    auto setter = d.Setter.As<void (C::*)(V)>();
    (static_cast<C*>(c)->*setter)(value);
}

template <typename C, typename G, typename S>
FieldDescriptor MakeFieldDescriptor(const char* name, FieldKind kind, FieldDescriptor::ToTextFunction toText,
                                    FieldDescriptor::FromTextFunction fromText, G getter, S setter)
{
    FieldDescriptor d;
    d.Name = name;
    d.NameHash = HashName(name);
    d.Kind = kind;
    d.ToTextFn = toText;
    d.FromTextFn = fromText;
    d.Getter = MemberFunction::From(getter);
    d.Setter = MemberFunction::From(setter);
    return d;
}
