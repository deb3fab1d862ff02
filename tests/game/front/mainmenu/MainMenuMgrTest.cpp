#include "game/front/mainmenu/MainMenuMgr.h"

#include "engine/app/Engine.h"
#include "engine/core/process/AppGuards.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/MenuManager.h"
#include "game/presentation/GameMenus.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

constexpr int kEnterKey = 28;
constexpr int kEscapeKey = 1;

class MainMenuMgrTest : public qwtest::ScenarioHarness
{
protected:
    MainMenuMgr* Load(const std::string& fields = "")
    {
        LoadReadable("object Menu\n  component MainMenuMgr\n" + fields);
        Step();
        return Find<MainMenuMgr>("Menu");
    }
    void Press(int key)
    {
        SetKey(key, true);
        Step();
        SetKey(key, false);
    }
    bool MasterPausedForFocus() const
    {
        bool paused = false;
        engine->Audio.Library()->GroupGetPausedFor(engine->Audio.MasterGroup.Handle(),
                                                   platform::PauseReason::WindowFocus, paused);
        return paused;
    }
};

// The press-to-start line starts opaque and fades out first, turning at 0 and 1 every 2 s at
// the default rate and never leaving 0 to 1.
TEST_F(MainMenuMgrTest, ThePressStartLinePulsesBetweenClearAndOpaque)
{
    MainMenuMgr* menu = Load();
    ASSERT_NE(menu->PressStart, nullptr);
    float low = 1.0f, high = 0.0f;
    float at2 = -1.0f, at4 = -1.0f;
    for (int frame = 1; frame <= 300; ++frame)
    {
        Step();
        const float a = menu->PressStart->Colour.a;
        low = std::min(low, a);
        high = std::max(high, a);
        if (frame == 100)
            at2 = a;
        if (frame == 200)
            at4 = a;
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_NEAR(at2, 0.0f, 0.011f);
    EXPECT_NEAR(at4, 1.0f, 0.011f);
    EXPECT_TRUE(menu->OnTitle);
}

// Enter leaves the title: the main menu opens and its five buttons with the cursor fade in over
// 2 s while the press-to-start line fades out in 1 s; the banner stays.
TEST_F(MainMenuMgrTest, EnterOpensTheMenuAndItsButtonsFadeIn)
{
    MainMenuMgr* menu = Load();
    Step(10);
    Press(kEnterKey);
    ASSERT_FALSE(menu->OnTitle);
    ASSERT_EQ(engine->Menus.OpenMenus(), std::vector<int32_t>{GameMenuIndices[MainMenu]});
    EXPECT_EQ(menu->StartGameButton->Colour.a, 0.0f) << "nothing else runs in the frame that leaves the title";
    Step(50);
    EXPECT_NEAR(menu->StartGameButton->Colour.a, 0.5f, 0.02f);
    EXPECT_NEAR(menu->PressStart->Colour.a, 0.0f, 0.02f);
    Step(51);
    for (GUIBase* button : {menu->StartGameButton, menu->OptionButton, menu->CreditsButton, menu->HowToPlayButton,
                            menu->QuitButton})
        EXPECT_EQ(button->Colour.a, 1.0f) << button->GetName();
    EXPECT_EQ(engine->GUI.GetCursor()->Colour.a, 1.0f);
    EXPECT_EQ(menu->TitleBanner->Colour.a, 1.0f);
}

// The hover shows from the button's state: lit while the mouse is on it, plain once it has gone,
// even when it leaves within a frame of arriving.
TEST_F(MainMenuMgrTest, AMainButtonIsLitExactlyWhileTheMouseIsOnIt)
{
    MainMenuMgr* menu = Load();
    Press(kEnterKey);
    Step(110);
    auto* start = static_cast<GUIButton*>(menu->StartGameButton);
    SetMouse(int(start->Position.x), int(start->Position.y));
    Step(3);
    EXPECT_EQ(start->Column, 1);
    SetMouse(5, 5);
    Step(3);
    EXPECT_EQ(start->Column, 0);
    SetMouse(int(start->Position.x), int(start->Position.y));
    Step();
    SetMouse(5, 5);
    Step(3);
    EXPECT_EQ(start->Column, 0);
}

// Escape closing a page in the frame of a click on a main button: the click is not taken.
TEST_F(MainMenuMgrTest, AClickInTheFrameEscapeClosesAPageIsIgnored)
{
    MainMenuMgr* menu = Load();
    Press(kEnterKey);
    Step(110);
    engine->Menus.PushMenu(GameMenuIndices[CreditsMenu]);
    Step();
    const GUIBase* option = menu->OptionButton;
    SetMouse(int(option->Position.x), int(option->Position.y));
    Step(2);
    SetKey(kEscapeKey, true);
    SetButton(0, true);
    Step();
    SetKey(kEscapeKey, false);
    SetButton(0, false);
    Step();
    EXPECT_EQ(engine->Menus.OpenMenus(), std::vector<int32_t>{GameMenuIndices[MainMenu]});
}

// The window's activation pauses and resumes all sound while the menu runs, and the callback goes
// with the scene, so a later scene is left alone.
TEST_F(MainMenuMgrTest, TheWindowCallbackPausesSoundAndGoesWithTheScene)
{
    Load();
    Step();
    OnWindowActivation(false);
    EXPECT_TRUE(MasterPausedForFocus());
    EXPECT_TRUE(engine->Audio.Paused);
    OnWindowActivation(true);
    EXPECT_FALSE(MasterPausedForFocus());
    EXPECT_FALSE(engine->Audio.Paused);

    engine->Objects.ScenePath = "Assets\\Scenes\\NoSuchScene.scn";
    engine->Objects.LoadRequest = true;
    BeginCapture();
    Step(3);
    EndCapture();
    OnWindowActivation(false);
    EXPECT_FALSE(MasterPausedForFocus());
    EXPECT_FALSE(engine->Audio.Paused);
    OnWindowActivation(true);
}

// With the default start scene the new game asks for the loading scene with "level1.scn" next,
// once the black has reached full alpha after 1.33 s; the menu goes with the scene after that.
TEST_F(MainMenuMgrTest, TheNewGameWaitsForTheBlackAndNamesTheStartScene)
{
    MainMenuMgr* menu = Load();
    Press(kEnterKey);
    Step();
    engine->Menus.SetMenusOpen(false);
    menu->StartRequested = true;
    Step(60);
    EXPECT_NEAR(menu->BlackFade->Colour.a, 0.9f, 0.02f);
    EXPECT_EQ(menu->LoadIcon->Colour.a, menu->BlackFade->Colour.a);
    EXPECT_FALSE(menu->GameStarted);
    BeginCapture();
    for (int i = 0; i < 10 && !menu->GameStarted; ++i)
        Step();
    const std::string printed = EndCapture();
    ASSERT_TRUE(menu->GameStarted);
    EXPECT_EQ(menu->StartScene, "level1.scn");
    EXPECT_EQ(printed.find("Cannot load"), std::string::npos) << printed;
    EXPECT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\loadlevel.scn");
}

} // namespace
