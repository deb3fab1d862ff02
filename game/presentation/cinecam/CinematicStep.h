#pragma once
// What the cinematic step components share: their camera is the parent of the step object, and a
// finished step moves its sequence on and removes itself.

#include <cstdint>

class CustomComponent;
class Transform;

// The parent of the step's own Transform, or null.
Transform* StepCamera(const CustomComponent& step);

// Adds one to "The Starting ID" of the ParentIDSequencer on the camera's object and removes the
// step component (class typeId) from its own object. False, with nothing changed, when there is
// no camera or it has no sequencer: the step then tries again at its next update.
bool EndSequenceStep(const Transform* camera, CustomComponent& step, uint32_t typeId);
