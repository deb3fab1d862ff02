/*
 * Holds the view angle and clip distances of a camera and exposes them as text fields. The angle
 * is stored in radians, but its getter and setter speak degrees, as do the fields built on them.
 * The setters clamp, while Init writes the defaults directly.
 */
#include "engine/graphics/camera/Camera.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/components/Registration.h"
#include "engine/core/components/SystemTable.h"
#include "engine/base/math/MathUtil.h"
#include "engine/graphics/camera/CameraSystem.h"

#include <algorithm>

REGISTER_COMPONENT(Camera);

namespace
{
// A NaN (code may compute one) takes the low end instead of staying out of range.
float ClampOrLowest(float value, float low, float high)
{
    return value >= low ? std::min(value, high) : low;
}
} // namespace

void Camera::Init(int32_t owner)
{
    OwnerIndex = owner;
    TypeId = SystemTable::TypeId(ToInt(SystemIndex::Camera));
    FieldOfVision = DefaultFieldOfView;
    NearClipDist = DefaultNearClip;
    FarClipDist = DefaultFarClip;
}

float Camera::GetFieldOfVision() const
{
    return FieldOfVision * RadToDeg;
}

void Camera::SetFieldOfVision(float degrees)
{
    // Degrees are converted before clamping because the limits are in radians; 90 degrees is
    // compared and stored as about 1.571.
    FieldOfVision = ClampOrLowest(degrees * DegToRad, MinFieldOfView, MaxFieldOfView);
}

void Camera::SetNearClip(float distance)
{
    NearClipDist = ClampOrLowest(distance, MinClip, MaxClip);
}

void Camera::SetFarClip(float distance)
{
    FarClipDist = ClampOrLowest(distance, MinClip, MaxClip);
}

uint32_t Camera::RegisterType()
{
    return RegisterWith(&CameraSystem::Create);
}

void Camera::BuildFields()
{
    using namespace FieldText;
    using C = Camera;
    // The descriptor is given the accessors and not the member, so a value read from text is
    // converted and clamped like one set by code.
    AddField(MakeFieldDescriptor<C>("FieldOfVision", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetFieldOfVision, &C::SetFieldOfVision));
    AddField(MakeFieldDescriptor<C>("NearClipDist", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetNearClip, &C::SetNearClip));
    AddField(MakeFieldDescriptor<C>("FarClipDist", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetFarClip, &C::SetFarClip));
}

// The unnamed pointer is not read; its type alone selects this overload among those of other
// components.
Camera* ResolveComponentAt(const Camera*, int32_t index)
{
    CameraSystem* system = CameraSystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}
