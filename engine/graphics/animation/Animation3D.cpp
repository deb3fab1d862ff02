/*
 * Plays a clip on one game object, either by copying bone matrices into palettes shared with its
 * renderer or by writing its transform. The clip node says what to sample, while time, frame and
 * the playing and looping flags live in an animation instance found by id. BindClip and
 * SetAnimationInstance both choose the sampler, so the later call decides, and RunSampler then
 * applies the instance's current time or frame. The palettes belong to this component, and the
 * renderer link is told before they are freed.
 */
#include "engine/graphics/animation/Animation3D.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/animation/AnimationClip.h"
#include "engine/graphics/animation/AnimationRendererLink.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(Animation3D);

namespace
{

// Does not limit t itself; TransformSampler clamps it to 0..1 first.
Vec3 Lerp(const Vec3& a, const Vec3& b, float t)
{
    return a + (b - a) * t;
}

} // namespace

Animation3D::~Animation3D()
{
    ReleasePalettes();
}

void Animation3D::Init(int32_t owner)
{
    OwnerIndex = owner;
    TypeId = ClassTypeId;
    InstanceId = -1;
    Sampler = SamplerKind::None;
    ClipNode = nullptr;
    ClipSlot = -1;
    ClipSerial = 0;
    ReleasePalettes();
}

// Looks the instance up by id on each call and keeps no pointer, so callers must handle null,
// which is also the result when there is no system.
AnimationInstance* Animation3D::FollowedInstance() const
{
    Animation3DSystem* system = Animation3DSystem::Instance();
    return system ? system->GetInstance(InstanceId) : nullptr;
}

// ClipNode may outlive the node it points to, so the slot and serial saved by BindClip go along
// for the system to check. Use this result, or call it first as RunSampler does, before reading
// through ClipNode.
AnimationClip* Animation3D::GetClipNode() const
{
    Animation3DSystem* system = Animation3DSystem::Instance();
    return system ? system->LiveNode(ClipNode, ClipSlot, ClipSerial) : nullptr;
}

void Animation3D::ReleasePalettes()
{
    if (VertexPalette)
    {
        // The link was given raw pointers in BindClip, so it must be told to drop them before the
        // arrays are freed below.
        const AnimationRendererLink& link = GetAnimationRendererLink();
        if (link.ClearBones)
            link.ClearBones(OwnerIndex, VertexPalette.get());
    }
    VertexPalette.reset();
    NormalPalette.reset();
    PaletteBones = 0;
}

std::string Animation3D::GetAnimationName() const
{
    const AnimationClip* node = GetClipNode();
    return node ? node->Name : std::string();
}

// Tries the name as a clip of its own first, then as a node inside the clip named after the
// owner's model file. A name found in neither place leaves the current binding as it was.
void Animation3D::SetAnimationName(const std::string& name)
{
    Animation3DSystem* system = Animation3DSystem::Instance();
    if (!system)
        return;
    AnimationClip* node = system->FindClip(name);
    if (!node)
    {
        const AnimationRendererLink& link = GetAnimationRendererLink();
        const std::string file = link.ModelFileName ? link.ModelFileName(OwnerIndex) : std::string();
        AnimationClip* root = file.empty() ? nullptr : system->FindClip(file);
        // Only the first child's tree is searched, and only for a root of kind 2 or 3.
        if (root && (root->Kind == 2 || root->Kind == 3) && !root->Children.empty())
            node = root->Children.front()->FindNodeReverse(name);
    }
    if (node)
        BindClip(node);
}

// Moves the owner from the instance it follows to another one. Every negative id is stored as -1
// and means following none, which also switches sampling off.
void Animation3D::SetAnimationInstance(int32_t id)
{
    Animation3DSystem* system = Animation3DSystem::Instance();
    // Must come before InstanceId changes, since FollowedInstance uses the old id to find the user
    // list to leave.
    if (AnimationInstance* current = FollowedInstance())
        current->RemoveUser(OwnerIndex);
    InstanceId = id < 0 ? -1 : id;
    if (InstanceId < 0 || !system)
    {
        Sampler = SamplerKind::None;
        return;
    }
    AnimationInstance* instance = system->AcquireInstance(InstanceId, OwnerIndex);
    // The instance handed back may not be the one asked for, so its own index is stored; later
    // lookups by id then reach the same instance.
    if (system->PrefabMode || instance == &system->Fallback)
        InstanceId = instance->Index;
    // The sampler follows the instance's clip, not ClipNode: kind 1 gives palettes, kind 2 the
    // transform, others nothing. When the instance has no clip, the earlier choice stays.
    if (const AnimationClip* clip = system->GetClip(instance->Clip))
    {
        if (clip->Kind == 1)
            Sampler = SamplerKind::Palette;
        else if (clip->Kind == 2)
            Sampler = SamplerKind::Transform;
        else
            Sampler = SamplerKind::None;
    }
}

