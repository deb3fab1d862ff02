/*
 * Hands out object slots, queues objects for destruction and runs named scene callbacks at fixed
 * points. A destroyed object stays in place until EndFrame, which runs the frame-end callbacks,
 * applies queued callback removals and only then takes the queued objects apart and puts their
 * slots on the free list. Generations tell one use of a slot from the next, and the scene epoch,
 * advanced by UnloadScene, does the same between scenes; GameObjectHandle::Get checks both. The
 * free functions that create objects, find them or set callbacks use the active manager, or the
 * default one when none is active.
 */
#include "engine/core/objects/GameObjectManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/objects/SceneEpoch.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"

namespace
{
constexpr size_t ReservedObjects = 8192;

// The list is built inside the first manager's constructor, so it is complete before a static
// manager is and is destroyed after it; that manager's destructor can still unregister itself at
// exit.
std::vector<GameObjectManager*>& Instances()
{
    static std::vector<GameObjectManager*> instances;
    return instances;
}

bool ValidKind(int kind)
{
    return kind >= 0 && kind <= 3;
}

// The manager the front operations work on; the engine's is made on first use.
GameObjectManager& FrontManager()
{
    if (GameObjectManager* manager = GameObjectManager::Active())
        return *manager;
    return GameObjectManager::DefaultManager();
}

void CollectSubtree(TransformSystem& system, int32_t index, int32_t depth, std::vector<ObjectTreeEntry>& out)
{
    Transform* t = system.GetAt(index);
    if (!t || !t->Alive)
        return;
    GameObject* owner = t->GetOwner();
    // A pending object hides its whole subtree, even children not yet queued. For a root with a
    // child and a grandchild the entries come parent first, with depths 0, 1 and 2.
    if (!owner || !owner->Alive || owner->DestroyPending)
        return;
    out.push_back({owner, depth});
    for (int32_t child : t->Children)
        CollectSubtree(system, child, depth + 1, out);
}
} // namespace

GameObjectManager& GameObjectManager::DefaultManager()
{
    if (DefaultHook)
        return DefaultHook();
    static GameObjectManager own;
    return own;
}

GameObjectManager::GameObjectManager()
{
    Objects.reserve(ReservedObjects);
    DestroyQueue.reserve(ReservedObjects);
    FreeList.reserve(ReservedObjects);
    Instances().push_back(this);
    Newest = this;
}

GameObjectManager::~GameObjectManager()
{
    auto& list = Instances();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // With managers A, B and C made in that order, destroying C makes B the newest again, while
    // destroying A leaves C.
    Newest = list.empty() ? nullptr : list.back();
}

GameObject* GameObjectManager::Create(const std::string& name)
{
    int32_t slot = 0;
    if (!FreeList.empty())
    {
        slot = FreeList.back();
        FreeList.pop_back();
    }
    else
    {
        slot = static_cast<int32_t>(Objects.size());
        Objects.emplace_back();
    }
    GameObject& record = Objects[static_cast<size_t>(slot)];
    // Advancing here makes handles to the slot's previous object fail: a fresh record goes from 0
    // to 1, its first reuse to 2. Until the reuse, Alive being 0 is what rejects them.
    ++record.Generation;
    record.Index = slot;
    record.Alive = 1;
    record.Reset();
    record.Name = name;
    return &record;
}

GameObject* GameObjectManager::Get(uint32_t index, int32_t generation)
{
    if (index >= Objects.size())
        return nullptr;
    GameObject& record = Objects[index];
    return record.Alive && record.Generation == generation ? &record : nullptr;
}

GameObject* GameObjectManager::GetRecord(int32_t index)
{
    // A negative index turns into a huge unsigned value, so one comparison rejects both ends. The
    // record may be a dead one; callers check Alive.
    return static_cast<uint32_t>(index) < Objects.size() ? &Objects[static_cast<size_t>(index)] : nullptr;
}

GameObject* GameObjectManager::FindByName(const char* name)
{
    if (!name)
        return nullptr;
    const size_t length = std::strlen(name);
    // Among equal names the highest slot wins, which need not be the newest object. Dead records
    // keep their names, hence the Alive test; objects pending destruction are still found.
    for (size_t i = Objects.size(); i-- > 0;)
    {
        GameObject& record = Objects[i];
        if (record.Alive && record.Name.size() == length && std::memcmp(record.Name.data(), name, length) == 0)
            return &record;
    }
    return nullptr;
}

