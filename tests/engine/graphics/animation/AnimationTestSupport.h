#pragma once
// Local object, transform, game-component and animation systems for each test, and a stand-in
// for the renderer side of the animation link that records the bone data handed to it.

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/animation/AnimationRendererLink.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

struct FakeRenderData
{
    int32_t BoneCount = 0;
    const Matrix4* Normals = nullptr;
    const Matrix4* Vertices = nullptr;
};

struct FakeRenderers
{
    static std::set<int32_t>& Objects()
    {
        static std::set<int32_t> objects;
        return objects;
    }
    static std::map<int32_t, FakeRenderData>& Data()
    {
        static std::map<int32_t, FakeRenderData> data;
        return data;
    }
    static std::map<int32_t, std::string>& Models()
    {
        static std::map<int32_t, std::string> models;
        return models;
    }
    static AnimationRendererLink Link()
    {
        AnimationRendererLink link;
        link.HasRenderer = [](int32_t object) { return Objects().count(object) > 0; };
        link.SetBones = [](int32_t object, int32_t count, const Matrix4* normals, const Matrix4* vertices) {
            Data()[object] = {count, normals, vertices};
        };
        link.ClearBones = [](int32_t object, const Matrix4* vertices)
        {
            auto found = Data().find(object);
            if (found != Data().end() && found->second.Vertices == vertices)
                found->second = {};
        };
        link.ModelFileName = [](int32_t object)
        {
            auto found = Models().find(object);
            return found == Models().end() ? std::string() : found->second;
        };
        return link;
    }
    static void Reset()
    {
        Objects().clear();
        Data().clear();
        Models().clear();
    }
};

class AnimationFixture : public testing::Test
{
protected:
    AnimationFixture()
    {
        ComponentRegistry::BuildFieldTables();
        FakeRenderers::Reset();
        SetAnimationRendererLink(FakeRenderers::Link());
    }
    ~AnimationFixture() override
    {
        Animations.Clear();
        SetAnimationRendererLink({});
        FakeRenderers::Reset();
    }

    // An object with an Animation3D.
    Animation3D* Animated(const std::string& name, bool withRenderer = false)
    {
        GameObject* object = Objects.Create(name);
        if (withRenderer)
            FakeRenderers::Objects().insert(object->Index);
        return static_cast<Animation3D*>(object->AddComponent(Animation3D::ClassTypeId));
    }

    // A node clip: the root with one child keyed at the given frames and x positions.
    AnimationClip* NodeClip(const std::string& name, int32_t frameRate, int32_t frameCount,
                            const std::vector<std::pair<int32_t, float>>& keys)
    {
        AnimationClip* root = Animations.CreateClip(2);
        root->Name = name;
        root->FrameRate = frameRate;
        root->Keys.resize(static_cast<size_t>(frameCount));
        root->Duration = float(frameCount - 1) / float(frameRate);
        root->FrameTime = 1.0f / float(frameRate);
        AnimationClip* child = root->AddChild();
        child->Name = name + "Child";
        for (auto [frame, x] : keys)
        {
            AnimationKey& key = child->Keys.emplace_back();
            key.Frame = frame;
            key.Transform.Translation = {x, 0.0f, 0.0f};
        }
        return root;
    }

    // A skinned clip of the given bones with one key per frame, each bone's matrices scaled by
    // the key number plus one.
    AnimationClip* SkinnedClip(const std::string& name, int32_t bones, int32_t frames, int32_t frameRate = 30)
    {
        AnimationClip* clip = Animations.CreateClip(1);
        clip->Name = name;
        clip->BoneCount = bones;
        clip->FrameRate = frameRate;
        for (int32_t k = 0; k < frames; ++k)
        {
            AnimationKey& key = clip->Keys.emplace_back();
            key.Time = float(k) / float(frameRate);
            key.VertexPalette.resize(size_t(bones));
            key.NormalPalette.resize(size_t(bones));
            for (auto& m : key.VertexPalette)
                m.At(0, 0) = float(k + 1);
        }
        clip->Duration = float(frames - 1) / float(frameRate);
        clip->FrameTime = 1.0f / float(frameRate);
        return clip;
    }

    // Declared in this order so that the manager goes before the systems it uses.
    TransformSystem Transforms;
    CustomSystem Custom;
    Animation3DSystem Animations;
    GameObjectManager Objects;
};
