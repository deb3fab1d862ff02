/*
 * Drives objects and transforms with whole frames and watches them through handles. One test
 * covers how a child follows its turned parent and when a destroyed subtree disappears, the other
 * how a scene change invalidates handles and restarts the numbering. Destruction asked for during
 * a frame takes effect at its end, so callbacks look inside the frame as well.
 */
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/platform/system/Clock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestEnvironment.h"

namespace
{
// The engine's own objects and transforms, driven by real frames on the null window.
class EngineObjects : public qwtest::EngineFixture
{
protected:
};
} // namespace

TEST_F(EngineObjects, TheFrameMovesChildrenAndRemovesDestroyedSubtreesAtItsEnd)
{
    const GameObjectHandle parent = CreateGameObject("Parent", Vec3(2, 0, 0));
    const GameObjectHandle child = CreateGameObject("Child", Vec3(0, 0, 3));
    ASSERT_TRUE(parent.IsValid() && child.IsValid());
    child.Get()->GetTransform()->SetParentHandle(parent);
    parent.Get()->GetTransform()->SetEulerDegrees(0, 90, 0);
    RunFrame();
    const Vec3 world = child.Get()->GetTransform()->GetWorldPosition();
    // The child's (0, 0, 3) counts as local once it has a parent. Turned 90 degrees about y it
    // becomes (3, 0, 0), and the parent's (2, 0, 0) makes that x = 5, z = 0.
    EXPECT_NEAR(world.x, 5.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);

    // Destroyed during the frame: still there for the rest of it, gone after its end.
    bool seenDuringFrame = false;
    AddSceneCallback([&] { parent.Get()->Destroy(); }, SceneCallbackKind::FrameStart, "destroy");
    AddSceneCallback([&] { seenDuringFrame = child.IsValid(); }, SceneCallbackKind::FrameEnd, "look");
    RunFrame();
    // A FrameEnd callback stays registered, and this one writes to a local of the test, so it has
    // to go.
    RemoveSceneCallback(SceneCallbackKind::FrameEnd, "look");
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(parent.IsValid());
    EXPECT_FALSE(child.IsValid());
    EXPECT_EQ(FindGameObject("Child"), nullptr);
    EXPECT_TRUE(engine->Transforms.Roots.empty());
}

TEST_F(EngineObjects, ASceneChangeDiscardsTheObjectsAndTheirHandles)
{
    const GameObjectHandle kept = CreateGameObject("Kept", Vec3());
    const CompHandle<Transform> keptTransform(kept.Get()->GetTransform());
    RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
    testing::internal::CaptureStdout();
    RunFrame();  // finishes the frame
    RunFrame();  // unloads
    RunFrame();  // loads the (missing) scene
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine->Objects.Count(), 0);
    const GameObjectHandle fresh = CreateGameObject("Fresh", Vec3());
    EXPECT_EQ(fresh.Index, kept.Index) << "indices start again in the new scene";
    // The new handle has the same index and generation as the old one, yet the old one must be
    // invalid. Those two numbers alone therefore cannot decide whether a handle is still good
    // after a scene change.
    EXPECT_EQ(fresh.Generation, kept.Generation);
    EXPECT_FALSE(kept.IsValid());
    EXPECT_EQ(keptTransform.Get(), nullptr);
    EXPECT_TRUE(fresh.IsValid());
}
