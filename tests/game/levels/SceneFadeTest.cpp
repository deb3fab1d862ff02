// The scene fades: the fade-in from black at a scene's start, and the developer key that fades
// to black and then loads its scene directly.

#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/platform/system/FileSystem.h"
#include "game/levels/DebugKeyToLoadScene.h"
#include "game/levels/SceneTransitionFadeIn.h"
#include "tests/game/levels/LevelFlowHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

class SceneFade : public qwtest::LevelFlowHarness
{
};

void ExpectFullScreenBlack(const GUIImage* image)
{
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->TextureName, "blackpixel.png");
    EXPECT_NE(image->Texture, 0) << "blackpixel.png is part of the game's content";
    EXPECT_EQ(image->Position, Vec2(640.0f, 360.0f));
    EXPECT_EQ(image->Size, Vec2(1280.0f, 720.0f));
    EXPECT_EQ(image->ZOrder, 0);
}

// The fade runs on game time: frames of no time leave it where it is, and it ends (removing
// itself, picture left clear) after 1 / 0.75 s, whatever the frame length.
TEST_F(SceneFade, TheFadeInClearsTheScreenAndRemovesItself)
{
    for (const double step : {0.02, 0.024, 0.015})
    {
        StepSeconds = step;
        LoadReadable("object Fader\n  component SceneTransitionFadeIn\n");
        Step();
        const SceneTransitionFadeIn* fade = Find<SceneTransitionFadeIn>("Fader");
        ASSERT_NE(fade, nullptr);
        const GUIImage* image = fade->Screen().Image();
        ExpectFullScreenBlack(image);
        EXPECT_NEAR(image->Colour.a, 1.0f - 0.75f * float(step), 1e-4f) << step;
        const int frames = int(std::ceil(1.0 / (0.75 * step) - 1e-6));
        Step(frames - 2);
        ASSERT_NE(Find<SceneTransitionFadeIn>("Fader"), nullptr) << step;
        EXPECT_GT(image->Colour.a, 0.0f);
        Step();
        EXPECT_EQ(Find<SceneTransitionFadeIn>("Fader"), nullptr) << "gone after " << frames << " frames of " << step;
        EXPECT_EQ(image->Colour.a, 0.0f) << "the picture stays, clear";
        Step();
        EXPECT_NE(FindGameObject("Fader"), nullptr) << "the object stays";
        FindGameObject("Fader")->Destroy();
        Step();
    }
    StepSeconds = 0.0;
    LoadReadable("object Still\n  component SceneTransitionFadeIn\n");
    Step(5);
    const SceneTransitionFadeIn* still = Find<SceneTransitionFadeIn>("Still");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetAlpha(), 1.0f);
}

struct KeyCase
{
    const char* Level;
    const char* Key;   // the field text
    int ScanCode;      // what is pressed
    const char* Scene; // the scene loaded, or null
};

// Level 1 loads the play-test room; a key character without a key of its own (upper case) uses
// its character code as the scan code. A level that names no scene leaves the key doing nothing
// instead of a black screen for good.
TEST_F(SceneFade, TheDebugKeyFadesToBlackThenLoadsItsSceneDirectly)
{
    StepSeconds = 0.02;
    const KeyCase cases[] = {
        {"1", "p", 25, "Assets\\Scenes\\playtestLevel_wip.scn"},
        {"1", "P", 'P', "Assets\\Scenes\\playtestLevel_wip.scn"},
        {"2", "p", 25, nullptr},
        {"-7", "p", 25, nullptr},
    };
    for (const KeyCase& c : cases)
    {
        LoadReadable(std::string("object DebugKey\n  component DebugKeyToLoadScene\n    Level = ") + c.Level +
                     "\n    InputKeyToLoad = " + c.Key + "\n");
        Step();
        DebugKeyToLoadScene* key = Find<DebugKeyToLoadScene>("DebugKey");
        ASSERT_NE(key, nullptr);
        ExpectFullScreenBlack(key->Screen());
        EXPECT_EQ(key->Screen()->Colour.a, 0.0f);
        SetKey(c.ScanCode, true);
        Step();
        SetKey(c.ScanCode, false);
        if (!c.Scene)
        {
            Step(100);
            EXPECT_FALSE(key->IsFading()) << c.Level;
            EXPECT_EQ(key->Screen()->Colour.a, 0.0f);
            EXPECT_FALSE(engine->Objects.LoadRequest);
            FindGameObject("DebugKey")->Destroy();
            Step();
            continue;
        }
        ASSERT_TRUE(key->IsFading()) << c.Key;
        // 1 / (0.75 x 0.02) = 66.7: black in the 67th frame after the press.
        Step(66);
        EXPECT_FALSE(engine->Objects.LoadRequest);
        EXPECT_LT(key->Screen()->Colour.a, 1.0f);
        Step();
        EXPECT_TRUE(key->IsFaded());
        EXPECT_TRUE(engine->Objects.LoadRequest);
        EXPECT_EQ(GetSceneName(), c.Scene) << "straight to the scene, not through the loading scene";
        ASSERT_TRUE(StepUntilScene(c.Scene));
        EXPECT_NE(FindGameObject("BoxLeft"), nullptr);
    }
}

TEST_F(SceneFade, TheDebugKeyDefaultsToEnterAndNoScene)
{
    LoadReadable("object DebugKey\n  component DebugKeyToLoadScene\n");
    Step();
    DebugKeyToLoadScene* key = Find<DebugKeyToLoadScene>("DebugKey");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->KeyScanCode(), 28);
    EXPECT_EQ(key->TargetSceneFile(), nullptr);
    EXPECT_EQ(qwtest::FieldText(key, "InputKeyToLoad"), std::string(1, char(28)));
}

// The main-menu shortcut asks for "mainmenu.scn"; while the game has no such scene the key
// says so with the loader's line and the screen stays as it is.
TEST_F(SceneFade, TheDebugKeyToAMissingSceneSaysSoAndKeepsTheScreen)
{
    LoadReadable("object DebugKey\n  component DebugKeyToLoadScene\n    Level = 0\n    InputKeyToLoad = m\n");
    Step();
    DebugKeyToLoadScene* key = Find<DebugKeyToLoadScene>("DebugKey");
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key->TargetSceneFile(), "mainmenu.scn");
    if (platform::FileExists("Assets\\Scenes\\mainmenu.scn"))
        GTEST_SKIP() << "the game has its main-menu scene now";
    SetKey(50, true); // M
    BeginCapture();
    Step();
    const std::string printed = EndCapture();
    EXPECT_EQ(printed, "Cannot load Assets\\Scenes\\mainmenu.scn\n");
    Step(100);
    EXPECT_FALSE(key->IsFading());
    EXPECT_FALSE(engine->Objects.LoadRequest);
}

} // namespace
