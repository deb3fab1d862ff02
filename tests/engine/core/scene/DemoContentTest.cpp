/*
 * Runs the engine frame by frame on the demo content and checks scene loading, level changes,
 * checkpoints and prefabs together. Scene requests are followed by RunUntilLoaded, which advances
 * frames until the scene and a known object are present. Console output is captured during loads,
 * so that a load which only prints a complaint still fails the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/scene/SceneWriter.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/util/ValueStore.h"
#include "game/levels/LoadScene.h"
#include "tests/support/EngineFixture.h"

namespace
{

namespace fs = std::filesystem;

// The engine on the game's own content, started on the demo scene.
class DemoContent : public qwtest::EngineFixture
{
protected:
    void SetUp() override
    {
        // The scene must be chosen before the base SetUp, which starts the engine on it. The
        // capture ends before the test body because GoogleTest allows one stdout capture at a
        // time.
        FirstScene = "Assets\\Scenes\\EngineDemo.scn";
        testing::internal::CaptureStdout();
        EngineFixture::SetUp();
        Printed = testing::internal::GetCapturedStdout();
    }

    // Frames until the scene path is the one asked for and its objects are built, at most 20.
    bool RunUntilLoaded(const std::string& path, const char* object)
    {
        for (int i = 0; i < 20; ++i)
        {
            RunFrame();
            // Path and object are both required, since either alone can be true too early: an
            // object of the same name may still exist from the old scene. The frame limit turns a
            // failed load into a false result instead of a hang.
            if (GetSceneName() == path && FindGameObject(object))
                return true;
        }
        return false;
    }

    std::string Printed;
};

bool Clean(const std::string& printed)
{
    return printed.find("Unknown ComponentID") == std::string::npos && printed.find("Cannot load") == std::string::npos;
}

TEST_F(DemoContent, StartsOnTheDemoSceneAndChangesLevelThroughTheLoadingSceneAndBack)
{
    EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\EngineDemo.scn");
    ASSERT_NE(FindGameObject("MoverBox"), nullptr) << Printed;
    EXPECT_TRUE(Clean(Printed)) << Printed;
    GameObject* grand = FindGameObject("GrandChild");
    ASSERT_NE(grand, nullptr);
    EXPECT_EQ(grand->GetTransform()->GetParent()->GetOwner()->GetName(), "ChildA");
    EXPECT_NE(FindGameObject("WallBox")->GetCollision3D(), nullptr);
    EXPECT_NE(FindGameObject("GateObj")->GetEvent(), nullptr);

    testing::internal::CaptureStdout();
    RequestLevelChange("EngineDemo2.scn");
    // The state is sampled after each frame, so the loading scene must still be current at the end
    // of at least one frame to be seen.
    const bool sawLoading = RunUntilLoaded("Assets\\Scenes\\loadlevel.scn", "LoadingScreen");
    const bool reachedSecond = RunUntilLoaded("Assets\\Scenes\\EngineDemo2.scn", "Drifter");
    RequestLevelChange("EngineDemo.scn");
    const bool sawLoadingAgain = RunUntilLoaded("Assets\\Scenes\\loadlevel.scn", "LoadingScreen");
    const bool back = RunUntilLoaded("Assets\\Scenes\\EngineDemo.scn", "MoverBox");
    const std::string printed = testing::internal::GetCapturedStdout();
    // Results are checked after the capture has ended, so that failure messages are not swallowed
    // by it.
    EXPECT_TRUE(sawLoading);
    EXPECT_TRUE(reachedSecond);
    EXPECT_TRUE(sawLoadingAgain);
    EXPECT_TRUE(back);
    // Drifter was found in the second scene, so its absence shows that going back removed that
    // scene's objects.
    EXPECT_EQ(FindGameObject("Drifter"), nullptr);
    EXPECT_FALSE(ValueStore::Instance().Contains("NextLevelName")) << "the loading scene takes the key";
    EXPECT_TRUE(Clean(printed)) << printed;
}

TEST_F(DemoContent, TheCheckpointOfTheDemoSceneReadsBackTheSame)
{
    const std::string path = "Assets\\Scenes\\scenetest_demo_checkpoint.scn";
    // Nothing moves while the checkpoint is compared.
    SetGamePaused(true);
    ASSERT_TRUE(SaveScene(path));
    const std::string saved = WriteScene();
    RequestSceneLoad(path);
    // MoverBox already exists before the reload, so here it is the changed path that tells the new
    // scene from the old.
    ASSERT_TRUE(RunUntilLoaded(path, "MoverBox"));
    EXPECT_EQ(WriteScene(), saved);
    std::error_code ec;
    // Forward slashes are used because std::filesystem treats a backslash as an ordinary character
    // outside Windows. The error code overload keeps a failed delete from throwing.
    fs::remove("Assets/Scenes/scenetest_demo_checkpoint.scn", ec);
}

TEST_F(DemoContent, TheDemoProjectileInstantiatesInTheRunningScene)
{
    GameObject* shot = PrefabCache::Instantiate("DemoProjectile");
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(shot->GetCollision3D(), nullptr);
    EXPECT_NE(shot->GetEngineComponent(SystemIndex::RigidBody), nullptr);
    RunFrame();
    // The test sets no velocity itself, so movement along +z after one frame must come from what
    // the prefab carries.
    EXPECT_GT(shot->GetTransform()->Position.z, 0.0f) << "the body moves it";
}

}  // namespace
