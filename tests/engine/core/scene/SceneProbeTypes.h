/*
 * Supplies two game components whose fields cover the text converters, so that scene code can be
 * tested without real game classes. Each class lists its fields in BuildFields, where a descriptor
 * ties a name to a pair of converters and to the getter and setter they go through. Scene text
 * addresses a field by the hash of that name, not by the C++ member. The field tables have to be
 * built before a probe is read or written by field.
 */
#pragma once
// Test-only game components with a field of every text form (also used by the fuzz targets).

#include <cstring>
#include <string>

#include "engine/core/audio/AudioClip.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/base/math/Color.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

namespace scenetest
{
namespace Names
{
// These are arrays with linkage because a string literal cannot be a template argument. Their own
// namespace lets them share names with the classes below.
inline constexpr char FieldProbe[] = "SceneFieldProbe";
inline constexpr char LinkProbe[] = "SceneLinkProbe";
}  // namespace Names

// Holds plain members with a getter and setter each, ReadOnly aside, so a test can look at a
// member directly after the text has gone in through the setter. The initial values matter: a
// field with no line in the text keeps its own, and SceneFileTest.cpp expects Count to be 7 and
// relies on Label not starting empty.
class FieldProbe : public GameComponent<FieldProbe, Names::FieldProbe>
{
public:
    float Speed = 1.5f;
    int32_t Count = 7;
    // Signed like Count, but BuildFields gives it the unsigned converters, so the two cover
    // different number forms over one member type.
    int32_t Bits = 3;
    std::string Label = "label";
    bool Enabled = true;
    Vec2 Uv{0.5f, 0.5f};
    Vec3 Offset{1.0f, 2.0f, 3.0f};
    Color Tint{1.0f, 1.0f, 1.0f, 1.0f};
    char Letter = 'x';
    // This and the next four are registered as enum kinds, under names that differ from the
    // members: Shader is "ShaderType" in the table, Light is "LightType", Blend is "BlendState".
    int32_t Shader = 2;
    int32_t Light = 0;
    int32_t Blend = 0;
    int32_t Collider = 1;
    int32_t Emit = 1;
    uint32_t Prefab = 0;
    AudioClip Clip{"beep.wav"};
    int32_t Mode = 0;  // by name: "MODE_A", "MODE_B"
    uint32_t ReadOnly = 42;

    float GetSpeed() const { return Speed; }
    void SetSpeed(float v) { Speed = v; }
    int32_t GetCount() const { return Count; }
    void SetCount(int32_t v) { Count = v; }
    int32_t GetBits() const { return Bits; }
    void SetBits(int32_t v) { Bits = v; }
    // Hands out a reference to the member, so it changes with the next SetLabel and ends with the
    // component.
    const std::string& GetLabel() const { return Label; }
    void SetLabel(const std::string& v) { Label = v; }
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool v) { Enabled = v; }
    Vec2 GetUv() const { return Uv; }
    void SetUv(Vec2 v) { Uv = v; }
    Vec3 GetOffset() const { return Offset; }
    void SetOffset(const Vec3& v) { Offset = v; }
    Color GetTint() const { return Tint; }
    void SetTint(const Color& v) { Tint = v; }
    char GetLetter() const { return Letter; }
    void SetLetter(char v) { Letter = v; }
    int32_t GetShader() const { return Shader; }
    void SetShader(int32_t v) { Shader = v; }
    int32_t GetLight() const { return Light; }
    void SetLight(int32_t v) { Light = v; }
    int32_t GetBlend() const { return Blend; }
    void SetBlend(int32_t v) { Blend = v; }
    int32_t GetCollider() const { return Collider; }
    void SetCollider(int32_t v) { Collider = v; }
    int32_t GetEmit() const { return Emit; }
    void SetEmit(int32_t v) { Emit = v; }
    uint32_t GetPrefab() const { return Prefab; }
    void SetPrefab(uint32_t v) { Prefab = v; }
    const AudioClip& GetClip() const { return Clip; }
    void SetClip(const AudioClip& v) { Clip = v; }
    // Any Mode other than 0 or 1 gives null, so the text converter can meet a getter with no name
    // to offer.
    const char* GetMode() const { return Mode == 1 ? "MODE_B" : Mode == 0 ? "MODE_A" : nullptr; }
    // Matches whole names, case included: "MODE_B" stores 1, "MODE_A" stores 0, and anything else,
    // such as "mode_b", stores -1, after which GetMode returns null. The argument must not be
    // null, as strcmp reads it.
    void SetMode(const char* v) { Mode = std::strcmp(v, "MODE_B") == 0 ? 1 : std::strcmp(v, "MODE_A") == 0 ? 0 : -1; }
    uint32_t GetReadOnly() const { return ReadOnly; }

