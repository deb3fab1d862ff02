#pragma once
// The scene's objects, the current scene path and its load request, and the named scene
// callbacks. (Objects are filled in by the game-object work; the frame needs the rest now.)

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneCallbackKind.h"

class GameObjectManager
{
public:
    using SceneCallback = std::function<void()>;

    std::string ScenePath;
    bool LoadRequest = false;

    void LoadRequestedScene();
    void BeginFrame();
    void EndFrame();
    void UnloadScene();

    // Stores the callable under name, replacing one stored under the same name. Kinds above 3 are ignored.
    void SetCallback(int kind, const std::string& name, SceneCallback callback);
    // Removal takes effect at the next point where that kind's removals are applied.
    void RemoveCallback(int kind, const std::string& name);

private:
    void RunCallbacks(int kind);
    void ApplyRemovals(int kind);

    std::map<std::string, SceneCallback> Callbacks[4];
    std::vector<std::string> PendingRemovals[4];
};

void AddSceneCallback(GameObjectManager::SceneCallback callback, SceneCallbackKind kind, const std::string& name);
void RemoveSceneCallback(SceneCallbackKind kind, const std::string& name);