void GameObjectManager::Destroy(int32_t index)
{
    GameObject* record = GetRecord(index);
    if (!record || !record->Alive)
        return;
    // The flag keeps an index from entering the queue twice. Destroying A with child B and
    // grandchild C queues A, B, C.
    if (!record->DestroyPending)
    {
        record->DestroyPending = 1;
        DestroyQueue.push_back(index);
    }
    // Also when already pending: a child attached since then goes with it.
    Transform* transform = record->GetTransform();
    TransformSystem* system = TransformSystem::Instance();
    if (!transform || !system)
        return;
    const std::vector<int32_t> children = transform->Children;
    for (int32_t child : children)
        if (Transform* t = system->GetAt(child))
            Destroy(t->OwnerIndex);
}

void GameObjectManager::RemoveQueuedObjects()
{
    TransformSystem* system = TransformSystem::Instance();
    std::vector<int32_t> batch;
    // An OnDestroy may destroy further objects; they are removed in the same pass.
    while (!DestroyQueue.empty())
    {
        // Children attached to a queued object after it was queued go with it.
        for (size_t i = 0; i < DestroyQueue.size(); ++i)
        {
            // The queue grows during this walk, so children added here are scanned for their own
            // children too. Queued indices have a record because records go away only in
            // UnloadScene, which empties the queue as well.
            Transform* transform = GetRecord(DestroyQueue[i])->GetTransform();
            if (!transform || !system)
                continue;
            for (int32_t child : transform->Children)
            {
                Transform* t = system->GetAt(child);
                GameObject* owner = t ? GetRecord(t->OwnerIndex) : nullptr;
                if (owner && owner->Alive && !owner->DestroyPending)
                {
                    owner->DestroyPending = 1;
                    DestroyQueue.push_back(owner->Index);
                }
            }
        }
        batch.clear();
        // Leaves the queue empty, so objects destroyed from an OnDestroy below collect there for
        // the next round of the outer loop.
        batch.swap(DestroyQueue);
        // Last queued first: a parent is queued before its children, so children go first.
        for (size_t i = batch.size(); i-- > 0;)
        {
            GameObject* record = GetRecord(batch[i]);
            if (!record || !record->Alive)
                continue;
            // Alive stays set while the components go, so handles to the object still resolve in
            // an OnDestroy. The slot joins the free list last, so an object created there cannot
            // take it.
            record->DestroyComponents();
            record->Alive = 0;
            FreeList.push_back(batch[i]);
        }
    }
}

void GameObjectManager::RunCallbacks(int kind)
{
    // A callback may set or remove callbacks of its own kind: walk a snapshot of the names, and
    // call a copy, so that replacing a callback while it runs does not destroy it mid-call.
    std::vector<std::string> names;
    names.reserve(Callbacks[kind].size());
    for (auto& entry : Callbacks[kind])
        names.push_back(entry.first);
    for (const std::string& name : names)
    {
        // An entry may have been erased since the snapshot; one merely queued for removal is still
        // there and still runs.
        auto it = Callbacks[kind].find(name);
        if (it == Callbacks[kind].end())
            continue;
        SceneCallback callback = it->second;
        callback();
    }
}

void GameObjectManager::RunOnceCallbacks(int kind)
{
    // The map is taken out before it runs: everything in it runs now and is gone afterwards,
    // while a callback of this kind set during the run lands in the fresh map and runs next time
    // instead of being emptied away unrun. Removals queued before the run concern entries that
    // run now and are discarded anyway.
    std::map<std::string, SceneCallback> running;
    running.swap(Callbacks[kind]);
    PendingRemovals[kind].clear();
    for (auto& entry : running)
        entry.second();
    // Drops callbacks that were both set and removed during the run.
    ApplyRemovals(kind);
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
    RunOnceCallbacks(static_cast<int>(SceneCallbackKind::Loaded));
    LoadRequest = false;
}

