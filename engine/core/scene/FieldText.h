#pragma once
// The text form of component fields, as scene and prefab files hold them, and the converter
// functions that field tables put in their descriptors.
//
// Numbers are written in the classic C locale: floats with six significant digits in the
// shorter of fixed and exponent notation (0.25, 1e+07), integers in decimal. Every converter
// reads only its own field's text: a value that does not convert sets that field's fallback
// (0, false, all components 0) and never reaches the fields after it. No converter reports.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/audio/AudioClip.h"
#include "engine/core/components/FieldDescriptor.h"
#include "engine/core/components/FieldKind.h"
#include "engine/core/scene/FieldTextScan.h"
#include "engine/base/math/Color.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

namespace FieldText
{

// Text forms of values.
std::string FormatFloat(float value);
std::string FormatSigned(int64_t value);
// A negative value is written as its 32-bit two's complement.
std::string FormatUnsigned(uint32_t value);
std::string FormatVec2(const Vec2& v);
std::string FormatVec3(const Vec3& v);
std::string FormatColor(const Color& c);

// Scanning for the file readers: blanks (line ends included) are skipped, then one value is
// taken and p moves past it; false, p unchanged, when none is there. Floats must be finite;
// integers give their sign and a magnitude capped just above 2^33.
bool ScanFloat(const char*& p, const char* end, float& out);
bool ScanInteger(const char*& p, const char* end, bool& negative, uint64_t& magnitude);

// ParseFloat, ParseSigned and ParseUnsigned are in FieldTextScan.h.

// "0" or "1"; any other number reads false (and is consumed), anything else fails.
inline bool ParseBool(std::string_view text, bool& out)
{
    int32_t value = 0;
    const bool ok = ParseSigned(text, value);
    out = ok && value == 1;
    return ok;
}
// Up to the given count of floats separated by blanks; missing trailing ones stay 0. False
// when not all were read.
inline bool ParseFloats(std::string_view text, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = 0.0f;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < count; ++i)
        if (!Scan::Float(p, end, out[i]))
            return false;
    return true;
}
inline Vec2 ParseVec2(std::string_view text)
{
    float v[2];
    ParseFloats(text, v, 2);
    return {v[0], v[1]};
}
inline Vec3 ParseVec3(std::string_view text)
{
    float v[3];
    ParseFloats(text, v, 3);
    return {v[0], v[1], v[2]};
}
inline Color ParseColor(std::string_view text)
{
    float v[4];
    ParseFloats(text, v, 4);
    return {v[0], v[1], v[2], v[3]};
}
// The first non-blank character, or 0.
char ParseChar(std::string_view text);

// The stored value of an enumerated kind read from text: ShaderType above 13 becomes 0,
// LightType above 2 becomes 1, ColliderType above 2 and EmitShape above 4 become 0 (compared
// unsigned); BlendState, RenderStyle and DepthStencilState are not checked.
int32_t ClampKindValue(FieldKind kind, int32_t value);

// A conversion stream in the classic locale with default settings.
void PrepareStream(std::stringstream& stream);

// Whether a name read from a file may become part of a path under Assets: not empty,
// not absolute, no drive letter and no "." or ".." segment.
bool IsSafeAssetName(std::string_view name);

// The prefab-reference text: the cached prefab's name for the hash ("" for 0 or an uncached
// hash); reading preloads the prefab and gives its hash, or 0 when it cannot be read.
std::string PrefabReferenceText(uint32_t hash);
uint32_t PrefabReferenceFromName(const std::string& name);

}  // namespace FieldText

// The shared family as the field tables and other code name it.
std::string FormatVec3Field(const Vec3& v);
std::string FormatColorField(const Color& c);
Color TextToColor(const std::string& text);

