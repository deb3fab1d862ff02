/*
 * Keeps the animation components, the clip library and the pool of players, and moves them on once
 * per frame. A clip lives in a slot and has a serial that is not given out again, so a component
 * that remembers both can ask LiveNode whether its node pointer may still be followed. Players are
 * plain elements of a vector: components share one by id through AcquireInstance, and Update
 * advances the players before it samples the components. Growing that vector moves its elements,
 * so a player pointer must be fetched again after AllocInstance or AcquireInstance.
 */
#include "engine/graphics/animation/Animation3DSystem.h"

#include "engine/graphics/animation/AnimationRendererLink.h"

#include <algorithm>
#include <cstdio>

namespace
{
AnimationRendererLink gRendererLink;
}

void SetAnimationRendererLink(const AnimationRendererLink& link)
{
    // The link is copied, so the caller may build it as a local variable.
    gRendererLink = link;
}

const AnimationRendererLink& GetAnimationRendererLink()
{
    return gRendererLink;
}

Animation3DSystem::Animation3DSystem() : System(SystemIndex::Animation3D) {}

void Animation3DSystem::Init()
{
    ClipCreated = false;
    CurrentClip = -1;
    PrefabMode = false;
    InstanceMap.clear();
}

Animation3D* Animation3DSystem::CreateComponent(int32_t owner)
{
    Animation3D& component = AddEntry(owner);
    component.Init(owner);
    return &component;
}

Component* Animation3DSystem::Create(int32_t owner)
{
    Animation3DSystem* system = Instance();
    return system ? system->CreateComponent(owner) : nullptr;
}

void Animation3DSystem::Remove(int32_t index)
{
    Animation3D* component = GetAt(index);
    if (!FreeEntry(index))
        return;
    // The component is still reachable through the pointer taken before the slot was freed.
    // Leaving the instance here lets it be freed when this was its last user.
    component->SetAnimationInstance(-1);
    // The palettes go with the component, so no renderer keeps drawing from them.
    component->ReleasePalettes();
}

void Animation3DSystem::Update(float dt)
{
    if (Paused)
        return;
    // Time moves per instance, not per component. Two components sharing one instance therefore
    // advance it once per frame, and both sample the same time afterwards.
    for (AnimationInstance& instance : InstancePool)
        if (instance.InUse())
            instance.Advance(dt);
    for (int32_t i = 0; i < Count(); ++i)
    {
        Animation3D& component = Pool[static_cast<size_t>(i)];
        if (component.IsAliveAndActive() && component.Sampler != Animation3D::SamplerKind::None)
            component.RunSampler();
    }
}

void Animation3DSystem::Clear()
{
    ClearPool();
    Clips.clear();
    // The free lists go together with their pools; a slot number left behind would make CreateClip
    // or AllocInstance index past the end of an empty vector. NextSerial runs on, so a node bound
    // before the clear cannot match a clip made later in the same slot.
    FreeClipSlots.clear();
    NewestClip = -1;
    InstancePool.clear();
    FreeInstanceSlots.clear();
    InstanceMap.clear();
}

AnimationClip* Animation3DSystem::CreateClip(int32_t kind)
{
    int32_t slot = 0;
    if (!FreeClipSlots.empty())
    {
        // The slot freed last is reused first, so slot order says nothing about the age of a clip;
        // the serial does.
        slot = FreeClipSlots.back();
        FreeClipSlots.pop_back();
    }
    else
    {
        slot = static_cast<int32_t>(Clips.size());
        Clips.emplace_back();
    }
    auto clip = std::make_unique<AnimationClip>();
    clip->Index = slot;
    clip->Kind = kind;
    clip->Serial = NextSerial++;
    Clips[static_cast<size_t>(slot)] = std::move(clip);
    ClipCreated = true;
    NewestClip = slot;
    return Clips[static_cast<size_t>(slot)].get();
}

std::vector<std::string> Animation3DSystem::ClipNamesSince(uint64_t since) const
{
    std::vector<std::string> names;
    // The bound is inclusive because NextClipSerial gives the serial the next clip will get. If it
    // stood at 5 and two clips were then made, they carry 5 and 6 and both are listed, in slot
    // order.
    for (const auto& clip : Clips)
        if (clip && clip->Serial >= since)
            names.push_back(clip->Name);
    return names;
}

AnimationClip* Animation3DSystem::FindClip(const std::string& name)
{
    // Empty slots of deleted clips are skipped. When two clips share a name, the one in the lower
    // slot wins.
    for (auto& clip : Clips)
        if (clip && clip->Name == name)
            return clip.get();
    return nullptr;
}

AnimationClip* Animation3DSystem::GetClip(int32_t slot)
{
    if (slot < 0 || static_cast<size_t>(slot) >= Clips.size())
        return nullptr;
    return Clips[static_cast<size_t>(slot)].get();
}

