/*
 * Checks animation and mesh building inside a running engine. A clip made by loading a model is
 * bound to a component, and frames then turn the object's transform until the game is paused or
 * the scene is replaced. The second test follows model rows from load to release, looking at the
 * vertex layout their meshes get and at how long the clip lives.
 */
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/graphics/FbxImport.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ModelData.h"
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
    // Clips are found by the bare file name, not by the path the model was loaded from.
    AnimationClip* root = engine->Animations.FindClip("Windmill.fbx");
    ASSERT_NE(root, nullptr);
    GameObject* object = engine->Objects.Create("WindmillBlades");
    auto* blades = static_cast<Animation3D*>(object->AddComponent(Animation3D::ClassTypeId));
    ASSERT_NE(blades, nullptr);
    blades->SetAnimationInstance(0);
    // The clip of the Blades node is bound, not the root it hangs under. The object's own name
    // plays no part in the match.
    blades->BindClip(root->FindNode("Blades"));
    blades->SetLooping(true);
    blades->SetPlaying(true);
    blades->SetFrame(8);

    Transform* transform = object->GetTransform();
    const Quaternion before = transform->Rotation;
    for (int i = 0; i < 5; ++i)
        RunFrame();
    const Quaternion moved = transform->Rotation;
    // A quaternion and its negative are the same rotation, hence the absolute value. Below 0.9999
    // the blades have turned by more than about 1.6 degrees.
    EXPECT_LT(std::fabs(QuaternionDot(before, moved)), 0.9999f);
    const float time = blades->GetTime();

    SetGamePaused(true);
    RunFrame();
    // Compared exactly on purpose: a paused frame must leave time and rotation untouched, not
    // merely close.
    EXPECT_EQ(blades->GetTime(), time);
    EXPECT_EQ(transform->Rotation, moved);
    SetGamePaused(false);
    RunFrame();
    EXPECT_GT(blades->GetTime(), time);

    // A scene change takes the components, instances and clips with it.
    RequestSceneLoad(engine->Objects.ScenePath);
    // The load was only requested, so frames must run to carry it out. The object, component and
    // clip pointers from above must not be used after this.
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
    const MeshHandle eel = Graphics::GetMesh("EelBody", int32_t(ShaderType::TextureDiffuse), eelRow.Row, -1);
    const MeshEntry* eelEntry = Graphics::FindMeshEntry(eel);
    ASSERT_NE(eelEntry, nullptr);
    EXPECT_EQ(eelEntry->Layout, ShaderType::Skinned);

    // A node-animated model keeps the layout asked for.
    engine->Animations.ClipCreated = false;
    const MeshHandle millRow = Graphics::LoadModelRow("Windmill.fbx");
    ASSERT_NE(millRow.Row, -1);
    ASSERT_NE(engine->Animations.FindClip("Windmill.fbx"), nullptr);
    // Cleared after the load as well as before it, so GetMesh starts with the flag unset whatever
    // the load did.
    engine->Animations.ClipCreated = false;
    const ModelRow& mill = Graphics::Resources.ModelRows[size_t(millRow.Row)];
    ASSERT_NE(mill.Model, nullptr);
    // The first mesh supplies the name for the request below, so an empty model has to stop the
    // test here.
    ASSERT_FALSE(mill.Model->Meshes.empty());
    const MeshHandle blades =
        Graphics::GetMesh(mill.Model->Meshes[0].Name, int32_t(ShaderType::TextureDiffuse), millRow.Row, -1);
    const MeshEntry* bladesEntry = Graphics::FindMeshEntry(blades);
    ASSERT_NE(bladesEntry, nullptr);
    EXPECT_EQ(bladesEntry->Layout, ShaderType::TextureDiffuse);

    // The last release of a node-animated model's row takes its clip.
    Graphics::ReleaseModelRow(millRow.Row, blades.Mesh);
    // The same lookup succeeded after the load, so the release is what removed the clip.
    EXPECT_EQ(engine->Animations.FindClip("Windmill.fbx"), nullptr);
    Graphics::ReleaseModelRow(eelRow.Row, eel.Mesh);
}