    // Adds the fields one by one. The string in each descriptor is what gets hashed, so renaming
    // one makes lines in existing scene text miss it, while renaming a member does not.
    // SceneFileTest.cpp checks the number of fields in a saved block, so a field added here
    // changes that too.
    static void BuildFields()
    {
        using namespace FieldText;
        using P = FieldProbe;
        AddField(MakeFieldDescriptor<P>("Speed", FieldKind::Plain, &FloatToText<P>, &FloatByValueFromText<P>,
                                        &P::GetSpeed, &P::SetSpeed));
        AddField(MakeFieldDescriptor<P>("Count", FieldKind::Plain, &IntToText<P>, &IntByValueFromText<P>,
                                        &P::GetCount, &P::SetCount));
        AddField(MakeFieldDescriptor<P>("Bits", FieldKind::Plain, &UIntToText<P>, &UIntByValueFromText<P>,
                                        &P::GetBits, &P::SetBits));
        AddField(MakeFieldDescriptor<P>("Label", FieldKind::Plain, &StringToText<P>, &StringFromText<P>,
                                        &P::GetLabel, &P::SetLabel));
        AddField(MakeFieldDescriptor<P>("Enabled", FieldKind::Bool, &BoolToText<P>, &FieldText::BoolFromText<P>,
                                        &P::GetEnabled, &P::SetEnabled));
        AddField(MakeFieldDescriptor<P>("Uv", FieldKind::Vec2, &Vec2ToText<P>, &Vec2ByValueFromText<P>, &P::GetUv,
                                        &P::SetUv));
        // The converter goes with the way the setter takes its value: SetOffset takes a const
        // reference and has the Ref form, while SetUv above takes a copy and has the ByValue form.
        AddField(MakeFieldDescriptor<P>("Offset", FieldKind::Vec3, &Vec3ToText<P>, &Vec3RefFromText<P>,
                                        &P::GetOffset, &P::SetOffset));
        AddField(MakeFieldDescriptor<P>("Tint", FieldKind::Color, &ColorToText<P>, &ColorFromText<P>, &P::GetTint,
                                        &P::SetTint));
        AddField(MakeFieldDescriptor<P>("Letter", FieldKind::Plain, &CharToText<P>, &CharFromText<P>,
                                        &P::GetLetter, &P::SetLetter));
        using IntGet = int32_t (P::*)() const;
        using IntSet = void (P::*)(int32_t);
        // The five enum fields share one pair of converters, told the getter and setter types
        // through the aliases above. Only the FieldKind differs between them, so a wrong kind here
        // would still compile.
        AddField(MakeFieldDescriptor<P>("ShaderType", FieldKind::ShaderType, &EnumToText<P, IntGet>,
                                        &EnumFromText<P, IntSet>, &P::GetShader, &P::SetShader));
        AddField(MakeFieldDescriptor<P>("LightType", FieldKind::LightType, &EnumToText<P, IntGet>,
                                        &EnumFromText<P, IntSet>, &P::GetLight, &P::SetLight));
        AddField(MakeFieldDescriptor<P>("BlendState", FieldKind::BlendState, &EnumToText<P, IntGet>,
                                        &EnumFromText<P, IntSet>, &P::GetBlend, &P::SetBlend));
        AddField(MakeFieldDescriptor<P>("ColliderType", FieldKind::ColliderType, &EnumToText<P, IntGet>,
                                        &EnumFromText<P, IntSet>, &P::GetCollider, &P::SetCollider));
        AddField(MakeFieldDescriptor<P>("EmitShape", FieldKind::EmitShape, &EnumToText<P, IntGet>,
                                        &EnumFromText<P, IntSet>, &P::GetEmit, &P::SetEmit));
        AddField(MakeFieldDescriptor<P>("Prefab", FieldKind::PrefabReference, &PrefabRefToText<P>,
                                        &PrefabRefFromText<P>, &P::GetPrefab, &P::SetPrefab));
        AddField(MakeFieldDescriptor<P>("Clip", FieldKind::AudioClip, &AudioClipToText<P>,
                                        &AudioClipRefFromText<P>, &P::GetClip, &P::SetClip));
        AddField(MakeFieldDescriptor<P>("Mode", FieldKind::Plain, &CStringToText<P>, &CStringFromText<P>,
                                        &P::GetMode, &P::SetMode));
        // There is no setter to pass, so this descriptor is filled in by hand. Name and NameHash
        // must come from the same string, because a field line is matched by hash. The getter type
        // is spelled out since it returns uint32_t, unlike IntGet.
        FieldDescriptor readOnly;
        readOnly.Name = "ReadOnly";
        readOnly.NameHash = HashName("ReadOnly");
        readOnly.ToTextFn = &UIntToText<P, uint32_t (P::*)() const>;
        readOnly.FromTextFn = &EmptyHandlerArg;
        readOnly.Getter = MemberFunction::From(&P::GetReadOnly);
        AddField(readOnly);
    }

    // The index of a field by name, -1 when there is none.
    int32_t FieldIndex(const char* name) const
    {
        // Compares the registered names exactly, so "ShaderType" is found and the member name
        // "Shader" is not. With two equal names the lower index wins.
        for (int32_t i = 0; i < GetFieldCount(); ++i)
            if (std::strcmp(GetFieldName(i), name) == 0)
                return i;
        return -1;
    }
};

// A second class with one prefab reference, for nesting prefabs.
class LinkProbe : public GameComponent<LinkProbe, Names::LinkProbe>
{
public:
    // Starts at 0, like FieldProbe::Prefab, and is the only field this class adds.
    uint32_t Target = 0;
    uint32_t GetTarget() const { return Target; }
    void SetTarget(uint32_t v) { Target = v; }
    static void BuildFields()
    {
        // The converters are templates on the component class, so this class needs instances of
        // its own even though FieldProbe registers the same kind.
        AddField(MakeFieldDescriptor<LinkProbe>("Target", FieldKind::PrefabReference,
                                                &FieldText::PrefabRefToText<LinkProbe>,
                                                &FieldText::PrefabRefFromText<LinkProbe>, &LinkProbe::GetTarget,
                                                &LinkProbe::SetTarget));
    }
};

}  // namespace scenetest
