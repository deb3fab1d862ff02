#include "game/presentation/cinecam/CamRotator.h"

#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/base/math/MathUtil.h"
#include "engine/base/math/Quaternion.h"
#include "game/presentation/cinecam/CinematicStep.h"

#include <cmath>

REGISTER_COMPONENT(CamRotator);

namespace
{
// Angle in radians between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b)
{
    const float d = std::fabs(QuaternionDot(a, b));
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d);
}
} // namespace

void CamRotator::Init()
{
    Transform* camera = StepCamera(*this);
    CameraHandle = CompHandle<Transform>(camera);
    Elapsed = 0.0f;
    Arrived = false;
    Destination = OffsetVector;
    if (!OffsetIsDestination && camera)
        Destination += QuaternionToEuler(camera->Rotation) * 57.29578f;
}

void CamRotator::Update(float dt)
{
    Transform* camera = CameraHandle.Get();
    if (camera && !Arrived)
    {
        // The rotation SetEulerDegrees gives for the destination angles.
        const Quaternion target = QuaternionFromEuler(Destination * DegToRad);
        const float step = TranslationSpeed * dt;
        // Arrival by the turn itself: the step that snaps onto the destination, or a rest within
        // a hair of it. Equal Euler angles are not a test: the round trip through a quaternion
        // rarely gives the same floats back.
        Arrived = AngleBetween(camera->Rotation, target) <= step;
        camera->Rotation = QuaternionRotateTowards(camera->Rotation, target, step);
        camera->Dirty = 1;
        Arrived = Arrived || AngleBetween(camera->Rotation, target) <= 1e-4f;
    }
    Elapsed += dt;
    const bool timeUp = Elapsed >= KillTimer && KillTimer > 0.0f;
    if ((timeUp || Arrived) && IncreaseSequence)
        EndSequenceStep(camera, *this, ClassTypeId);
}

void CamRotator::BuildFields()
{
    using namespace FieldText;
    using C = CamRotator;
    AddField(MakeFieldDescriptor<C>("Offset Vector", FieldKind::Vec3, &Vec3ToText<C>, &Vec3RefFromText<C>,
                                    &C::GetOffsetVector, &C::SetOffsetVector));
    AddField(MakeFieldDescriptor<C>("Translation Speed", FieldKind::Plain, &FloatToText<C>,
                                    &FloatByValueFromText<C>, &C::GetTranslationSpeed, &C::SetTranslationSpeed));
    AddField(MakeFieldDescriptor<C>("Kill Timer", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetKillTimer, &C::SetKillTimer));
    AddField(MakeFieldDescriptor<C>("Increase Sequence", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetIncreaseSequence, &C::SetIncreaseSequence));
    AddField(MakeFieldDescriptor<C>("Offset is Destination", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetOffsetIsDestination, &C::SetOffsetIsDestination));
}
