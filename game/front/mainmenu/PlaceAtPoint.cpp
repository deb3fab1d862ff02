/*
 * Copies a point's world position and orientation to an object's transform.
 */
#include "game/front/mainmenu/PlaceAtPoint.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"

void PlaceAtPoint(GameObject* object, const Transform& point)
{
    Transform* placed = object ? object->GetTransform() : nullptr;
    if (!placed)
        return;
    placed->SetWorldPosition(point.GetWorldPosition());
    // Built from the point's world axes, so rotations of its parents are included.
    placed->SetRotation(QuaternionFromAxes(point.GetWorldRight(), point.GetWorldUp(), point.GetWorldForward()));
    placed->Dirty = 1;
}
