// Animation costs: one frame of 200 skinned instances of a 30-bone clip (advancing the players
// and copying the palettes), and importing the skinned FBX test model beside Assimp's own read
// of the same file, which is the floor of our import.

#include "engine/core/components/CustomSystem.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/animation/AnimationRendererLink.h"
#include "engine/graphics/models/FbxImport.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <set>

namespace
{

// One set shared between the benchmark and the link's callback, which captures nothing and so
// reaches it through this function.
std::set<int32_t>& Drawn()
{
    static std::set<int32_t> objects;
    return objects;
}

void BM_SampleSkinnedInstances(benchmark::State& state)
{
    const int32_t instances = int32_t(state.range(0));
    constexpr int32_t kBones = 30, kFrames = 60;
    // Locals are destroyed in reverse order, so the object manager goes before the systems
    // declared above it.
    TransformSystem transforms;
    CustomSystem custom;
    Animation3DSystem animations;
    GameObjectManager objects;
    AnimationRendererLink link;
    link.HasRenderer = [](int32_t object) { return Drawn().count(object) > 0; };
    SetAnimationRendererLink(link);

    AnimationClip* clip = animations.CreateClip(1);
    clip->Name = "Bench";
    clip->BoneCount = kBones;
    clip->FrameRate = 30;
    for (int32_t k = 0; k < kFrames; ++k)
    {
        AnimationKey& key = clip->Keys.emplace_back();
        key.Time = float(k) / 30.0f;
        key.VertexPalette.assign(kBones, Matrix4Identity());
        key.NormalPalette.assign(kBones, Matrix4Identity());
    }
    // The duration is the last key's time, not the key count over the rate: 60 keys at 30 per
    // second end at 59 / 30, about 1.967 s.
    clip->Duration = float(kFrames - 1) / 30.0f;
    clip->FrameTime = 1.0f / 30.0f;
    for (int32_t i = 0; i < instances; ++i)
    {
        GameObject* object = objects.Create("Skinned");
        Drawn().insert(object->Index);
        auto* component = static_cast<Animation3D*>(object->AddComponent(Animation3D::ClassTypeId));
        component->SetAnimationInstance(i);
        component->BindClip(clip);
        component->SetLooping(true);
        component->SetPlaying(true);
        // Staggers the instances by 10 ms so they don't all sample the same key: instance 0 starts
        // at 0 s, instance 100 at 1 s.
        component->SetTime(float(i) * 0.01f);
    }
    for (auto _ : state)
        animations.Update(1.0f / 60.0f);
    state.counters["instances"] = instances;
    animations.Clear();
    SetAnimationRendererLink({});
    // The set is static and the library may call this function several times while settling the
    // iteration count, so indices left here would carry over into the next call.
    Drawn().clear();
}
BENCHMARK(BM_SampleSkinnedInstances)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ImportSkinnedFbxOurs(benchmark::State& state)
{
    Animation3DSystem animations;
    for (auto _ : state)
    {
        ModelData model;
        if (!LoadFbxModel("Assets\\Models\\Eel.fbx", model))
        {
            state.SkipWithError("Eel.fbx could not be imported");
            return;
        }
        // Runs inside the timed loop, so clearing is part of the measured import, as is destroying
        // the model.
        animations.Clear();
    }
}
BENCHMARK(BM_ImportSkinnedFbxOurs)->Unit(benchmark::kMicrosecond);

void BM_ImportSkinnedFbxAssimp(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A fresh importer for each pass owns the scene it reads, so the pointer is good only
        // within the iteration and freeing the scene is timed too.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile("Assets/Models/Eel.fbx", aiProcess_Triangulate);
        if (!scene)
        {
            state.SkipWithError("Assimp could not read Eel.fbx");
            return;
        }
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_ImportSkinnedFbxAssimp)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the benchmarks run, as the model paths are relative; it throws if the
    // directory can't be entered.
    std::filesystem::current_path(QW_RUN_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
