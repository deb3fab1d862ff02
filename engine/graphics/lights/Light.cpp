/*
 * Sets a light's defaults, registers the component and describes its fields as pairs of text
 * converters and accessors. The cone angle is the one value with two units: radians in the member,
 * degrees in the text.
 */
#include "engine/graphics/lights/Light.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/components/Registration.h"
#include "engine/core/components/SystemTable.h"
#include "engine/base/math/MathUtil.h"
#include "engine/graphics/lights/LightSystem.h"

REGISTER_COMPONENT(Light);

void Light::Init(int32_t owner)
{
    // A pool slot may have held an earlier light, so the members are set here again instead of
    // relying on their initialisers.
    OwnerIndex = owner;
    TypeId = SystemTable::TypeId(ToInt(SystemIndex::Light));
    Color = ::Color(1.0f, 1.0f, 1.0f, 1.0f);
    LightType = ::LightType::Directional;
    Intensity = 1.0f;
    Range = 5.0f;
    // A quarter of pi, which GetConeAngleDegrees returns as 45.
    ConeAngle = 0.7853982f;
    CastShadows = false;
}

float Light::GetConeAngleDegrees() const
{
    return ConeAngle * RadToDeg;
}

void Light::SetConeAngleDegrees(float degrees)
{
    ConeAngle = degrees * DegToRad;
}

uint32_t Light::RegisterType()
{
    return RegisterWith(&LightSystem::Create);
}

void Light::BuildFields()
{
    using namespace FieldText;
    using L = Light;
    AddField(MakeFieldDescriptor<L>("Color", FieldKind::Color, &ColorToText<L>, &ColorFromText<L>, &L::GetColor,
                                    &L::SetColor));
    // The kind reads any value outside 0..2 as Point.
    AddField(MakeFieldDescriptor<L>("LightType", FieldKind::LightType, &EnumToText<L, ::LightType (L::*)() const>,
                                    &EnumFromText<L, void (L::*)(::LightType)>, &L::GetLightType, &L::SetLightType));
    AddField(MakeFieldDescriptor<L>("Intensity", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>,
                                    &L::GetIntensity, &L::SetIntensity));
    AddField(MakeFieldDescriptor<L>("Range", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>, &L::GetRange,
                                    &L::SetRange));
    // Bound to the degree accessors: with the raw member, a scene's 45 would be taken as 45
    // radians.
    AddField(MakeFieldDescriptor<L>("ConeAngle", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>,
                                    &L::GetConeAngleDegrees, &L::SetConeAngleDegrees));
    AddField(MakeFieldDescriptor<L>("CastShadows", FieldKind::Bool, &BoolToText<L>, &BoolFromText<L>,
                                    &L::GetCastShadows, &L::SetCastShadows));
}

// The unnamed pointer is not read; its type selects this overload for lights.
Light* ResolveComponentAt(const Light*, int32_t index)
{
    LightSystem* system = LightSystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}
