#pragma once

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/EngineComponent.h"
#include "engine/core/components/SystemIndex.h"

#include <cstdint>

class CameraSystem;

// The lens of a view into the scene: field of view and clip distances. The object's Transform
// places and aims the camera; the CameraSystem chooses which camera is active. Owned by the
// CameraSystem's pool.
class Camera : public EngineComponent<Camera, CameraSystem, ComponentNames::Camera, ToInt(SystemIndex::Camera)>
{
public:
    static constexpr SystemIndex Kind = SystemIndex::Camera;
    static constexpr float DefaultFieldOfView = 1.0470928f; // radians
    static constexpr float DefaultNearClip = 0.85f;
    static constexpr float DefaultFarClip = 1000.0f;
    static constexpr float MinFieldOfView = 0.03141593f; // 1.8 degrees
    static constexpr float MaxFieldOfView = 3.1101768f;  // 178.2 degrees
    static constexpr float MinClip = 0.001f;
    static constexpr float MaxClip = 4000.0f;

    float FieldOfVision = DefaultFieldOfView; // radians, within [MinFieldOfView, MaxFieldOfView]
    float NearClipDist = DefaultNearClip;     // within [MinClip, MaxClip]
    float FarClipDist = DefaultFarClip;       // within [MinClip, MaxClip]; may lie below the near distance

    // Owner and type id; the default lens.
    void Init(int32_t owner);

    // The field of view in degrees, as scene files and the tank cameras use it; the setter
    // clamps the radians to the allowed range.
    float GetFieldOfVision() const;
    void SetFieldOfVision(float degrees);
    float GetNearClip() const { return NearClipDist; }
    void SetNearClip(float distance);
    float GetFarClip() const { return FarClipDist; }
    void SetFarClip(float distance);

    // Enters the class in the ComponentRegistry with CameraSystem::Create; returns its type id.
    static uint32_t RegisterType();
    // "FieldOfVision", "NearClipDist", "FarClipDist", after "Active".
    static void BuildFields();
};

// The camera at a pool index of the current CameraSystem, or null.
Camera* ResolveComponentAt(const Camera*, int32_t index);
