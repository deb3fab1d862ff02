/*
 * Applies constant turn, move and zoom rates to the object it sits on, each scaled by dt. Init
 * remembers the transform and, if there is one, the camera; Update looks both up again through
 * handle or index, so an object without a camera still turns and moves. The component ends by
 * removing itself from its owner.
 */
#include "game/presentation/cinecam/CamManipulator.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"

#include <algorithm>

REGISTER_COMPONENT(CamManipulator);

void CamManipulator::Init()
{
    const GameObject* owner = GetOwner();
    Own = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
    Elapsed = 0.0f;
    CameraIndex = -1;
    if (const Camera* camera = owner ? owner->GetCamera() : nullptr)
    {
        // Index and generation are kept instead of a pointer, so OwnCamera can tell whether the
        // slot still holds the same camera.
        CameraIndex = camera->Index;
        CameraGeneration = camera->Generation;
        FieldOfViewDegrees = camera->FieldOfVision * 57.29578f;
    }
}

// Gives null when Init found no camera, when there is no camera system, or when the slot's
// generation has changed; Update then skips the zoom.
Camera* CamManipulator::OwnCamera() const
{
    CameraSystem* cameras = CameraIndex < 0 ? nullptr : GetCameraSystem();
    Camera* camera = cameras ? cameras->ComponentAt(CameraIndex) : nullptr;
    return camera && camera->Generation == CameraGeneration ? camera : nullptr;
}

void CamManipulator::Update(float dt)
{
    if (Transform* own = Own.Get())
    {
        own->RotateDegrees(RtnXEulSpd * dt, RtnYEulSpd * dt, RtnZEulSpd * dt);
        own->TranslateLocal(PsnXSpd * dt, PsnYSpd * dt, PsnZSpd * dt);
    }
    // Elapsed stays 0 unless KillTime is positive. The strict test below then gives the three
    // cases: 0 > 0 never holds, 0 > -1 holds in the first update, and a KillTime of 2 waits until
    // more than 2 seconds have passed.
    if (KillTime > 0.0f)
        Elapsed += dt;
    if (Camera* camera = OwnCamera())
    {
        FieldOfViewDegrees += FOVChangeSpd * dt;
        camera->FieldOfVision =
            std::clamp(FieldOfViewDegrees * 0.017453292f, Camera::MinFieldOfView, Camera::MaxFieldOfView);
    }
    // Removal comes last, so no member is touched after the component has been taken off its
    // owner.
    if (Elapsed > KillTime)
        if (GameObject* owner = GetOwner())
            owner->RemoveComponent(ClassTypeId);
}

void CamManipulator::BuildFields()
{
    using namespace FieldText;
    using C = CamManipulator;
    auto add = [](const char* name, auto getter, auto setter)
    { AddField(MakeFieldDescriptor<C>(name, FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>, getter, setter)); };
    add("RtnXEulSpd", &C::GetValue<&C::RtnXEulSpd>, &C::SetValue<&C::RtnXEulSpd>);
    add("RtnYEulSpd", &C::GetValue<&C::RtnYEulSpd>, &C::SetValue<&C::RtnYEulSpd>);
    add("RtnZEulSpd", &C::GetValue<&C::RtnZEulSpd>, &C::SetValue<&C::RtnZEulSpd>);
    add("FOVChangeSpd", &C::GetValue<&C::FOVChangeSpd>, &C::SetValue<&C::FOVChangeSpd>);
    add("PsnXSpd", &C::GetValue<&C::PsnXSpd>, &C::SetValue<&C::PsnXSpd>);
    add("PsnYSpd", &C::GetValue<&C::PsnYSpd>, &C::SetValue<&C::PsnYSpd>);
    add("PsnZSpd", &C::GetValue<&C::PsnZSpd>, &C::SetValue<&C::PsnZSpd>);
    add("KillTime", &C::GetValue<&C::KillTime>, &C::SetValue<&C::KillTime>);
}
