#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/graphics/FbxImport.h"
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
    EXPECT_LT(std::fabs(QuaternionDot(before, moved)), 0.9999f);
    const float time = blades->GetTime();

    SetGamePaused(true);
    RunFrame();
    EXPECT_EQ(blades->GetTime(), time);
    EXPECT_EQ(transform->Rotation, moved);
    SetGamePaused(false);
    RunFrame();
    EXPECT_GT(blades->GetTime(), time);

    // A scene change takes the components, instances and clips with it.
    RequestSceneLoad(engine->Objects.ScenePath);
    RunFrame();
    RunFrame();
    EXPECT_EQ(engine->Animations.Count(), 0);
    EXPECT_EQ(engine->Animations.InstanceCount(), 0);
    EXPECT_EQ(engine->Animations.FindClip("Windmill.fbx"), nullptr);
}
