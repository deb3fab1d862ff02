#pragma once
// How the components that sit on a level manager's object choose where the level goes next:
// they write one of the manager's scene fields ("WinNextScene", "ResetNextScene") through its
// field table, as a scene file sets it, so they need nothing of the manager but its class name.

#include <string>

class CustomComponent;
class GameObject;

// The object's "StandardLvlMgr", or null.
CustomComponent* FindLevelManager(GameObject* object);

// Sets the field of the "StandardLvlMgr" on the object to the scene file name; false, with
// nothing changed, when the object has no such manager or the manager no such field.
bool SetLevelManagerScene(GameObject* object, const char* fieldName, const std::string& sceneFileName);
