#pragma once

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/EngineComponent.h"
#include "engine/core/components/SystemIndex.h"
#include "engine/base/math/Color.h"

#include <cstdint>

class LightSystem;

enum class LightType : int32_t
{
    Directional = 0,
    Point = 1,
    Spot = 2,
};

// A light on its object: the object's Transform gives its position and direction (world
// forward), the component its colour, kind, intensity, range, cone and whether it casts the
// shadow (directional lights only). Owned by the LightSystem's pool.
class Light : public EngineComponent<Light, LightSystem, ComponentNames::Light, ToInt(SystemIndex::Light)>
{
public:
    static constexpr SystemIndex Kind = SystemIndex::Light;

    ::Color Color{1.0f, 1.0f, 1.0f, 1.0f}; // only r, g and b light the scene
    ::LightType LightType = ::LightType::Directional;
    float Intensity = 1.0f;
    float Range = 5.0f;           // world units, point and spot lights
    float ConeAngle = 0.7853982f; // radians, the whole cone of a spot light
    bool CastShadows = false;

    // Owner and type id; the default light.
    void Init(int32_t owner);

    ::Color GetColor() const { return Color; }
    void SetColor(const ::Color& color) { Color = color; }
    ::LightType GetLightType() const { return LightType; }
    void SetLightType(::LightType type) { LightType = type; }
    float GetIntensity() const { return Intensity; }
    void SetIntensity(float intensity) { Intensity = intensity; }
    float GetRange() const { return Range; }
    void SetRange(float range) { Range = range; }
    // In degrees, as scene files write it; not clamped.
    float GetConeAngleDegrees() const;
    void SetConeAngleDegrees(float degrees);
    bool GetCastShadows() const { return CastShadows; }
    void SetCastShadows(bool cast) { CastShadows = cast; }

    // Enters the class in the ComponentRegistry with LightSystem::Create; returns its type id.
    static uint32_t RegisterType();
    // "Color", "LightType", "Intensity", "Range", "ConeAngle", "CastShadows", after "Active".
    static void BuildFields();
};

// The light at a pool index of the current LightSystem, or null.
Light* ResolveComponentAt(const Light*, int32_t index);
