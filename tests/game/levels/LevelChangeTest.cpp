// Changing level through the loading scene: what RequestLevelChange stores and requests, when
// the loading scene's component takes the key and loads its scene, its picture, and what it
// does when no key waits for it.

#include "engine/app/Engine.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/platform/system/FileSystem.h"
#include "game/levels/LoadScene.h"
#include "tests/game/levels/LevelFlowHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

class LevelChange : public qwtest::LevelFlowHarness
{
protected:
    std::string Stored(const char* key)
    {
        std::string value;
        ValueStore::Instance().GetString(key, value);
        return value;
    }
};

TEST_F(LevelChange, StoresTheTargetAndRequestsTheLoadingScene)
{
    BeginCapture();
    EXPECT_TRUE(RequestLevelChange("EngineDemo2.scn"));
    const std::string printed = EndCapture();
    EXPECT_EQ(printed, "Destroying0\n") << "a new key";
    EXPECT_EQ(Stored("NextLevelName"), "Assets\\Scenes\\EngineDemo2.scn");
    EXPECT_TRUE(engine->Objects.LoadRequest);
    EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\loadlevel.scn");
    BeginCapture();
    EXPECT_TRUE(RequestLevelChange("EngineDemo.scn"));
    EXPECT_EQ(EndCapture(), "Destroying1\n") << "the old target replaced";
    EXPECT_EQ(Stored("NextLevelName"), "Assets\\Scenes\\EngineDemo.scn");
}

// A name that would leave the scenes folder, or a scene that is not there, is reported with the
// loader's line, and the level goes on as if nothing had been asked.
TEST_F(LevelChange, AMissingOrUnsafeSceneIsReportedAndTheLevelStays)
{
    const std::string before = GetSceneName();
    for (const char* name : {"NotThere.scn", "", "..\\Init.stn", "../EngineDemo.scn", "\\EngineDemo.scn",
                             "C:\\EngineDemo.scn", "Sub\\..\\..\\x.scn"})
    {
        BeginCapture();
        EXPECT_FALSE(RequestLevelChange(name)) << name;
        EXPECT_EQ(EndCapture(), std::string("Cannot load Assets\\Scenes\\") + name + "\n");
        EXPECT_FALSE(ValueStore::Instance().Contains("NextLevelName")) << name;
        EXPECT_FALSE(engine->Objects.LoadRequest) << name;
        EXPECT_EQ(GetSceneName(), before) << name;
    }
}

TEST_F(LevelChange, TheLoadingSceneErasesTheKeyAndLoadsTheTarget)
{
    LoadReadable("object Level\n  position 0 0 0\n");
    Step();
    ASSERT_TRUE(RequestLevelChange("EngineDemo2.scn"));
    ASSERT_TRUE(StepUntilScene("Assets\\Scenes\\loadlevel.scn"));
    GameObject* screen = FindGameObject("LoadingScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(FindGameObject("Level"), nullptr) << "the level is gone while the loading scene shows";
    const LoadScene* loader = screen->Get<LoadScene>();
    ASSERT_NE(loader, nullptr);
    const GUIImage* picture = loader->Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->TextureName, "Icon_NowLoading.png");
    EXPECT_NE(picture->Texture, 0) << "the picture's texture is loaded";
    EXPECT_EQ(picture->Position, Vec2(0.85f * 1280.0f, 0.85f * 720.0f));
    EXPECT_EQ(picture->Size, Vec2(256.0f, 256.0f));
    ASSERT_TRUE(StepUntilScene("Assets\\Scenes\\EngineDemo2.scn"));
    EXPECT_NE(FindGameObject("Drifter"), nullptr);
    EXPECT_FALSE(ValueStore::Instance().Contains("NextLevelName"));
}

