#pragma once
// Skeletal and node animation: the Animation3D pool, the clip library that the FBX import fills,
// and the pool of AnimationInstance players, shared by id between components.

#include "engine/core/components/System.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Animation3DSystem : public System<Animation3DSystem, Animation3D>
{
public:
    // Instance ids from files above this are refused: each id is a pool index, and a huge one
    // would grow the pool to match.
    static constexpr int32_t MaxInstanceId = ReservedCount - 1;

    Animation3DSystem();

    // Clip-created flag clear, no current clip, prefab mode off, instance map empty.
    void Init();

    // A new component for the object (the last freed slot first); the registry's factory.
    Animation3D* CreateComponent(int32_t owner);
    static Component* Create(int32_t owner);
    // The slot is freed, then the component leaves its instance; its clip node stays.
    void Remove(int32_t index);
    // Nothing while paused. Else every instance in use advances, then every alive and active
    // bound component runs its sampler, both in pool order.
    void Update(float dt);
    // Every component, clip and instance destroyed; the current clip, the flag and the prefab
    // mode stay.
    void Clear();

    // Clip library.
    AnimationClip* CreateClip(int32_t kind);
    AnimationClip* FindClip(const std::string& name);
    AnimationClip* GetClip(int32_t slot);
    bool DeleteClip(const std::string& name);
    void SelectClip(const std::string& name);
    // The node when the clip it was bound from (slot and serial as then) is still in the
    // library, else null; the node itself is not read.
    AnimationClip* LiveNode(AnimationClip* node, int32_t slot, uint64_t serial);
    int32_t ClipCount() const { return static_cast<int32_t>(Clips.size()); }
    // Names of the clips made since the library's serial stood at `since` (see NextClipSerial).
    std::vector<std::string> ClipNamesSince(uint64_t since) const;
    uint64_t NextClipSerial() const { return NextSerial; }

    bool ClipCreated = false;
    int32_t CurrentClip = -1;
    int32_t NewestClip = -1; // the slot CreateClip filled last, -1 once that clip is deleted

    // Instances.
    int32_t AllocInstance();
    AnimationInstance* GetInstance(int32_t index);
    bool FreeInstance(int32_t index);
    // Instance id from a component -> the instance it follows (see the prefab mode); the
    // fallback instance (never in use) when none can be had.
    AnimationInstance* AcquireInstance(int32_t id, int32_t object);
    int32_t InstanceCount() const { return static_cast<int32_t>(InstancePool.size()); }

    // On while a prefab is instantiated; switching it off empties the instance map.
    void SetPrefabMode(bool on);
    bool PrefabMode = false;

    AnimationInstance Fallback;

private:
    std::vector<std::unique_ptr<AnimationClip>> Clips;
    std::vector<int32_t> FreeClipSlots;
    uint64_t NextSerial = 1;
    std::vector<AnimationInstance> InstancePool;
    std::vector<int32_t> FreeInstanceSlots;
    std::unordered_map<int32_t, int32_t> InstanceMap;
};