// Replaces the bound node; null just unbinds. The old palettes go first, because the new node may
// have another bone count or need none.
void Animation3D::BindClip(AnimationClip* node)
{
    Animation3DSystem* system = Animation3DSystem::Instance();
    ReleasePalettes();
    ClipNode = node;
    ClipSlot = node ? node->Index : -1;
    ClipSerial = node ? node->Serial : 0;
    Sampler = SamplerKind::None;
    if (!node)
        return;
    // Kinds 0 and 1 both get palettes, but only kind 1 is sampled, so for kind 0 RunSampler leaves
    // them alone.
    if (node->Kind == 0 || node->Kind == 1)
    {
        const AnimationRendererLink& link = GetAnimationRendererLink();
        const int32_t bones = std::max(node->BoneCount, 0);
        // A node without bones or an owner without a renderer gets no palettes; PaletteSampler
        // then returns early even though Sampler may be set to Palette.
        if (bones > 0 && link.HasRenderer && link.HasRenderer(OwnerIndex))
        {
            NormalPalette = std::make_unique<Matrix4[]>(static_cast<size_t>(bones));
            VertexPalette = std::make_unique<Matrix4[]>(static_cast<size_t>(bones));
            PaletteBones = bones;
            // Only the addresses are passed on; ownership stays here, and ReleasePalettes takes
            // them back.
            if (link.SetBones)
                link.SetBones(OwnerIndex, bones, NormalPalette.get(), VertexPalette.get());
        }
        if (node->Kind == 1)
            Sampler = SamplerKind::Palette;
    }
    else if (node->Kind == 2)
    {
        Sampler = SamplerKind::Transform;
    }
    // The followed instance switches to the same clip and restarts at 0, so a time set before
    // binding is lost.
    if (AnimationInstance* instance = FollowedInstance(); instance && system)
    {
        instance->BindClip(node->Index);
        instance->SetTime(0.0f);
    }
}

// Checks that the node is still live before either sampler runs, since both read through ClipNode
// without checking it again.
void Animation3D::RunSampler()
{
    if (!GetClipNode())
        return;
    if (Sampler == SamplerKind::Palette)
        PaletteSampler();
    else if (Sampler == SamplerKind::Transform)
        TransformSampler();
}

void Animation3D::PaletteSampler()
{
    const AnimationInstance* instance = FollowedInstance();
    // Without a renderer there are no palettes to fill.
    if (!instance || !VertexPalette || !NormalPalette)
        return;
    const int32_t k = ClipNode->FindKeyForTime(instance->Time);
    // With no key for this time the palettes keep their last contents.
    if (k < 0)
        return;
    const AnimationKey& key = ClipNode->Keys[static_cast<size_t>(k)];
    // Takes the smallest of the three sizes so no array is overrun. With 30 palette bones and a
    // key of 28 matrices, 28 are copied and the last two keep their old values.
    const size_t count =
        std::min({static_cast<size_t>(PaletteBones), key.VertexPalette.size(), key.NormalPalette.size()});
    // The test runs before the decrement, so a count of 3 visits 2, 1, 0 and a count of 0 visits
    // nothing, without the unsigned index wrapping inside the loop.
    for (size_t b = count; b-- > 0;)
    {
        NormalPalette[b] = key.NormalPalette[b];
        VertexPalette[b] = key.VertexPalette[b];
    }
}

// Writes the sampled position, rotation and scale straight into the owner's transform, replacing
// what was there. Owners that are dead or waiting to be destroyed are left alone.
void Animation3D::TransformSampler()
{
    const AnimationInstance* instance = FollowedInstance();
    GameObject* owner = GetOwner();
    if (!instance || !owner || !owner->Alive || owner->DestroyPending)
        return;
    Transform* transform = owner->GetTransform();
    if (!transform || !transform->Alive)
        return;
    const auto [lo, hi] = ClipNode->FindKeysForFrame(instance->Frame);
    if (lo < 0)
        return; // a node without keys keeps its transform
    const AnimationKey& a = ClipNode->Keys[static_cast<size_t>(lo)];
    // A single key needs no blending, so its values are copied exactly.
    if (lo == hi)
    {
        transform->Position = a.Transform.Translation;
        transform->Rotation = a.Transform.Rotation;
        transform->Scale = a.Transform.Scale;
    }
    else
    {
        const AnimationKey& b = ClipNode->Keys[static_cast<size_t>(hi)];
        // The keys are picked by frame but blended by time. With FrameTime 0.05 and keys at frames
        // 10 and 20, start is 0.5 and span 0.5, so a Time of 0.65 gives t = 0.3.
        const float start = instance->FrameTime * static_cast<float>(a.Frame);
        const float span = instance->FrameTime * static_cast<float>(b.Frame) - start;
        float t = span != 0.0f ? (instance->Time - start) / span : 0.0f;
        // The finite test has to come first, because clamp would let a NaN through into the
        // transform. Clamping keeps a time outside the two keys from overshooting them.
        t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
        transform->Position = Lerp(a.Transform.Translation, b.Transform.Translation, t);
        transform->Scale = Lerp(a.Transform.Scale, b.Transform.Scale, t);
        // Rotations use a spherical blend, as a plain one would not keep the quaternion at unit
        // length.
        transform->Rotation = QuaternionSlerp(a.Transform.Rotation, b.Transform.Rotation, t);
    }
    // Both branches reach this line, while the early returns above leave the flag untouched.
    transform->Dirty = 1;
}

