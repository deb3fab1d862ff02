/*
 * Runs animation inside the engine that the fixture supplies, with real models, renderers and
 * frames stepped by RunFrame. Loading an animated model makes a clip; a Renderer given one of its
 * meshes gets an Animation3D bound to the clip or node of that name. That component then moves its
 * object's Transform or, for a skinned mesh, hands bone palettes to the renderer. The renderer
 * only points at palettes that belong to the animation, so much of the checking is about who lets
 * go first on rebinding, removal and scene unload.
 */
#include "engine/app/Engine.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/models/FbxImport.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/models/ModelData.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using AnimationInEngine = qwtest::EngineFixture;

} // namespace

TEST_F(AnimationInEngine, NodeAnimationRunsInTheFramePausesWithTheGameAndGoesWithTheScene)
{
    ModelData model;
    ASSERT_TRUE(LoadFbxModel("Assets\\Models\\Windmill.fbx", model));
    AnimationClip* root = engine->Animations.FindClip("Windmill.fbx");
    ASSERT_NE(root, nullptr);
    GameObject* object = engine->Objects.Create("WindmillBlades");
    auto* blades = static_cast<Animation3D*>(object->AddComponent(Animation3D::ClassTypeId));
    ASSERT_NE(blades, nullptr);
    // Time and play flags live in the instance, not in the component, so the id has to be set
    // before the looping, playing and frame calls below.
    blades->SetAnimationInstance(0);
    blades->BindClip(root->FindNode("Blades"));
    blades->SetLooping(true);
    blades->SetPlaying(true);
    blades->SetFrame(8);

    Transform* transform = object->GetTransform();
    const Quaternion before = transform->Rotation;
    for (int i = 0; i < 5; ++i)
        RunFrame();
    const Quaternion moved = transform->Rotation;
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared. Below 0.9999 means a turn of more than about 0.028 radians.
    EXPECT_LT(std::fabs(QuaternionDot(before, moved)), 0.9999f);
    const float time = blades->GetTime();

    SetGamePaused(true);
    RunFrame();
    // Compared exactly: a paused frame must not add even a tiny step.
    EXPECT_EQ(blades->GetTime(), time);
    EXPECT_EQ(transform->Rotation, moved);
    SetGamePaused(false);
    RunFrame();
    EXPECT_GT(blades->GetTime(), time);

    // A scene change takes the components, instances and clips with it.
    RequestSceneLoad(engine->Objects.ScenePath);
    // From here on root, object, blades and transform must not be used, as what they point at goes
    // with the old scene. Only the engine's own counts are read.
    RunFrame();
    RunFrame();
    EXPECT_EQ(engine->Animations.Count(), 0);
    EXPECT_EQ(engine->Animations.InstanceCount(), 0);
    EXPECT_EQ(engine->Animations.FindClip("Windmill.fbx"), nullptr);
}

