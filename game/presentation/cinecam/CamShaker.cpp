/*
 * Shakes the step's camera through a CameraShake component on the camera object, borrowed if
 * present and created if not. Init sets it up and keeps a handle, Update starts it and counts the
 * time, and Finish moves the camera's ParentIDSequencer on and takes the shake away. Without a
 * shake to drive, Update does nothing, not even count.
 */
#include "game/presentation/cinecam/CamShaker.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/cinecam/CinematicStep.h"
#include "game/presentation/cinecam/ParentIDSequencer.h"

REGISTER_COMPONENT(CamShaker);

void CamShaker::Init()
{
    Elapsed = 0.0f;
    RestartPending = false;
    const Transform* camera = StepCamera(*this);
    GameObject* cameraObject = camera ? camera->GetOwner() : nullptr;
    if (!cameraObject)
        return;
    // A camera that has a shake of its own already shakes through that one.
    CameraShake* shake = cameraObject->Get<CameraShake>();
    if (!shake)
    {
        shake = static_cast<CameraShake*>(CameraShake::Create(cameraObject->Index));
        if (!shake)
            return;
        cameraObject->AttachCustomComponent(shake);
    }
    // These values are also written to a shake the camera already had, replacing its own settings.
    shake->Interval = 0.02f;
    shake->Radius = 0.4f;
    Shake = CompHandle<CustomComponent>(shake);
}

CameraShake* CamShaker::GetShake() const { return static_cast<CameraShake*>(Shake.Get()); }

void CamShaker::Update(float dt)
{
    CameraShake* shake = GetShake();
    if (!shake)
        return;
    // False in the first update and set at the end of each one that has a shake, so Start is first
    // called in the second update and then again in each later one.
    if (RestartPending)
    {
        shake->Start(Duration);
        RestartPending = false;
    }
    Elapsed += dt;
    // With a Duration of 0.05 and a dt of 0.02, Elapsed reaches 0.06 in the third update and the
    // step finishes there.
    if (Elapsed >= Duration && IncreaseSequence)
        Finish(*shake);
    RestartPending = true;
}

void CamShaker::Finish(CameraShake& shake)
{
    GameObject* cameraObject = shake.GetOwner();
    ParentIDSequencer* sequencer = cameraObject ? cameraObject->Get<ParentIDSequencer>() : nullptr;
    // With no sequencer on the camera nothing is ended: the shake stays, and Update calls Finish
    // again next time.
    if (!sequencer)
        return;
    ++sequencer->StartingId;
    // The shake goes mid-jitter; without this the camera would stay up to a radius off its place.
    if (shake.IsShaking())
        if (Transform* transform = shake.TransformHandle.Get())
        {
            transform->Position = shake.RestPosition;
            transform->Dirty = 1;
        }
    // Must follow the restore above, which still reads RestPosition and the transform handle from
    // the shake.
    cameraObject->RemoveComponent(CameraShake::ClassTypeId);
}

void CamShaker::BuildFields()
{
    using namespace FieldText;
    using C = CamShaker;
    AddField(MakeFieldDescriptor<C>("Duration", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetDuration, &C::SetDuration));
    AddField(MakeFieldDescriptor<C>("Increase Sequence", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetIncreaseSequence, &C::SetIncreaseSequence));
}
