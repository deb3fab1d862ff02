/*
 * Guards its two saves with separate flags: FirstStart is shared by all instances, Saved belongs
 * to one.
 */
#include "game/levels/CheckPointSystem.h"

#include "engine/core/components/Registration.h"
#include "engine/core/scene/SceneWriter.h"

REGISTER_COMPONENT(CheckPointSystem);

void CheckPointSystem::Init()
{
    if (FirstStart)
    {
        SaveScene(CheckpointScenePath);
        FirstStart = false;
    }
    // Cleared after the starting save, which therefore doesn't use up the contact save.
    Saved = false;
}

void CheckPointSystem::OnCollisionEnter(Collision3D*)
{
    if (Saved)
        return;
    SaveScene(CheckpointScenePath);
    Saved = true;
}