void GameObjectManager::BeginFrame()
{
    RunOnceCallbacks(static_cast<int>(SceneCallbackKind::FrameStart));
}

void GameObjectManager::EndFrame()
{
    RunCallbacks(static_cast<int>(SceneCallbackKind::FrameEnd));
    for (int kind = 0; kind < 4; ++kind)
        ApplyRemovals(kind);
    RemoveQueuedObjects();
}

void GameObjectManager::UnloadScene()
{
    const int kind = static_cast<int>(SceneCallbackKind::Unload);
    RunCallbacks(kind);
    ApplyRemovals(kind);
    // The unload callbacks above still see the objects. Clearing restarts generations, so the next
    // scene's first object is again index 0, generation 1; without the epoch change an old handle
    // {0, 1} would resolve to it.
    Objects.clear();
    FreeList.clear();
    DestroyQueue.clear();
    AdvanceSceneEpoch();
}

void GameObjectManager::SetCallback(int kind, const std::string& name, SceneCallback callback)
{
    if (!ValidKind(kind))
        return;
    Callbacks[kind][name] = std::move(callback);
}

void GameObjectManager::RemoveCallback(int kind, const std::string& name)
{
    if (!ValidKind(kind) || Callbacks[kind].find(name) == Callbacks[kind].end())
        return;
    // Only queued: until ApplyRemovals runs, HasCallback still reports the entry and RunCallbacks
    // still calls it.
    PendingRemovals[kind].push_back(name);
}

bool GameObjectManager::HasCallback(int kind, const std::string& name) const
{
    return ValidKind(kind) && Callbacks[kind].find(name) != Callbacks[kind].end();
}

GameObject* FindGameObject(const char* name)
{
    return FrontManager().FindByName(name);
}

GameObjectHandle FindGameObjectHandle(const char* name)
{
    return GameObjectHandle(FrontManager().FindByName(name));
}

GameObjectHandle CreateGameObject(const Vec3& position, const std::string& name)
{
    GameObject* object = FrontManager().Create(name);
    if (Transform* transform = object->GetTransform())
    {
        transform->Position = position;
        transform->Dirty = 1;
    }
    return GameObjectHandle(object);
}

GameObjectHandle CreateGameObject(const std::string& name, const Vec3& position)
{
    return CreateGameObject(position, name);
}

void GetRootGameObjects(std::vector<GameObject*>& out)
{
    out.clear();
    TransformSystem* system = TransformSystem::Instance();
    if (!system)
        return;
    // No Alive or pending test here, unlike in CollectObjectTree, so roots queued for destruction
    // are listed as well.
    for (int32_t root : system->Roots)
        if (Transform* t = system->GetAt(root))
            if (GameObject* owner = t->GetOwner())
                out.push_back(owner);
}

void CollectObjectTree(std::vector<ObjectTreeEntry>& out)
{
    out.clear();
    TransformSystem* system = TransformSystem::Instance();
    if (!system)
        return;
    for (int32_t root : system->Roots)
        CollectSubtree(*system, root, 0, out);
}

void AddSceneCallback(GameObjectManager::SceneCallback callback, SceneCallbackKind kind, const std::string& name)
{
    FrontManager().SetCallback(static_cast<int>(kind), name, std::move(callback));
}

void RemoveSceneCallback(SceneCallbackKind kind, const std::string& name)
{
    FrontManager().RemoveCallback(static_cast<int>(kind), name);
}

GameObjectHandle::GameObjectHandle(int32_t index, int32_t generation)
    : Index(index), Generation(generation), Epoch(CurrentSceneEpoch())
{
}

GameObjectHandle::GameObjectHandle(const GameObject* object)
{
    if (object)
    {
        Index = object->Index;
        Generation = object->Generation;
        Epoch = CurrentSceneEpoch();
    }
}

GameObject* GameObjectHandle::Get() const
{
    GameObjectManager* manager = GameObjectManager::Active();
    // Does not fall back to the default manager, so resolving a handle never creates one. The
    // index test stops the empty handle before the cast to unsigned.
    if (Index < 0 || !manager || Epoch != CurrentSceneEpoch())
        return nullptr;
    return manager->Get(static_cast<uint32_t>(Index), Generation);
}
