#pragma once
// How the menu's spawners put what they make at a point: the new root at the point's world
// position (brought into its parent's space) and turned like the point.

class GameObject;
class Transform;

// Nothing for a null object or one without a Transform.
void PlaceAtPoint(GameObject* object, const Transform& point);