namespace FieldText
{
namespace detail
{
template <typename M>
struct MemberTraits;
template <typename C, typename R>
struct MemberTraits<R (C::*)() const>
{
    using Value = std::remove_cvref_t<R>;
};
template <typename C, typename A>
struct MemberTraits<void (C::*)(A)>
{
    using Value = std::remove_cvref_t<A>;
};

template <typename C, typename G>
auto Get(const FieldDescriptor& d, Component* c)
{
    auto getter = d.Getter.As<G>();
    return typename MemberTraits<G>::Value((static_cast<C*>(c)->*getter)());
}

template <typename C, typename S, typename V>
void Set(const FieldDescriptor& d, Component* c, V&& value)
{
    if (!d.Setter.Set)
        return;
    auto setter = d.Setter.As<S>();
    (static_cast<C*>(c)->*setter)(std::forward<V>(value));
}

template <typename V>
std::string Format(const V& value)
{
    if constexpr (std::is_same_v<V, bool>)
        return value ? "1" : "0";
    else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
        return FormatFloat(static_cast<float>(value));
    else if constexpr (std::is_enum_v<V>)
        return FormatSigned(static_cast<int64_t>(value));
    else if constexpr (std::is_unsigned_v<V>)
        return FormatUnsigned(static_cast<uint32_t>(value));
    else
        return FormatSigned(static_cast<int64_t>(value));
}
}  // namespace detail

// Converters. G is the getter's type, S the setter's; the defaults are the usual forms.
// Each from-text function uses only the text it is given; the stream is left alone.

template <typename C, typename G = float (C::*)() const>
void FloatToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = FormatFloat(static_cast<float>(detail::Get<C, G>(d, c)));
}
template <typename C, typename S = void (C::*)(const float&)>
void FloatFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    float v = 0.0f;
    ParseFloat(text, v);
    detail::Set<C, S>(d, c, v);
}
template <typename C, typename S = void (C::*)(float)>
void FloatByValueFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s)
{
    FloatFromText<C, S>(d, c, text, s);
}

// Signed integers of game classes.
template <typename C, typename G = int32_t (C::*)() const>
void IntToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = FormatSigned(static_cast<int64_t>(detail::Get<C, G>(d, c)));
}
template <typename C, typename S = void (C::*)(const int32_t&)>
void IntFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    int32_t v = 0;
    ParseSigned(text, v);
    using V = typename detail::MemberTraits<S>::Value;
    detail::Set<C, S>(d, c, static_cast<V>(v));
}
template <typename C, typename S = void (C::*)(int32_t)>
void IntByValueFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s)
{
    IntFromText<C, S>(d, c, text, s);
}

// Integers of engine classes: written unsigned, read back with their bits.
template <typename C, typename G = int32_t (C::*)() const>
void UIntToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = FormatUnsigned(static_cast<uint32_t>(detail::Get<C, G>(d, c)));
}
template <typename C, typename S = void (C::*)(const int32_t&)>
void UIntFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    uint32_t v = 0;
    ParseUnsigned(text, v);
    using V = typename detail::MemberTraits<S>::Value;
    detail::Set<C, S>(d, c, static_cast<V>(v));
}
template <typename C, typename S = void (C::*)(int32_t)>
void UIntByValueFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s)
{
    UIntFromText<C, S>(d, c, text, s);
}

template <typename C, typename G = bool (C::*)() const>
void BoolToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = detail::Get<C, G>(d, c) ? "1" : "0";
}
template <typename C, typename S = void (C::*)(bool)>
void BoolFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    bool v = false;
    ParseBool(text, v);
    detail::Set<C, S>(d, c, v);
}
template <typename C, typename S = void (C::*)(const bool&)>
void BoolRefFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s)
{
    BoolFromText<C, S>(d, c, text, s);
}

// Text fields keep every blank.
template <typename C, typename G = const std::string& (C::*)() const>
void StringToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = detail::Get<C, G>(d, c);
}
template <typename C, typename S = void (C::*)(const std::string&)>
void StringFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    detail::Set<C, S>(d, c, std::string(text));
}
template <typename C, typename S = void (C::*)(std::string)>
void StringByValueFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s)
{
    StringFromText<C, S>(d, c, text, s);
}

