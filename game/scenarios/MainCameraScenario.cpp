/*
 * Makes the Camera component of the scenario's own object the active camera, then ends the
 * scenario within the same call, whether the trigger came before or after initialisation.
 */
#include "game/scenarios/MainCameraScenario.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/camera/CameraSystem.h"

REGISTER_COMPONENT(MainCameraScenario);

void MainCameraScenario::Switch()
{
    const GameObject* owner = GetOwner();
    Component* camera = owner ? owner->GetEngineComponent(SystemIndex::Camera) : nullptr;
    if (camera)
    {
        // Active before the switch: the camera system takes only an active camera.
        camera->Active = 1;
        if (CameraSystem* cameras = GetCameraSystem())
            cameras->SetActiveCamera(camera->Index);
    }
    // Outside the test above, so a missing camera does not hold up whatever waits for this end.
    EndScenario();
}

void MainCameraScenario::BuildFields()
{
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
