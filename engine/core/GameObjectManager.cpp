/*
 * Runs named scene callbacks at fixed points of a scene's life and carries out a requested scene
 * load. Each of these points runs the callbacks of its kind first and applies the queued removals
 * after, so a callback removed between two points still runs once more. Load and frame-start
 * callbacks are then dropped as a whole, while frame-end and unload ones stay until they are
 * removed by name.
 */
#include "engine/core/GameObjectManager.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SceneReader.h"

void GameObjectManager::RunCallbacks(int kind)
{
    // A callback may set or remove callbacks of its own kind; walk a snapshot of the names.
    std::vector<std::string> names;
    for (auto& entry : Callbacks[kind])
        names.push_back(entry.first);
    for (const std::string& name : names)
    {
        auto it = Callbacks[kind].find(name);
        if (it != Callbacks[kind].end())
        {
            // The copy keeps the callable alive while it runs, even if it replaces the entry
            // stored under its own name.
            SceneCallback callback = it->second;
            callback();
        }
    }
}

void GameObjectManager::ApplyRemovals(int kind)
{
    for (const std::string& name : PendingRemovals[kind])
        Callbacks[kind].erase(name);
    PendingRemovals[kind].clear();
}

void GameObjectManager::LoadRequestedScene()
{
    if (!LoadRequest)
        return;
    if (!LoadSceneFile(ScenePath))
        std::printf("Cannot load %s\n", ScenePath.c_str());
    // These callbacks run whether or not the file could be read.
    int kind = static_cast<int>(SceneCallbackKind::Loaded);
    RunCallbacks(kind);
    ApplyRemovals(kind);
    Callbacks[kind].clear();
    LoadRequest = false;
}

void GameObjectManager::BeginFrame()
{
    int kind = static_cast<int>(SceneCallbackKind::FrameStart);
    RunCallbacks(kind);
    ApplyRemovals(kind);
    Callbacks[kind].clear();
}

void GameObjectManager::EndFrame()
{
    int kind = static_cast<int>(SceneCallbackKind::FrameEnd);
    RunCallbacks(kind);
    ApplyRemovals(kind);
}

void GameObjectManager::UnloadScene()
{
    int kind = static_cast<int>(SceneCallbackKind::Unload);
    RunCallbacks(kind);
    ApplyRemovals(kind);
}

void GameObjectManager::SetCallback(int kind, const std::string& name, SceneCallback callback)
{
    if (kind < 0 || kind > 3)
        return;
    Callbacks[kind][name] = std::move(callback);
}

void GameObjectManager::RemoveCallback(int kind, const std::string& name)
{
    // A name that is not registered is never queued, so it cannot erase a callback added under it
    // later.
    if (kind < 0 || kind > 3 || Callbacks[kind].find(name) == Callbacks[kind].end())
        return;
    PendingRemovals[kind].push_back(name);
}

void AddSceneCallback(GameObjectManager::SceneCallback callback, SceneCallbackKind kind, const std::string& name)
{
    Engine::Instance()->Objects.SetCallback(static_cast<int>(kind), name, std::move(callback));
}

void RemoveSceneCallback(SceneCallbackKind kind, const std::string& name)
{
    Engine::Instance()->Objects.RemoveCallback(static_cast<int>(kind), name);
}