TEST_F(AnimationInEngine, MeshesOfASkinnedModelAreBuiltSkinnedWhateverLayoutIsAsked)
{
    const MeshHandle eelRow = Graphics::LoadModelRow("Eel.fbx");
    ASSERT_NE(eelRow.Row, -1);
    // The call asks for TextureDiffuse, yet the entry must say Skinned, because skinning needs
    // bone indices and weights in each vertex.
    const MeshHandle eel = Graphics::GetMesh("EelBody", int32_t(ShaderType::TextureDiffuse), eelRow.Row, -1);
    const MeshEntry* eelEntry = Graphics::FindMeshEntry(eel);
    ASSERT_NE(eelEntry, nullptr);
    EXPECT_EQ(eelEntry->Layout, ShaderType::Skinned);

    // A node-animated model keeps the layout asked for.
    engine->Animations.ClipCreated = false;
    const MeshHandle millRow = Graphics::LoadModelRow("Windmill.fbx");
    ASSERT_NE(millRow.Row, -1);
    ASSERT_NE(engine->Animations.FindClip("Windmill.fbx"), nullptr);
    // A new clip raises this flag and a renderer taking a mesh lowers it. No renderer is involved
    // here, so the test lowers it itself.
    engine->Animations.ClipCreated = false;
    // The row is turned into an unsigned index, so -1 has to be ruled out before this line.
    const ModelRow& mill = Graphics::Resources.ModelRows[size_t(millRow.Row)];
    ASSERT_NE(mill.Model, nullptr);
    ASSERT_FALSE(mill.Model->Meshes.empty());
    const MeshHandle blades =
        Graphics::GetMesh(mill.Model->Meshes[0].Name, int32_t(ShaderType::TextureDiffuse), millRow.Row, -1);
    const MeshEntry* bladesEntry = Graphics::FindMeshEntry(blades);
    ASSERT_NE(bladesEntry, nullptr);
    EXPECT_EQ(bladesEntry->Layout, ShaderType::TextureDiffuse);

    // The last release of a node-animated model's row takes its clip.
    Graphics::ReleaseModelRow(millRow.Row, blades.Mesh);
    EXPECT_EQ(engine->Animations.FindClip("Windmill.fbx"), nullptr);
    Graphics::ReleaseModelRow(eelRow.Row, eel.Mesh);
}

namespace
{

// Goes through the same setters as a scene would, with the layout first, so the mesh is looked up
// with the asked type. Once path and name are both set the renderer has its mesh, and as a side
// effect the object may have gained an Animation3D and the renderer another shader type. Callers
// must therefore read both back rather than assume what they passed in.
Renderer* AddRenderer(GameObject* object, ShaderType type, const std::string& file, const std::string& mesh)
{
    auto* renderer = static_cast<Renderer*>(object->AddComponent(Renderer::ClassTypeId));
    renderer->SetShaderType(int32_t(type));
    renderer->SetMeshPath(file);
    renderer->SetMeshName(mesh);
    return renderer;
}

} // namespace

TEST_F(AnimationInEngine, ARendererGivenASkinnedMeshGetsItsOwnAnimationAndDrawsWithItsPalettes)
{
    GameObject* object = engine->Objects.Create("Eel");
    Renderer* renderer = AddRenderer(object, ShaderType::TextureDiffuse, "Eel.fbx", "EelBody");
    ASSERT_TRUE(renderer->Mesh.IsValid());
    // The renderer has to follow the layout the mesh was built with, not the TextureDiffuse it was
    // given.
    EXPECT_EQ(renderer->GetShaderType(), int32_t(ShaderType::Skinned));

    // The test never adds this component; giving the renderer its mesh did.
    Animation3D* eel = object->GetAnimation3D();
    ASSERT_NE(eel, nullptr);
    EXPECT_EQ(eel->GetAnimationName(), "EelBody");
    AnimationInstance* instance = engine->Animations.GetInstance(eel->InstanceId);
    ASSERT_NE(instance, nullptr);
    // The object is the only user, so no other component can move this animation's time.
    EXPECT_EQ(instance->Users, std::vector<int32_t>{object->Index});
    EXPECT_EQ(eel->Sampler, Animation3D::SamplerKind::Palette);

    ASSERT_GT(eel->GetBoneCount(), 0);
    EXPECT_EQ(renderer->RenderData.BoneCount, eel->GetBoneCount());
    EXPECT_EQ(renderer->RenderData.BoneMatrices, eel->GetVertexPalette());
    EXPECT_EQ(renderer->RenderData.BoneNormalMatrices, eel->GetNormalPalette());

    eel->SetLooping(true);
    eel->SetPlaying(true);
    // Copied by value, because the palette behind the pointer is rewritten as frames run.
    const Matrix4 first = eel->GetVertexPalette()[eel->GetBoneCount() - 1];
    for (int i = 0; i < 20; ++i)
        RunFrame();
    EXPECT_FALSE(eel->GetVertexPalette()[eel->GetBoneCount() - 1] == first);

    // Rebinding hands the renderer the new palettes; removing the component takes them back.
    eel->BindClip(eel->GetClipNode());
    EXPECT_EQ(renderer->RenderData.BoneMatrices, eel->GetVertexPalette());
    // Remove takes the component's own index, not the object's, and eel must not be used after it.
    engine->Animations.Remove(eel->Index);
    EXPECT_EQ(renderer->RenderData.BoneCount, 0);
    EXPECT_EQ(renderer->RenderData.BoneMatrices, nullptr);
    EXPECT_EQ(renderer->RenderData.BoneNormalMatrices, nullptr);
    // A frame must still run with the skinned renderer left without palettes.
    RunFrame();

    // The scene unload clears the animations before the renderers: a renderer lets go of the
    // palettes before they are freed.
    GameObject* other = engine->Objects.Create("Other");
    // Box has no animation of its own, so the component is added by hand below.
    Renderer* otherRenderer = AddRenderer(other, ShaderType::ColorDiffuse, "Primitives.obj", "Box");
    auto* otherAnimation = static_cast<Animation3D*>(other->AddComponent(Animation3D::ClassTypeId));
    // No instance is set: binding a skinned clip is enough to give the renderer its palettes.
    otherAnimation->BindClip(engine->Animations.FindClip("EelBody"));
    ASSERT_NE(otherRenderer->RenderData.BoneMatrices, nullptr);
    // Called directly instead of through a scene change, so that the renderer still exists and its
    // pointers can be read afterwards.
    engine->Animations.Clear();
    EXPECT_EQ(otherRenderer->RenderData.BoneMatrices, nullptr);
    EXPECT_EQ(otherRenderer->RenderData.BoneCount, 0);
}

