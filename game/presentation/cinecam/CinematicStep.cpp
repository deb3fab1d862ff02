/*
 * Finds the camera a step works on and ends a finished step by raising a counter on that camera's
 * sequencer. The sequencer reads the counter in its own update, so the next step does not start
 * inside this call.
 */
#include "game/presentation/cinecam/CinematicStep.h"

#include "engine/core/components/CustomComponent.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/presentation/cinecam/ParentIDSequencer.h"

Transform* StepCamera(const CustomComponent& step)
{
    const GameObject* owner = step.GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    return own ? own->GetParent() : nullptr;
}

bool EndSequenceStep(const Transform* camera, CustomComponent& step, uint32_t typeId)
{
    GameObject* cameraObject = camera ? camera->GetOwner() : nullptr;
    ParentIDSequencer* sequencer = cameraObject ? cameraObject->Get<ParentIDSequencer>() : nullptr;
    if (!sequencer)
        return false;
    // Each successful call counts as one finished step, so a step must not get here twice.
    ++sequencer->StartingId;
    // The engine frees a component that removes itself only once its update has returned.
    if (GameObject* owner = step.GetOwner())
        owner->RemoveComponent(typeId);
    return true;
}
