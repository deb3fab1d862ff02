/*
 * Turns a scene name into a load request; after one unusable name, later calls return at once.
 */
#include "game/front/logos/SceneRequest.h"

#include "engine/app/Engine.h"
#include "game/levels/LoadScene.h"

void LogoSceneRequest::Request(const std::string& sceneFileName)
{
    if (Refused)
        return;
    if (!SceneFileUsable(sceneFileName))
    {
        Refused = true;
        return;
    }
    RequestSceneLoad(SceneFilePath(sceneFileName));
}
