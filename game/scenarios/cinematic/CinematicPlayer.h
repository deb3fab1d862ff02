#pragma once
// What the cinematic and teleporter scenarios share: cameras made active, world positions read
// with the matrix brought up to date, objects found below a root, and the player switched off
// and on in the way a cinematic wants it.

#include "engine/core/objects/GameObjectHandle.h"
#include "engine/base/math/Vec3.h"

#include <string>
#include <vector>

class Animation3D;
class GameObject;
class Transform;

// Sets the object's Camera active and makes it the active camera; false when it has none.
bool MakeActiveCamera(GameObject* object);
// The world position after the world matrix is brought up to date; the origin for null.
Vec3 WorldPositionNow(Transform* transform);
// The transform named name in the object's subtree (the object first); null for none.
Transform* FindBelow(const GameObject* root, const std::string& name);
// The children of the object's parent (its siblings and itself), or every root object when it
// has none.
void SiblingsOf(const GameObject* object, std::vector<GameObject*>& out);
GameObjectHandle HandleOf(const GameObject& object);
// The object's direct children, in order.
void ChildrenOf(const GameObject* object, std::vector<GameObject*>& out);
// The first direct child of that name, or null.
GameObject* ChildNamed(const GameObject* object, const std::string& name);
// The Animation3D of the first direct child of that name that has one, or null.
Animation3D* ChildAnimationNamed(const GameObject* object, const std::string& name);

// Switches the player root and its direct children off. The tank keeps its interaction notice
// and the weapon mount its pick-up wheel; with switchWeaponsOff the weapon object itself goes off.
void FreezePlayer(GameObject& player, const std::string& weaponsName, bool switchWeaponsOff);
// The root and its direct children on again, and the weapon object.
void ThawPlayer(GameObject& player, const std::string& weaponsName);
