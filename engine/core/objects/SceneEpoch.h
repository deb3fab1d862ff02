#pragma once

#include <cstdint>

// Pool indices and generations start again with every scene, so {index, generation} alone
// cannot tell a handle kept from the previous scene from one of the new scene. Every handle
// also records the epoch it was made in; the epoch advances whenever the object slots or a
// component pool are emptied, and a handle of another epoch resolves to nothing.
uint32_t CurrentSceneEpoch();
void AdvanceSceneEpoch();
