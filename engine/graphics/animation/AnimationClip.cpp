/*
 * Looks up nodes and keys in clip trees and runs the clock of the players that follow them. An
 * instance copies its time line from a root clip in BindClip; Advance, SetTime and SetFrame then
 * keep Time and Frame in step. Advance leaves sampling to the system's update, while the two
 * setters push the new pose to the users at once. An instance and its users refer to each other,
 * so leaving and freeing are ordered to let each side find the other already detached.
 */
#include "engine/graphics/animation/AnimationClip.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/animation/Animation3DSystem.h"

#include <algorithm>
#include <cmath>

AnimationClip* AnimationClip::AddChild()
{
    auto child = std::make_unique<AnimationClip>();
    // The root's slot and serial are copied down, so from any node the root can be found with
    // GetClip and checked with LiveNode. They must be set on the parent before children are added.
    child->Index = Index;
    child->Kind = Kind;
    child->Serial = Serial;
    child->Parent = this;
    Children.push_back(std::move(child));
    return Children.back().get();
}

AnimationClip* AnimationClip::FindNode(const std::string& name)
{
    if (Name == name)
        return this;
    for (auto& child : Children)
        if (AnimationClip* found = child->FindNode(name))
            return found;
    return nullptr;
}

AnimationClip* AnimationClip::FindNodeReverse(const std::string& name)
{
    if (Name == name)
        return this;
    for (auto it = Children.rbegin(); it != Children.rend(); ++it)
        if (AnimationClip* found = (*it)->FindNodeReverse(name))
            return found;
    return nullptr;
}

int32_t AnimationClip::FindKeyForTime(float time) const
{
    if (Keys.empty())
        return -1;
    // The comparison is strict and keys are expected in ascending time. With keys at 0, 0.5 and
    // 1.0, time 0.2 gives index 1, time 0.5 gives index 2, and 1.0 or later gives the last index,
    // 2.
    for (size_t i = 0; i < Keys.size(); ++i)
        if (Keys[i].Time > time)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(Keys.size() - 1);
}

std::pair<int32_t, int32_t> AnimationClip::FindKeysForFrame(int32_t frame) const
{
    if (Keys.empty())
        return {-1, -1};
    const int32_t last = static_cast<int32_t>(Keys.size() - 1);
    if (frame < Keys.front().Frame)
        return {0, 0};
    if (frame >= Keys.back().Frame)
        return {last, last};
    int32_t lo = 0;
    // Stopping before the last key keeps lo + 1 in range. With keys at frames 0, 10 and 20, frame
    // 15 gives (1, 2) and so does frame 10; frame 20 was answered above with (2, 2).
    for (int32_t i = 0; i < last; ++i)
        if (Keys[static_cast<size_t>(i)].Frame <= frame)
            lo = i;
    return {lo, lo + 1};
}

void AnimationInstance::AddUser(int32_t object)
{
    if (std::find(Users.begin(), Users.end(), object) == Users.end())
        Users.push_back(object);
}

bool AnimationInstance::RemoveUser(int32_t object)
{
    auto found = std::find(Users.begin(), Users.end(), object);
    if (found == Users.end())
        return false;
    Users.erase(found);
    // FreeInstance calls DetachUsers on this same object, which finds an empty list and does
    // nothing more than that before the slot is released.
    if (Users.empty())
        if (Animation3DSystem* system = Animation3DSystem::Instance())
            system->FreeInstance(Index);
    return true;
}

void AnimationInstance::DetachUsers()
{
    // The list is emptied before anyone leaves, so a leaving component finds itself gone
    // and cannot free this instance a second time.
    const std::vector<int32_t> users = std::move(Users);
    Users.clear();
    GameObjectManager* objects = GameObjectManager::Active();
    if (!objects)
        return;
    for (int32_t user : users)
    {
        GameObject* object = objects->GetRecord(user);
        if (!object || !object->Alive)
            continue;
        Animation3D* component = object->GetAnimation3D<Animation3D>();
        // The id is compared because the component may have moved on to another instance since it
        // was listed; such a component must not be pulled out of that one.
        if (component && component->Alive && component->InstanceId == Index)
            component->SetAnimationInstance(-1);
    }
}

void AnimationInstance::BindClip(int32_t slot)
{
    Animation3DSystem* system = Animation3DSystem::Instance();
    const AnimationClip* clip = system && slot >= 0 ? system->GetClip(slot) : nullptr;
    if (!clip)
        return;
    Clip = slot;
    // Frames count from zero, so a clip with 41 keys has 40 as its last frame. The flags are left
    // alone: an instance that was playing goes on from the start of the new clip.
    LastFrame = static_cast<int32_t>(clip->Keys.size()) - 1;
    FrameRate = clip->FrameRate;
    Duration = clip->Duration;
    FrameTime = clip->FrameTime;
    Time = 0.0f;
    Frame = 0;
}

void AnimationInstance::Advance(float dt)
{
    // The zero test also protects the divisions by Duration below.
    if ((Flags & FlagPlaying) == 0 || Duration == 0.0f)
        return;
    Time += dt;
    if (Flags & FlagLooping)
    {
        // A negative duration (an unknown frame rate) would never leave this loop.
        if (Duration > 0.0f)
        {
            // Subtract whole durations until the time fits; a time equal to Duration stays.
            if (Time > Duration)
                Time -= (std::ceil(Time / Duration) - 1.0f) * Duration;
            while (Time > Duration)
                Time -= Duration;
        }
    }
    else if (Time >= Duration)
    {
        Time = Duration;
        Flags &= ~FlagPlaying;
    }
    // The fraction is cut, not rounded: time 1 of 2 with a last frame of 5 gives 2.5, hence frame
    // 2.
    Frame = static_cast<int32_t>(Time / Duration * static_cast<float>(LastFrame));
}

void AnimationInstance::SetTime(float t)
{
    if (t <= 0.0f)
    {
        Time = 0.0f;
        Frame = 0;
    }
    else if (t >= Duration)
    {
        Time = Duration;
        Frame = LastFrame;
    }
    else
    {
        Time = t;
        // Here t lies strictly between 0 and Duration, so the divisor is positive.
        Frame = static_cast<int32_t>(t / Duration * static_cast<float>(LastFrame));
    }
    ApplyToUsers();
}

void AnimationInstance::SetFrame(int32_t f)
{
    if (f <= 0)
    {
        Frame = 0;
        Time = 0.0f;
    }
    else if (f < LastFrame)
    {
        Frame = f;
        // This branch needs 0 < f < LastFrame, so LastFrame is at least 2. Frame 10 of 40 in a
        // clip lasting 2 seconds gives time 0.5.
        Time = Duration * static_cast<float>(f) / static_cast<float>(LastFrame);
    }
    else
    {
        Frame = LastFrame;
        Time = Duration;
    }
    ApplyToUsers();
}

void AnimationInstance::ApplyToUsers()
{
    GameObjectManager* objects = GameObjectManager::Active();
    if (!objects)
        return;
    for (size_t i = 0; i < Users.size(); ++i)
    {
        GameObject* object = objects->GetRecord(Users[i]);
        if (!object || !object->Alive)
            continue;
        Animation3D* component = object->GetAnimation3D<Animation3D>();
        // GetClipNode is null once the bound clip has left the library, which keeps the sampler
        // away from a deleted node.
        if (component && component->Alive && component->GetClipNode())
            component->RunSampler();
    }
}
