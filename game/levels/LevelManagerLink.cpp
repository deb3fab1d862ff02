/*
 * Reaches the level manager without its type: the component is found by the hash of its class
 * name, and the field by comparing names in its field table.
 */
#include "game/levels/LevelManagerLink.h"

#include "engine/core/components/CustomComponent.h"
#include "engine/core/objects/GameObject.h"
#include "engine/base/HashName.h"

#include <cstring>
#include <sstream>
#include <string_view>

CustomComponent* FindLevelManager(GameObject* object)
{
    static constexpr uint32_t managerId = HashName(std::string_view("StandardLvlMgr"));
    return object ? object->GetComponent(managerId) : nullptr;
}

bool SetLevelManagerScene(GameObject* object, const char* fieldName, const std::string& sceneFileName)
{
    CustomComponent* manager = FindLevelManager(object);
    if (!manager)
        return false;
    for (int32_t i = 0; i < manager->GetFieldCount(); ++i)
    {
        if (std::strcmp(manager->GetFieldName(i), fieldName) != 0)
            continue;
        std::stringstream stream;
        // Takes the same text route for any field. The true that follows means the field was found
        // and given the text, not that the scene exists.
        manager->SetFieldFromText(i, sceneFileName, stream);
        return true;
    }
    return false;
}