TEST_F(AnimationInEngine, ARendererGivenANodeAnimatedMeshDrivesItsObjectAndKeepsItsProgram)
{
    GameObject* hub = engine->Objects.Create("Hub");
    Renderer* hubRenderer = AddRenderer(hub, ShaderType::ColorDiffuse, "Windmill.fbx", "Hub");
    // Node animation moves the whole object and leaves the vertices alone, so the asked program
    // still fits and stays.
    EXPECT_EQ(hubRenderer->GetShaderType(), int32_t(ShaderType::ColorDiffuse));
    ASSERT_NE(hub->GetAnimation3D(), nullptr);
    EXPECT_EQ(hub->GetAnimation3D()->GetAnimationName(), "Hub");

    // The second mesh of the row finds the clip through the model's selected clip.
    GameObject* blades = engine->Objects.Create("Blades");
    Renderer* bladesRenderer = AddRenderer(blades, ShaderType::ColorDiffuse, "Windmill.fbx", "Blades");
    Animation3D* spin = blades->GetAnimation3D();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetAnimationName(), "Blades");
    EXPECT_EQ(spin->Sampler, Animation3D::SamplerKind::Transform);
    EXPECT_EQ(bladesRenderer->GetShaderType(), int32_t(ShaderType::ColorDiffuse));
    EXPECT_EQ(bladesRenderer->RenderData.BoneMatrices, nullptr);
    // Two objects from one model must not share an instance, or starting the blades would start
    // the hub as well.
    EXPECT_NE(spin->InstanceId, hub->GetAnimation3D()->InstanceId);

    spin->SetLooping(true);
    spin->SetPlaying(true);
    const Quaternion before = blades->GetTransform()->Rotation;
    for (int i = 0; i < 30; ++i)
        RunFrame();
    EXPECT_LT(std::fabs(QuaternionDot(before, blades->GetTransform()->Rotation)), 0.9999f);

    // An object whose Animation3D follows no instance only has its component bound.
    GameObject* loose = engine->Objects.Create("Loose");
    auto* looseAnimation = static_cast<Animation3D*>(loose->AddComponent(Animation3D::ClassTypeId));
    // Taken after the component exists and before the renderer gets its mesh, so any instance made
    // by the binding would show as a difference.
    const int32_t instances = engine->Animations.InstanceCount();
    AddRenderer(loose, ShaderType::ColorDiffuse, "Windmill.fbx", "Blades");
    EXPECT_EQ(looseAnimation->InstanceId, -1);
    EXPECT_EQ(looseAnimation->GetAnimationName(), "Blades");
    EXPECT_EQ(engine->Animations.InstanceCount(), instances);
}

