/*
 * Switches the active camera on a key press by looking up an object by name and handing its
 * camera's index to the camera system. Nothing is cached, so each press finds the object that
 * bears the name at that moment.
 */
#include "game/presentation/utility/CameraSwitchTest.h"

#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"

REGISTER_COMPONENT(CameraSwitchTest);

namespace
{

// Key codes, not digits: 2 is key 1 and 3 is key 2.
constexpr int kKey1 = 2;
constexpr int kKey2 = 3;

void ActivateCameraOf(const char* objectName)
{
    const GameObject* object = FindGameObjectHandle(objectName).Get();
    // A handle may still give an object that is no longer alive, hence the extra test.
    const Camera* camera = object && object->Alive ? object->GetCamera() : nullptr;
    CameraSystem* cameras = CameraSystem::Instance();
    if (camera && cameras)
        cameras->SetActiveCamera(camera->Index);
}

} // namespace

void CameraSwitchTest::Update(float)
{
    if (Input::WasKeyPressed(kKey1))
        ActivateCameraOf("Camera1");
    else if (Input::WasKeyPressed(kKey2))
        ActivateCameraOf("Camera2");
}
