/*
 * Fires one step of the common shell-fish's attack: a single ground wave along its facing, at the
 * distance of the base class's current step.
 */
#include "game/enemies/shellfish/ShellFishWeap.h"

#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(ShellFishWeap);

void ShellFishWeap::FireWave()
{
    if (const Transform* parent = Parent.Get())
        FireStep(*parent);
}

void ShellFishWeap::FireStep(const Transform& shellFish)
{
    PlaceGroundWave(GroundWavePrefab, DmgSpherePrefab, shellFish, shellFish.GetWorldRotation(), StepDistance(),
                    RadiusOfEffect);
}
