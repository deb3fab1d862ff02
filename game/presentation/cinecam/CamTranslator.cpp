/*
 * Steers a parent camera, in its local space, to a destination point and can then hand the
 * sequence on to its next step. Init resolves the camera, the destination and the optional target
 * object once; Update works from those stored handles and tests each for null. While a target is
 * followed, its position overwrites the destination on each update, so the offset only counts when
 * there is no target to read.
 */
#include "game/presentation/cinecam/CamTranslator.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/cinecam/CinematicStep.h"

#include <cmath>

REGISTER_COMPONENT(CamTranslator);

void CamTranslator::Init()
{
    Transform* camera = StepCamera(*this);
    CameraHandle = CompHandle<Transform>(camera);
    Elapsed = 0.0f;
    Destination = OffsetVector;
    // A camera at (1, 2, 0) with an offset of (0, 0, 5) gets the destination (1, 2, 5). Without a
    // camera the offset stays as it is.
    if (!OffsetIsDestination && camera)
        Destination += camera->Position;
    if (MoveToTargetObj)
    {
        // The name is looked up here only, so an object that takes the name later is not picked
        // up.
        TargetObject = FindGameObjectHandle(TargetObjName);
        const GameObject* target = TargetObject.Get();
        Target = CompHandle<Transform>(target ? target->GetTransform() : nullptr);
    }
}

void CamTranslator::Update(float dt)
{
    Transform* camera = CameraHandle.Get();
    if (camera)
    {
        // The target's world position taken into the camera's parent space: the camera moves in
        // local values and may hang below a pivot.
        if (const Transform* target = MoveToTargetObj ? Target.Get() : nullptr)
            Destination = camera->IntoParentSpace(target->GetWorldPosition());
        // The longest move allowed this frame. At speed 3 and dt 0.1 it is 0.3: from 1.5 away the
        // camera covers a fifth of the way, from 0.2 away it is set exactly on the destination.
        // That exact copy matters, because the arrival test below compares for equality. The
        // distance check before the division keeps a camera already there from dividing by zero.
        const float s = TranslationSpeed * dt;
        const Vec3 toGo = Destination - camera->Position;
        const float distanceSq = Vec3Dot(toGo, toGo);
        if (s * s > distanceSq)
            camera->Position = Destination;
        else if (distanceSq > 0.0f)
            camera->Position += toGo * (s / std::sqrt(distanceSq));
        camera->Dirty = 1;
    }
    Elapsed += dt;
    // A timer of zero or less never runs out, so only arrival can end the step then.
    const bool timeUp = Elapsed >= KillTimer && KillTimer > 0.0f;
    const bool arrived = camera && camera->Position == Destination;
    if ((timeUp || arrived) && IncreaseSequence)
        EndSequenceStep(camera, *this, ClassTypeId);
}

void CamTranslator::BuildFields()
{
    using namespace FieldText;
    using C = CamTranslator;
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
    AddField(MakeFieldDescriptor<C>("Move to Target Obj", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetMoveToTargetObj, &C::SetMoveToTargetObj));
    AddField(MakeFieldDescriptor<C>("Target Obj Name", FieldKind::Plain, &StringToText<C>, &StringFromText<C>,
                                    &C::GetTargetObjName, &C::SetTargetObjName));
}
