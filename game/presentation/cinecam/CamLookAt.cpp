/*
 * Finds the camera and a named target once, then turns the camera toward the target in every
 * update while a timer runs. Init stores both as handles, and Update fetches them afresh each
 * time, so either may be missing. Turning and timing are independent: the step can still end on
 * time when there is nothing to look at.
 */
#include "game/presentation/cinecam/CamLookAt.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/cinecam/CinematicStep.h"

REGISTER_COMPONENT(CamLookAt);

namespace
{
constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
}

void CamLookAt::Init()
{
    Transform* camera = StepCamera(*this);
    CameraHandle = CompHandle<Transform>(camera);
    // The name is looked up only here, so renaming the field later does not change the target.
    const GameObject* target = FindGameObjectHandle(ObjectName).Get();
    if (!target)
        return;
    const Transform* targetTransform = target->GetTransform();
    Target = CompHandle<Transform>(targetTransform);
    if (FocusDuringAwake && camera && targetTransform)
        camera->LookAt(targetTransform->Position, Up);
}

void CamLookAt::Update(float dt)
{
    Transform* camera = CameraHandle.Get();
    if (const Transform* target = Target.Get(); target && camera)
    {
        // The camera may hang below a pivot by now: the point goes into its parent's space.
        const Vec3 p = camera->IntoParentSpace(target->GetWorldPosition());
        // The direct look ignores the speed. Otherwise the turn is limited per update: at the
        // default speed of 10 and a dt of 0.016 it is at most 0.16 radians.
        if (EnforceUseLookAt)
            camera->LookAt(p, Up);
        else
            camera->TurnTowards(p, Up, LookAtSpeed * dt);
    }
    // Counts even when the target or the camera is gone, so a missing object cannot hold up the
    // sequence.
    Elapsed += dt;
    // The test for a positive limit is what makes 0 mean no end; without it, Elapsed >= 0 would
    // hold in the first update.
    if (Elapsed >= SecsBeforeKill && SecsBeforeKill > 0.0f && IncreaseSequence)
        EndSequenceStep(camera, *this, ClassTypeId);
}

// Registers the settings under their quoted names with converters to and from text. The handles
// and Elapsed are runtime state and get no field.
void CamLookAt::BuildFields()
{
    using namespace FieldText;
    using C = CamLookAt;
    AddField(MakeFieldDescriptor<C>("Object Name", FieldKind::Plain, &StringToText<C>, &StringFromText<C>,
                                    &C::GetObjectName, &C::SetObjectName));
    AddField(MakeFieldDescriptor<C>("Look At Speed", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetLookAtSpeed, &C::SetLookAtSpeed));
    AddField(MakeFieldDescriptor<C>("Secs Before Kill", FieldKind::Plain, &FloatToText<C>,
                                    &FloatByValueFromText<C>, &C::GetSecsBeforeKill, &C::SetSecsBeforeKill));
    AddField(MakeFieldDescriptor<C>("Increase Sequence", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetIncreaseSequence, &C::SetIncreaseSequence));
    AddField(MakeFieldDescriptor<C>("Focus During Awake", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetFocusDuringAwake, &C::SetFocusDuringAwake));
    AddField(MakeFieldDescriptor<C>("Enforce Use LookAt", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetEnforceUseLookAt, &C::SetEnforceUseLookAt));
    AddField(MakeFieldDescriptor<C>("Use World Coords", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetUseWorldCoords, &C::SetUseWorldCoords));
}