bool Animation3DSystem::DeleteClip(const std::string& name)
{
    AnimationClip* clip = FindClip(name);
    if (!clip)
        return false;
    const int32_t slot = clip->Index;
    // The slot is emptied but not erased, so the other clips keep their slot numbers. Destroying
    // the root also destroys its child nodes, and pointers to them are then told apart only by
    // LiveNode.
    Clips[static_cast<size_t>(slot)].reset();
    FreeClipSlots.push_back(slot);
    if (NewestClip == slot)
        NewestClip = -1;
    if (CurrentClip == slot)
        CurrentClip = -1;
    return true;
}

void Animation3DSystem::SelectClip(const std::string& name)
{
    const AnimationClip* clip = FindClip(name);
    CurrentClip = clip ? clip->Index : -1;
}

AnimationClip* Animation3DSystem::LiveNode(AnimationClip* node, int32_t slot, uint64_t serial)
{
    if (!node)
        return nullptr;
    // The slot alone is not enough: if slot 3 held serial 7, was deleted and refilled with serial
    // 9, the slot is occupied but a node bound under serial 7 is gone. The comparison reads the
    // root and leaves the possibly dangling node untouched.
    const AnimationClip* root = GetClip(slot);
    return root && root->Serial == serial ? node : nullptr;
}

int32_t Animation3DSystem::AllocInstance()
{
    int32_t index = 0;
    if (!FreeInstanceSlots.empty())
    {
        index = FreeInstanceSlots.back();
        FreeInstanceSlots.pop_back();
        // The reused element is reset first, so the time line, flags and users of its previous
        // life do not carry over.
        InstancePool[static_cast<size_t>(index)] = AnimationInstance{};
    }
    else
    {
        index = static_cast<int32_t>(InstancePool.size());
        InstancePool.emplace_back();
    }
    AnimationInstance& instance = InstancePool[static_cast<size_t>(index)];
    instance.Index = index;
    instance.Flags = AnimationInstance::FlagInUse;
    return index;
}

AnimationInstance* Animation3DSystem::GetInstance(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= InstancePool.size())
        return nullptr;
    AnimationInstance& instance = InstancePool[static_cast<size_t>(index)];
    return instance.InUse() ? &instance : nullptr;
}

bool Animation3DSystem::FreeInstance(int32_t index)
{
    AnimationInstance* instance = GetInstance(index);
    if (!instance)
        return false;
    instance->DetachUsers();
    // DetachUsers may have run game objects' code; look the instance up again.
    AnimationInstance& freed = InstancePool[static_cast<size_t>(index)];
    // If that code already freed the instance, its index is on the free stack, and pushing it
    // again would let two later callers receive the same slot.
    if (!freed.InUse())
        return true;
    freed.Flags = 0;
    FreeInstanceSlots.push_back(index);
    return true;
}

AnimationInstance* Animation3DSystem::AcquireInstance(int32_t id, int32_t object)
{
    if (id < 0)
        return &Fallback;
    if (id > MaxInstanceId)
    {
        std::printf("Animation InstanceId %d refused (0 to %d)\n", id, MaxInstanceId);
        return &Fallback;
    }
    if (PrefabMode)
    {
        // In prefab mode the id is only a key local to the prefab. The first use of id 2 may get
        // pool index 9, and later uses of 2 find 9 through the map until the mode is switched off,
        // so two copies of a prefab do not share a player.
        auto found = InstanceMap.find(id);
        if (found == InstanceMap.end())
        {
            const int32_t index = AllocInstance();
            InstanceMap.emplace(id, index);
            AnimationInstance& instance = InstancePool[static_cast<size_t>(index)];
            instance.AddUser(object);
            return &instance;
        }
        AnimationInstance* mapped = GetInstance(found->second);
        return mapped ? mapped : &Fallback;
    }
    // Outside prefab mode the id is the pool index itself. Id 5 with an empty pool grows it to six
    // elements and marks only number 5 as in use; 0 to 4 get their index but stay off the free
    // stack.
    if (static_cast<size_t>(id) >= InstancePool.size())
    {
        const size_t first = InstancePool.size();
        InstancePool.resize(static_cast<size_t>(id) + 1);
        for (size_t i = first; i < InstancePool.size(); ++i)
            InstancePool[i].Index = static_cast<int32_t>(i);
    }
    AnimationInstance& instance = InstancePool[static_cast<size_t>(id)];
    if (!instance.InUse())
    {
        // A freed instance taken by id must leave the free stack, or AllocInstance would hand
        // it out a second time.
        FreeInstanceSlots.erase(std::remove(FreeInstanceSlots.begin(), FreeInstanceSlots.end(), id),
                                FreeInstanceSlots.end());
        instance.Flags |= AnimationInstance::FlagInUse;
    }
    instance.AddUser(object);
    return &instance;
}

void Animation3DSystem::SetPrefabMode(bool on)
{
    PrefabMode = on;
    if (!on)
        InstanceMap.clear();
}
