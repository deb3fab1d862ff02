/*
 * Holds the epoch counter, which starts at 1 and changes only by increment.
 */
#include "engine/core/objects/SceneEpoch.h"

namespace
{
uint32_t Epoch = 1;
}

uint32_t CurrentSceneEpoch()
{
    return Epoch;
}

void AdvanceSceneEpoch()
{
    ++Epoch;
}
