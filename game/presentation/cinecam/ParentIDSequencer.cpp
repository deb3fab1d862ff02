/*
 * Plays numbered step objects in order under one camera and returns the view and the tank when the
 * count reaches its end. The finished steps raise StartingId, and Update lets CurrentStep catch up
 * with it, switching on one object for each number. Init records what it froze, and End reads
 * those records before it destroys the object.
 */
#include "game/presentation/cinecam/ParentIDSequencer.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"

REGISTER_COMPONENT(ParentIDSequencer);

namespace
{
// The controller is reached by the hash of its name, so this code does not depend on its class.
constexpr uint32_t TankControllerId = HashName(std::string_view("TankController"));

void MakeActiveCamera(const GameObject* object)
{
    Camera* camera = object ? object->GetCamera() : nullptr;
    CameraSystem* cameras = GetCameraSystem();
    if (!camera || !cameras)
        return;
    camera->Active = 1;
    cameras->SetActiveCamera(camera->Index);
}
} // namespace

void ParentIDSequencer::Init()
{
    FrozeController = FrozeChildren = false;
    if (DisableTank)
    {
        if (GameObject* tank = FindGameObjectHandle("TankPlayer").Get())
        {
            if (CustomComponent* controller = tank->GetComponent(TankControllerId))
            {
                // A controller that was already off is recorded as not frozen, so End leaves it
                // off.
                FrozeController = controller->Active != 0;
                controller->Active = 0;
            }
            tank->SetChildrenActive(false);
            FrozeChildren = true;
        }
    }
    MakeActiveCamera(GetOwner());
}

void ParentIDSequencer::Update(float)
{
    // Only forward: a count set below the current step waits instead of running on for ever.
    if (CurrentStep < StartingId)
    {
        // The first update goes from -1 to 0 and switches on "ChildNode0" with the default prefix.
        // When that step raises StartingId to 1, the next update switches on "ChildNode1".
        ++CurrentStep;
        SwitchOnStep(CurrentStep);
    }
    // Equality is enough on the way up, because the count rises by one at a time and is tested
    // after each rise.
    if (CurrentStep == IdToDestroy)
        End();
}

void ParentIDSequencer::SwitchOnStep(int32_t step)
{
    // One character is appended, so step numbers have to stay within 0 to 9: step 2 gives
    // "ChildNode2".
    const std::string name = ChildNodeName + static_cast<char>('0' + step);
    // Steps below the own camera first, so two sequences with one prefix keep their own steps.
    GameObject* found = nullptr;
    const GameObject* owner = GetOwner();
    TransformSystem* transforms = TransformSystem::Instance();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    if (own && transforms)
        if (Transform* below = transforms->FindInSubtree(own, name.c_str()))
            found = below->GetOwner();
    // Only when the own subtree has no such object is the name searched for among all objects. If
    // that fails too, nothing is switched on and the count keeps its new value.
    if (!found)
        found = FindGameObjectHandle(name).Get();
    if (found)
        found->SetActive(true);
}

void ParentIDSequencer::End()
{
    GameObject* owner = GetOwner();
    // The end test stays true on later updates, so this keeps the hand-back from running again
    // while the object waits to be destroyed.
    if (owner && owner->DestroyPending)
        return;
    if (GameObject* tank = FindGameObjectHandle("TankPlayer").Get())
    {
        if (FrozeController)
            if (CustomComponent* controller = tank->GetComponent(TankControllerId))
                controller->Active = 1;
        if (FrozeChildren)
            tank->SetChildrenActive(true);
    }
    // The view moves over before the object with the sequence camera is destroyed. If the other
    // camera is not found, the active camera stays as it was.
    MakeActiveCamera(FindGameObjectHandle("PlayerTankCam").Get());
    if (owner)
        owner->Destroy();
}

void ParentIDSequencer::BuildFields()
{
    using namespace FieldText;
    using C = ParentIDSequencer;
    AddField(MakeFieldDescriptor<C>("The Starting ID", FieldKind::Plain, &IntToText<C>, &IntByValueFromText<C>,
                                    &C::GetStartingId, &C::SetStartingId));
    AddField(MakeFieldDescriptor<C>("ID To Destroy", FieldKind::Plain, &IntToText<C>, &IntByValueFromText<C>,
                                    &C::GetIdToDestroy, &C::SetIdToDestroy));
    AddField(MakeFieldDescriptor<C>("Child Node Name", FieldKind::Plain, &StringToText<C>, &StringFromText<C>,
                                    &C::GetChildNodeName, &C::SetChildNodeName));
    AddField(MakeFieldDescriptor<C>("Disable the Tank", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetDisableTank, &C::SetDisableTank));
}
