/*
 * Requests a scene change through ChangeScene, reached either from the trigger or from OnInit when
 * the component starts out already triggered. A named scene must pass the name and file checks
 * before it is requested; a refusal leaves the current scene running.
 */
#include "game/rules/LoadSceneScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/platform/system/FileSystem.h"

#include <cstdio>

REGISTER_COMPONENT(LoadSceneScenario);

bool LoadSceneScenario::ChangeScene()
{
    Engine* engine = Engine::Instance();
    if (SceneName.empty())
    {
        // An empty name needs no path or file check: raising the flag is the whole request.
        engine->Objects.LoadRequest = true;
        return true;
    }
    const std::string path = "Assets\\Scenes\\" + SceneName;
    // The name is tested first, so a refused one never reaches the file lookup.
    if (!FieldText::IsSafeAssetName(SceneName) || !platform::FileExists(path))
    {
        std::printf("Cannot load %s\n", path.c_str());
        return false;
    }
    RequestSceneLoad(path);
    return true;
}

void LoadSceneScenario::OnInit()
{
    if (!IsTriggered)
        return;
    if (SceneName.empty())
    {
        const GameObject* owner = GetOwner();
        std::printf("LoadSceneScenario on %s: IsTriggered with no SceneName would reload the scene forever; ignored\n",
                    owner ? owner->GetName().c_str() : "?");
        return;
    }
    ChangeScene();
}

void LoadSceneScenario::BuildFields()
{
    using T = LoadSceneScenario;
    AddIsTriggeredField();
    AddTextField("SceneName", &T::GetSceneName, &T::SetSceneName);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
