#pragma once

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/EngineComponent.h"
#include "engine/core/components/SystemIndex.h"
#include "engine/base/math/Matrix4.h"

#include <cstdint>
#include <memory>
#include <string>

class Animation3DSystem;
class AnimationClip;
class AnimationInstance;

// Animates its object from one node of a library clip while following one AnimationInstance
// (possibly shared). A skinned node fills two bone palettes that the object's Renderer draws
// with; a node-animation node writes the object's local Transform. "Looping", "Playing",
// "AnimationTime" and "AnimationFrame" live in the instance.
class Animation3D : public EngineComponent<Animation3D, Animation3DSystem, ComponentNames::Animation3D,
                                           ToInt(SystemIndex::Animation3D)>
{
public:
    static constexpr SystemIndex Kind = SystemIndex::Animation3D;

    enum class SamplerKind : int32_t
    {
        None = 0,
        Palette = 1,
        Transform = 2,
    };

    Animation3D() = default;
    Animation3D(const Animation3D&) = delete;
    Animation3D& operator=(const Animation3D&) = delete;
    // Frees the palettes (the renderer lets go of them first).
    ~Animation3D() override;

    int32_t InstanceId = -1;
    SamplerKind Sampler = SamplerKind::None;

    void Init(int32_t owner);

    // Field operations.
    std::string GetAnimationName() const;
    void SetAnimationName(const std::string& name);
    int32_t GetInstanceId() const { return InstanceId; }
    void SetAnimationInstance(int32_t id);
    bool IsLooping() const;
    void SetLooping(bool looping);
    bool IsPlaying() const;
    void SetPlaying(bool playing);
    float GetTime() const;
    void SetTime(float seconds);
    int32_t GetFrame() const;
    void SetFrame(int32_t frame);

    // Binds the node (null unbinds), remaking the palettes for a skinned node on an object with
    // a Renderer, and shows the instance's first pose.
    void BindClip(AnimationClip* node);
    // The bound node while its clip is still in the library, else null.
    AnimationClip* GetClipNode() const;
    // The sampler's pose at once.
    void RunSampler();

    // Frees both palettes; a renderer that draws with them lets go of them first.
    void ReleasePalettes();

    int32_t GetBoneCount() const { return PaletteBones; }
    const Matrix4* GetNormalPalette() const { return NormalPalette.get(); }
    const Matrix4* GetVertexPalette() const { return VertexPalette.get(); }

    static uint32_t RegisterType();
    // "AnimationName", "InstanceId", "Looping", "Playing", "AnimationTime", "AnimationFrame".
    static void BuildFields();

private:
    AnimationInstance* FollowedInstance() const;
    void PaletteSampler();
    void TransformSampler();

    AnimationClip* ClipNode = nullptr;
    int32_t ClipSlot = -1;
    uint64_t ClipSerial = 0;
    std::unique_ptr<Matrix4[]> NormalPalette;
    std::unique_ptr<Matrix4[]> VertexPalette;
    int32_t PaletteBones = 0;
};

// The component at a pool index of the current Animation3DSystem, or null.
Animation3D* ResolveComponentAt(const Animation3D*, int32_t index);