// Zero-terminated texts, also enumerations written by name: nothing for a null text.
template <typename C, typename G = const char* (C::*)() const>
void CStringToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    auto getter = d.Getter.As<G>();
    const char* text = (static_cast<C*>(c)->*getter)();
    out = text ? text : "";
}
template <typename C, typename S = void (C::*)(const char*)>
void CStringFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    if (!d.Setter.Set)
        return;
    auto setter = d.Setter.As<S>();
    (static_cast<C*>(c)->*setter)(std::string(text).c_str());
}

template <typename C, typename G = char (C::*)() const>
void CharToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    const char v = detail::Get<C, G>(d, c);
    out = v ? std::string(1, v) : std::string();
}
template <typename C, typename S = void (C::*)(char)>
void CharFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    detail::Set<C, S>(d, c, ParseChar(text));
}

template <typename C, typename G = Vec2 (C::*)() const>
void Vec2ToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = FormatVec2(detail::Get<C, G>(d, c));
}
template <typename C, typename S = void (C::*)(Vec2)>
void Vec2ByValueFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    detail::Set<C, S>(d, c, ParseVec2(text));
}
template <typename C, typename S = void (C::*)(const Vec2&)>
void Vec2FromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s)
{
    Vec2ByValueFromText<C, S>(d, c, text, s);
}

template <typename C, typename G = Vec3 (C::*)() const>
void Vec3ToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = FormatVec3(detail::Get<C, G>(d, c));
}
template <typename C, typename S = void (C::*)(Vec3)>
void Vec3FromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    detail::Set<C, S>(d, c, ParseVec3(text));
}
template <typename C, typename S = void (C::*)(const Vec3&)>
void Vec3RefFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s)
{
    Vec3FromText<C, S>(d, c, text, s);
}

template <typename C, typename G = Color (C::*)() const>
void ColorToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = FormatColor(detail::Get<C, G>(d, c));
}
template <typename C, typename S = void (C::*)(const Color&)>
void ColorFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    detail::Set<C, S>(d, c, ParseColor(text));
}
template <typename C, typename S = void (C::*)(Color)>
void ColorByValueFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s)
{
    ColorFromText<C, S>(d, c, text, s);
}

// Enumerated kinds held as integers or enums: decimal, clamped by the descriptor's kind.
template <typename C, typename G>
void EnumToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = FormatSigned(static_cast<int64_t>(detail::Get<C, G>(d, c)));
}
template <typename C, typename S>
void EnumFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    int32_t v = 0;
    ParseSigned(text, v);
    using V = typename detail::MemberTraits<S>::Value;
    detail::Set<C, S>(d, c, static_cast<V>(ClampKindValue(d.Kind, v)));
}

// Prefab references hold the HashName of the prefab's name.
template <typename C, typename G = uint32_t (C::*)() const>
void PrefabRefToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = PrefabReferenceText(static_cast<uint32_t>(detail::Get<C, G>(d, c)));
}
template <typename C, typename S = void (C::*)(uint32_t)>
void PrefabRefFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    detail::Set<C, S>(d, c, PrefabReferenceFromName(std::string(text)));
}
template <typename C, typename S = void (C::*)(const uint32_t&)>
void PrefabRefRefFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream& s)
{
    PrefabRefFromText<C, S>(d, c, text, s);
}

// Sound clips by name: read as a clip of that name with both flags clear and nothing loaded.
template <typename C, typename G = const AudioClip& (C::*)() const>
void AudioClipToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    auto getter = d.Getter.As<G>();
    out = (static_cast<C*>(c)->*getter)().Name;
}
template <typename C, typename S = void (C::*)(const AudioClip&)>
void AudioClipRefFromText(const FieldDescriptor& d, Component* c, std::string_view text, std::stringstream&)
{
    detail::Set<C, S>(d, c, AudioClip(std::string(text)));
}

// The to-text function of a value of any plain kind through a by-value getter.
template <typename C, typename G>
void ValueToText(const FieldDescriptor& d, Component* c, std::string& out, std::stringstream&)
{
    out = detail::Format(detail::Get<C, G>(d, c));
}

}  // namespace FieldText

// The from-text function of a read-only field: the text read is dropped.
inline void EmptyHandlerArg(const FieldDescriptor&, Component*, std::string_view, std::stringstream&)
{
}
