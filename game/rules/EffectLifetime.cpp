/*
 * Counts down a timer that the caller owns and queues the object for destruction when it runs out,
 * unless already queued.
 */
#include "game/rules/EffectLifetime.h"

#include "engine/core/objects/GameObject.h"

void DestroyOnce(GameObject* object)
{
    if (object && !object->DestroyPending)
        object->Destroy();
}

bool RunDownLifetime(float& seconds, float dt, GameObject* object)
{
    seconds -= dt;
    if (seconds > 0.0f)
        return false;
    DestroyOnce(object);
    return true;
}