// The update that requests the target is the first one after the one in which the timer
// reached Delay.
TEST_F(LevelChange, TheTargetIsRequestedInTheUpdateAfterTheDelayRunsOut)
{
    struct Case
    {
        const char* Delay;
        double Step;
        int RequestingUpdate;
    };
    const Case cases[] = {
        {"0", 1.0 / 60.0, 1},       {"-1", 1.0 / 60.0, 1},     {"0.03125", 1.0 / 64.0, 3},
        {"0.03125", 1.0 / 60.0, 3}, {"0.0625", 1.0 / 64.0, 5},
    };
    for (const Case& c : cases)
    {
        StepSeconds = c.Step;
        ValueStore::Instance().SetString("NextLevelName", "Assets\\Scenes\\EngineDemo2.scn");
        LoadReadable(std::string("object Loader\n  component LoadScene\n    Delay = ") + c.Delay + "\n");
        BeginCapture();
        const int update = StepUntilLoadRequested(20);
        EndCapture();
        EXPECT_EQ(update, c.RequestingUpdate) << "Delay " << c.Delay << " at " << c.Step;
        EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\EngineDemo2.scn");
        EXPECT_FALSE(ValueStore::Instance().Contains("NextLevelName"));
        ASSERT_TRUE(StepUntilScene("Assets\\Scenes\\EngineDemo2.scn"));
    }
}

TEST_F(LevelChange, APictureWithoutValuesIsAHundredPixelsSquare)
{
    LoadReadable("object Loader\n  component LoadScene\n    Delay = 100\n");
    const LoadScene* loader = Find<LoadScene>("Loader");
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->Picture(), nullptr);
    EXPECT_EQ(loader->Picture()->Size, Vec2(100.0f, 100.0f));
    EXPECT_EQ(loader->Picture()->Texture, 0) << "no texture named, none loaded";
}

// Without a key the loading scene says so once, not every frame, takes a key that turns up
// later, and otherwise falls back to the main menu rather than showing its picture for good.
TEST_F(LevelChange, WithoutAKeyTheLoadingSceneSaysSoOnceAndFallsBackToTheMainMenu)
{
    StepSeconds = 0.02;
    LoadReadable("object Loader\n  component LoadScene\n    Delay = 0\n");
    BeginCapture();
    Step(10);
    std::string printed = EndCapture();
    EXPECT_EQ(printed, "NextLevelName cannot be found\n\n");
    EXPECT_FALSE(engine->Objects.LoadRequest);

    const int waitFrames = static_cast<int>(std::ceil(LoadScene::MissingKeyWait / 0.02));
    // The main menu's backdrop draws for the tiles it starts with.
    QueueDraws({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    BeginCapture();
    Step(waitFrames);
    printed = EndCapture();
    ASSERT_TRUE(platform::FileExists("Assets\\Scenes\\FinalMainMenu.scn"));
    EXPECT_EQ(printed, "") << "said once";
    EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\FinalMainMenu.scn");
}

// A key that turns up while the loading scene waits is still taken.
TEST_F(LevelChange, AKeyThatTurnsUpLateIsStillTaken)
{
    StepSeconds = 0.02;
    LoadReadable("object Loader\n  component LoadScene\n    Delay = 0\n");
    BeginCapture();
    Step(10);
    EndCapture();
    EXPECT_FALSE(engine->Objects.LoadRequest);
    ValueStore::Instance().SetString("NextLevelName", "Assets\\Scenes\\EngineDemo2.scn");
    BeginCapture();
    Step();
    EndCapture();
    EXPECT_TRUE(engine->Objects.LoadRequest);
    EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\EngineDemo2.scn");
}

TEST_F(LevelChange, TheCurrentSceneFileNameIsTheLastPartOfItsPath)
{
    for (const char* path : {"Assets\\Scenes\\level1.scn", "Assets/Scenes/level1.scn", "level1.scn"})
    {
        engine->Objects.ScenePath = path;
        EXPECT_EQ(CurrentSceneFileName(), "level1.scn") << path;
    }
    engine->Objects.ScenePath.clear();
    EXPECT_EQ(CurrentSceneFileName(), "");
}

} // namespace