TEST_F(AnimationInEngine, AClipNoMeshTookIsNotTakenByTheNextModel)
{
    // A clip made for a model whose renderer never named a mesh, with a node named like a
    // primitive: the next model's renderer must not bind to it.
    AnimationClip* stranger = engine->Animations.CreateClip(2);
    stranger->Name = "Stranger.fbx";
    // Named like the mesh asked for below, so a lookup by mesh name in this clip would succeed and
    // give the box a wrong animation.
    stranger->AddChild()->Name = "Box";
    ASSERT_TRUE(engine->Animations.ClipCreated);

    GameObject* box = engine->Objects.Create("Box");
    Renderer* renderer = AddRenderer(box, ShaderType::ColorDiffuse, "Primitives.obj", "Box");
    ASSERT_TRUE(renderer->Mesh.IsValid());
    EXPECT_EQ(box->GetAnimation3D(), nullptr);
    // The flag must be down even though nobody took the clip, or the next renderer would meet the
    // same leftover.
    EXPECT_FALSE(engine->Animations.ClipCreated);
}

TEST_F(AnimationInEngine, EveryRendererOfASkinnedModelAnimatesWithItsOwnInstance)
{
    // The second and third renderers meet the model in the cache and its mesh in the table; the
    // third asks for another layout first, as a scene's field order may.
    const ShaderType asked[] = {ShaderType::TextureDiffuse, ShaderType::Skinned, ShaderType::ColorDiffuse};
    // Pointers to earlier components are kept while more are added, so this relies on components
    // not moving in memory.
    std::vector<Animation3D*> eels;
    for (size_t i = 0; i < std::size(asked); ++i)
    {
        SCOPED_TRACE(i);
        GameObject* object = engine->Objects.Create("Eel" + std::to_string(i));
        Renderer* renderer = AddRenderer(object, asked[i], "Eel.fbx", "EelBody");
        ASSERT_TRUE(renderer->Mesh.IsValid());
        EXPECT_EQ(renderer->GetShaderType(), int32_t(ShaderType::Skinned));
        Animation3D* eel = object->GetAnimation3D();
        ASSERT_NE(eel, nullptr);
        ASSERT_EQ(eel->Sampler, Animation3D::SamplerKind::Palette);
        ASSERT_GT(eel->GetBoneCount(), 0);
        EXPECT_EQ(renderer->RenderData.BoneMatrices, eel->GetVertexPalette());
        // Compared with every eel made so far, which covers each pair once by the end of the loop.
        for (const Animation3D* other : eels)
            EXPECT_NE(other->InstanceId, eel->InstanceId);
        eels.push_back(eel);
    }
    // Different clip times give different poses.
    const float duration = engine->Animations.FindClip("EelBody")->Duration;
    // The three eels are put at the start, one third and two thirds of the clip.
    for (size_t i = 0; i < eels.size(); ++i)
        eels[i]->SetTime(duration * float(i) / 3.0f);
    // None of the eels was set playing, so this frame works out their poses without moving their
    // times, which the first check below confirms.
    RunFrame();
    // One bone index serves all three, since they come from the same mesh.
    const int32_t last = eels[0]->GetBoneCount() - 1;
    for (size_t i = 0; i < eels.size(); ++i)
    {
        EXPECT_NEAR(eels[i]->GetTime(), duration * float(i) / 3.0f, 1e-4f);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(eels[i]->GetVertexPalette()[last] == eels[j]->GetVertexPalette()[last]) << i << " " << j;
    }
}