bool Animation3D::IsLooping() const
{
    const AnimationInstance* instance = FollowedInstance();
    return instance && (instance->Flags & AnimationInstance::FlagLooping);
}

// Changes just the looping bit of the followed instance and keeps its other flags. Nothing is
// remembered here, so the call has no effect without an instance.
void Animation3D::SetLooping(bool looping)
{
    if (AnimationInstance* instance = FollowedInstance())
        instance->Flags = looping ? (instance->Flags | AnimationInstance::FlagLooping)
                                  : (instance->Flags & ~AnimationInstance::FlagLooping);
}

bool Animation3D::IsPlaying() const
{
    const AnimationInstance* instance = FollowedInstance();
    return instance && (instance->Flags & AnimationInstance::FlagPlaying);
}

void Animation3D::SetPlaying(bool playing)
{
    if (AnimationInstance* instance = FollowedInstance())
        instance->Flags = playing ? (instance->Flags | AnimationInstance::FlagPlaying)
                                  : (instance->Flags & ~AnimationInstance::FlagPlaying);
}

float Animation3D::GetTime() const
{
    const AnimationInstance* instance = FollowedInstance();
    // -1 stands for no followed instance; GetFrame uses the same convention.
    return instance ? instance->Time : -1.0f;
}

void Animation3D::SetTime(float seconds)
{
    if (AnimationInstance* instance = FollowedInstance())
        instance->SetTime(seconds);
}

int32_t Animation3D::GetFrame() const
{
    const AnimationInstance* instance = FollowedInstance();
    return instance ? instance->Frame : -1;
}

void Animation3D::SetFrame(int32_t frame)
{
    if (AnimationInstance* instance = FollowedInstance())
        instance->SetFrame(frame);
}

uint32_t Animation3D::RegisterType()
{
    return RegisterWith(&Animation3DSystem::Create);
}

// Exposes the getters and setters as text fields. The setters depend on order: AnimationName
// passes its clip only to the instance followed at that moment and rewinds it, so InstanceId has
// to be set before it and time or frame after it to take effect.
void Animation3D::BuildFields()
{
    using namespace FieldText;
    using A = Animation3D;
    AddField(MakeFieldDescriptor<A>("AnimationName", FieldKind::Plain, &StringToText<A, std::string (A::*)() const>,
                                    &StringFromText<A>, &A::GetAnimationName, &A::SetAnimationName));
    AddField(MakeFieldDescriptor<A>("InstanceId", FieldKind::Plain, &IntToText<A>, &IntByValueFromText<A>,
                                    &A::GetInstanceId, &A::SetAnimationInstance));
    AddField(MakeFieldDescriptor<A>("Looping", FieldKind::Bool, &BoolToText<A>, &BoolFromText<A>, &A::IsLooping,
                                    &A::SetLooping));
    AddField(MakeFieldDescriptor<A>("Playing", FieldKind::Bool, &BoolToText<A>, &BoolFromText<A>, &A::IsPlaying,
                                    &A::SetPlaying));
    AddField(MakeFieldDescriptor<A>("AnimationTime", FieldKind::Plain, &FloatToText<A>, &FloatByValueFromText<A>,
                                    &A::GetTime, &A::SetTime));
    AddField(MakeFieldDescriptor<A>("AnimationFrame", FieldKind::Plain, &IntToText<A>, &IntByValueFromText<A>,
                                    &A::GetFrame, &A::SetFrame));
}

// The unnamed pointer is not read; its type alone selects this overload. The result is null when
// there is no system.
Animation3D* ResolveComponentAt(const Animation3D*, int32_t index)
{
    Animation3DSystem* system = Animation3DSystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}
