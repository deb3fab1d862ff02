#pragma once
// Animation clips (trees of nodes holding keys) and the players that keep time for them.

#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The pose of one node at one key of a node-animation clip.
struct KeyTransform
{
    Vec3 Translation;
    float TranslationW = 0.0f;
    Quaternion Rotation;
    Vec3 Scale{1.0f, 1.0f, 1.0f};
    float ScaleW = 1.0f;
};

// Skinned clips key by Time (seconds), node clips by Frame. Palettes hold BoneCount matrices in
// the kit's element order (translation in elements 12 to 14).
struct AnimationKey
{
    float Time = 0.0f;
    int32_t Frame = 0;
    std::vector<Matrix4> VertexPalette;
    std::vector<Matrix4> NormalPalette;
    KeyTransform Transform;
};

class AnimationClip
{
public:
    static constexpr int32_t FlagHasMesh = 1;

    int32_t Index = -1; // library slot of the root, carried by every node of the tree
    int32_t Kind = 0;   // 0, 1 skinned; 2, 3 node animation
    int32_t Flags = 0;
    int32_t FrameRate = 0;
    float RestTranslation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Quaternion RestRotation;
    float RestScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t BoneCount = 0;
    std::vector<AnimationKey> Keys;
    std::vector<std::unique_ptr<AnimationClip>> Children; // kinds 2 and 3 only
    AnimationClip* Parent = nullptr;
    float Duration = 0.0f;
    float FrameTime = 0.0f;
    std::string Name;
    uint64_t Serial = 0; // unique per root made, so a node of a deleted clip is never taken for a new one

    // A new child carrying this node's Index, Kind and Serial.
    AnimationClip* AddChild();

    // This node when its name matches, else the children depth first, in order or reversed.
    AnimationClip* FindNode(const std::string& name);
    AnimationClip* FindNodeReverse(const std::string& name);

    // -1 without keys; else the first key whose time is greater than the given time, or the last.
    int32_t FindKeyForTime(float time) const;
    // (0, 0) below the first key's frame, (last, last) at or past the last, else the last key not
    // greater and the one after. (-1, -1) without keys.
    std::pair<int32_t, int32_t> FindKeysForFrame(int32_t frame) const;
};

class AnimationInstance
{
public:
    static constexpr uint32_t FlagInUse = 1;
    static constexpr uint32_t FlagPlaying = 2;
    static constexpr uint32_t FlagLooping = 4;

    int32_t Index = -1;
    int32_t Clip = -1;
    float Time = 0.0f;
    int32_t Frame = 0;
    int32_t LastFrame = 0;
    int32_t FrameRate = 0;
    float Duration = 0.0f;
    float FrameTime = 0.0f;
    uint32_t Flags = 0;
    std::vector<int32_t> Users; // game-object indices

    bool InUse() const { return (Flags & FlagInUse) != 0; }

    // Appended unless already present.
    void AddUser(int32_t object);
    // False when absent; the instance is freed when its last user leaves.
    bool RemoveUser(int32_t object);
    // Every user still alive leaves through its Animation3D.
    void DetachUsers();
    // Takes the clip's time line; ignored for a slot without a clip.
    void BindClip(int32_t slot);
    void Advance(float dt);
    void SetTime(float t);
    void SetFrame(int32_t f);
    // Runs the sampler of every alive user's bound Animation3D at once, active or not.
    void ApplyToUsers();
};
