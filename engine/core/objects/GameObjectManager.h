#pragma once
// The scene's objects, the current scene path and its load request, and the named scene
// callbacks that run at four points of a scene's life.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/SceneCallbackKind.h"
#include "engine/core/memory/StablePool.h"
#include "engine/base/math/Vec3.h"

// Owns every GameObject record of the scene. Records never move (they live in fixed blocks),
// so a GameObject* stays valid for the whole scene; a freed slot is given to the next created
// object with a new generation, which is why code keeps handles across frames.
//
// Destruction is deferred: Destroy marks an object and its transform subtree, and EndFrame
// removes them, children before parents. Callback removals are deferred too and take effect
// only at the fixed points named below.
class GameObjectManager
{
public:
    using SceneCallback = std::function<void()>;

    GameObjectManager();
    ~GameObjectManager();
    GameObjectManager(const GameObjectManager&) = delete;
    GameObjectManager& operator=(const GameObjectManager&) = delete;

    // The manager that handles, components and the front functions use: the newest one alive
    // (the engine's, or a test's own while it exists). Null when none exists.
    static GameObjectManager* Active() { return Newest; }

    // Where the front operations go while no manager exists: the engine layer sets it to the
    // engine's manager, made on first use. Unset, they use a manager of their own.
    using DefaultManagerHook = GameObjectManager& (*)();
    static void SetDefaultManagerHook(DefaultManagerHook hook) { DefaultHook = hook; }
    static GameObjectManager& DefaultManager();

    // Path of the current or requested scene. Setting LoadRequest alone reloads it.
    std::string ScenePath;
    bool LoadRequest = false;

    StablePool<GameObject> Objects;
    std::vector<int32_t> DestroyQueue;  // in the order queued
    std::vector<int32_t> FreeList;      // reused last-in first-out

    // A new object with its Transform, in the last freed slot or a new one.
    GameObject* Create(const std::string& name);
    // The record when the index is inside the table, the record is alive and has that
    // generation; else null.
    GameObject* Get(uint32_t index, int32_t generation);
    // The record at the index, alive or not; null outside the table.
    GameObject* GetRecord(int32_t index);
    // The last alive object, searching from the end, whose name is exactly the text; objects
    // pending destruction are still found. Null when none (and for a null name).
    GameObject* FindByName(const char* name);
    GameObject* FindByName(const std::string& name) { return FindByName(name.c_str()); }
    // Marks the object and, recursively, the objects of its transform children for removal at
    // the end of the frame. Indices outside the table and free slots are ignored.
    void Destroy(int32_t index);
    int32_t Count() const { return static_cast<int32_t>(Objects.size()); }

    // Called by the engine's state functions only.
    // Loads the requested scene file ("Cannot load " + path on failure), then runs and empties
    // the Loaded callbacks.
    void LoadRequestedScene();
    // Runs and empties the FrameStart callbacks.
    void BeginFrame();
    // Runs the FrameEnd callbacks, applies every pending callback removal, then removes the
    // objects queued for destruction.
    void EndFrame();
    // Runs the Unload callbacks, applies their removals, and discards every object record (the
    // systems clear the components afterwards).
    void UnloadScene();

    // Stores a copy of the callable under the name in that kind's map, replacing one stored
    // under the same name. Kinds outside 0..3 are ignored. A FrameStart or Loaded callback set
    // while its own kind is running waits for the next run.
    void SetCallback(int kind, const std::string& name, SceneCallback callback);
    // Queues the removal; it takes effect where that kind's removals are applied (at the end of
    // every frame, and right after the kind itself runs). Unknown names are ignored.
    void RemoveCallback(int kind, const std::string& name);
    void RemoveSceneCallback(SceneCallbackKind kind, const std::string& name)
    {
        RemoveCallback(static_cast<int>(kind), name);
    }
    bool HasCallback(int kind, const std::string& name) const;

private:
    void RunCallbacks(int kind);
    void RunOnceCallbacks(int kind);
    void ApplyRemovals(int kind);
    void RemoveQueuedObjects();

    std::map<std::string, SceneCallback> Callbacks[4];
    std::vector<std::string> PendingRemovals[4];

    // The last of the live managers, kept beside their list: handles ask for it all the time.
    static inline GameObjectManager* Newest = nullptr;
    static inline DefaultManagerHook DefaultHook = nullptr;
};

// One entry of CollectObjectTree.
struct ObjectTreeEntry
{
    GameObject* Object = nullptr;
    int32_t Depth = 0;
};

// Front operations on the active manager.
GameObject* FindGameObject(const char* name);
inline GameObject* FindGameObject(const std::string& name) { return FindGameObject(name.c_str()); }
GameObjectHandle FindGameObjectHandle(const char* name);
inline GameObjectHandle FindGameObjectHandle(const std::string& name) { return FindGameObjectHandle(name.c_str()); }
// A new object whose Transform stands at the position (dirty). Both argument orders are used.
GameObjectHandle CreateGameObject(const Vec3& position, const std::string& name);
GameObjectHandle CreateGameObject(const std::string& name, const Vec3& position);
// The owners of the root transforms, in root-list order.
void GetRootGameObjects(std::vector<GameObject*>& out);
// Depth-first from every root: {object, depth} of each live object whose subtree is not pending
// destruction (a pending object's whole subtree is left out). Roots have depth 0.
void CollectObjectTree(std::vector<ObjectTreeEntry>& out);

void AddSceneCallback(GameObjectManager::SceneCallback callback, SceneCallbackKind kind, const std::string& name);
void RemoveSceneCallback(SceneCallbackKind kind, const std::string& name);
