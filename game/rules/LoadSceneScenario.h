#pragma once
// Changes the scene when triggered: to "Assets\Scenes\" + "SceneName", or with an empty name
// to a fresh load of the current scene. It requests the scene directly, not through the
// loading scene, and never ends: its scene is about to go.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

namespace ComponentNames
{
inline constexpr char LoadSceneScenario[] = "LoadSceneScenario";
}

class LoadSceneScenario : public Scenario<LoadSceneScenario, ComponentNames::LoadSceneScenario>
{
public:
    // Requests the scene. A name the scene loader would refuse (one that climbs out of the
    // scenes folder, or an absolute path) or a file that is not there prints "Cannot load " and
    // the path, and the current scene goes on. Returns whether a change was requested.
    bool ChangeScene();

    // "IsTriggered", "SceneName", "ScenarioTriggerId", "ScenarioStringId" after "Active".
    static void BuildFields();

    const std::string& GetSceneName() const { return SceneName; }
    void SetSceneName(const std::string& name) { SceneName = name; }

    std::string SceneName;

protected:
    // "IsTriggered" read as true changes the scene at once; with an empty name that would
    // reload the scene forever, so it is reported and nothing happens.
    void OnInit() override;
    void OnTriggered() override { ChangeScene(); }
};
