// The game's front run as a player meets it, on the null devices: from the scene "Init.stn" names
// through the logos to the main menu, then the title, the pages and a new game.

#include "game/front/mainmenu/MainMenuMgr.h"

#include "engine/app/Engine.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/settings/StartSettings.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/MenuManager.h"
#include "engine/platform/system/Clock.h"
#include "game/rules/LevelGameData.h"
#include "game/presentation/GameMenus.h"
#include "tests/game/front/mainmenu/MenuDraws.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

constexpr int kEnterKey = 28;
constexpr int kEscapeKey = 1;

std::string InitScene()
{
    StartSettings settings;
    ReadStartSettingsFile("Init.stn", settings);
    return settings.FirstScene;
}

class MainMenuFlow : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        FirstScene = InitScene();
        ScenarioHarness::SetUp();
        for (int draw : qwtest::MenuDraws(400))
            QueueDraws({draw});
    }

    void TearDown() override
    {
        if (DisplaySettings::FullScreen)
            ToggleFullScreen();
        ScenarioHarness::TearDown();
    }

    // Frames until the running scene is the one named, at most limit.
    bool StepUntilScene(const std::string& file, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (GetSceneName() == "Assets\\Scenes\\" + file && !engine->Objects.LoadRequest)
                return true;
            Step();
        }
        return false;
    }

    void Press(int key)
    {
        SetKey(key, true);
        Step();
        SetKey(key, false);
        Step();
    }

    GUIBase* Item(GameMenu page, const char* name) const
    {
        return engine->Menus.FindItem(GameMenuIndices[size_t(page)], name);
    }

    // The mouse over the element for a few frames, then a left click there.
    void ClickOn(const GUIBase* element, int button = 0)
    {
        ASSERT_NE(element, nullptr);
        SetMouse(int(element->Position.x), int(element->Position.y));
        Step(3);
        SetButton(button, true);
        Step();
        SetButton(button, false);
        Step();
    }

    int32_t Top() const
    {
        const std::vector<int32_t>& open = engine->Menus.OpenMenus();
        return open.empty() ? -1 : open.back();
    }

    int32_t Page(GameMenu page) const { return GameMenuIndices[size_t(page)]; }

    void ReachTheMenu()
    {
        ASSERT_TRUE(StepUntilScene("FinalMainMenu.scn", 1500)) << GetSceneName();
        Menu = Find<MainMenuMgr>("MenuManager");
        ASSERT_NE(Menu, nullptr);
        EXPECT_TRUE(Menu->OnTitle);
        Step(10);
        EXPECT_TRUE(Menu->OnTitle) << "the title waits for Enter";
        Press(kEnterKey);
        ASSERT_FALSE(Menu->OnTitle);
        EXPECT_EQ(Top(), Page(MainMenu));
        Step(100);
        EXPECT_EQ(Menu->StartGameButton->Colour.a, 1.0f);
        EXPECT_EQ(Menu->PressStart->Colour.a, 0.0f);
    }

    MainMenuMgr* Menu = nullptr;
};

TEST_F(MainMenuFlow, TheLogosLeadToTheMenuWhosePagesOpenCloseAndStartANewGame)
{
    EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\logo.scn");
    ASSERT_TRUE(StepUntilScene("logo_engine.scn", 600));
    ReachTheMenu();

    // Options: music and full screen toggled and back, the ticks following; Escape closes the
    // page and a second Escape leaves the main menu alone.
    ClickOn(Menu->OptionButton);
    ASSERT_EQ(Top(), Page(OptionMenu));
    const platform::ChannelGroup& bgm = engine->Audio.BgmGroup;
    bool muted = true;
    bgm.GetMute(muted);
    EXPECT_FALSE(muted);
    ClickOn(Item(OptionMenu, "Bgm"));
    bgm.GetMute(muted);
    EXPECT_TRUE(muted);
    EXPECT_EQ(Item(OptionMenu, "BgmTick")->Colour.a, 0.0f);
    ClickOn(Item(OptionMenu, "Bgm"));
    bgm.GetMute(muted);
    EXPECT_FALSE(muted);
    EXPECT_EQ(Item(OptionMenu, "BgmTick")->Colour.a, 1.0f);
    ClickOn(Item(OptionMenu, "Fullscreen"));
    EXPECT_EQ(DisplaySettings::FullScreen, 1);
    EXPECT_EQ(Item(OptionMenu, "FullscreenTick")->Colour.a, 1.0f);
    ClickOn(Item(OptionMenu, "Fullscreen"));
    EXPECT_EQ(DisplaySettings::FullScreen, 0);
    EXPECT_EQ(Item(OptionMenu, "FullscreenTick")->Colour.a, 0.0f);
    // A left click on the page's background does not close it.
    ClickOn(Item(OptionMenu, "Background"));
    EXPECT_EQ(Top(), Page(OptionMenu));
    Press(kEscapeKey);
    EXPECT_EQ(Top(), Page(MainMenu));
    Press(kEscapeKey);
    EXPECT_EQ(Top(), Page(MainMenu));
    EXPECT_EQ(engine->Menus.OpenMenus().size(), 1u);

    // Credits: any click closes them; the button under the mouse is not pressed by that click.
    ClickOn(Menu->CreditsButton);
    ASSERT_EQ(Top(), Page(CreditsMenu));
    ClickOn(Menu->CreditsButton);
    EXPECT_EQ(Top(), Page(MainMenu));
    EXPECT_EQ(engine->Menus.OpenMenus().size(), 1u);

    // Quit, then No: back on the main menu.
    ClickOn(Menu->QuitButton);
    ASSERT_EQ(Top(), Page(ConfirmQuitMain));
    ClickOn(Item(ConfirmQuitMain, "No"));
    EXPECT_EQ(Top(), Page(MainMenu));

    // Start: carried coins and weapons are dropped, the difficulty is back to 1, and the first
    // level comes through the loading scene.
    ValueStore& store = ValueStore::Instance();
    store.SetString("P_Coins", "120");
    for (char slot = '0'; slot <= '7'; ++slot)
        store.SetString(std::string("Gun_") + slot, "Weap_Fire");
    LevelGameData::Instance()->Difficulty = 1.5f;
    ClickOn(Menu->StartGameButton);
    EXPECT_TRUE(engine->Menus.OpenMenus().empty());
    EXPECT_TRUE(Menu->StartRequested);
    EXPECT_EQ(LevelGameData::Instance()->Difficulty, 1.5f) << "nothing before the screen is black";
    const std::string start = Menu->StartScene;
    ASSERT_TRUE(StepUntilScene("loadlevel.scn", 120));
    EXPECT_EQ(LevelGameData::Instance()->Difficulty, 1.0f);
    EXPECT_FALSE(store.Contains("P_Coins"));
    for (char slot = '0'; slot <= '7'; ++slot)
        EXPECT_FALSE(store.Contains(std::string("Gun_") + slot)) << slot;
    ASSERT_TRUE(StepUntilScene(start, 120));
}

// Quit and Yes: the frame of the click is the last one.
TEST_F(MainMenuFlow, QuitAndYesEndTheMainLoop)
{
    ReachTheMenu();
    ClickOn(Menu->QuitButton);
    ASSERT_EQ(Top(), Page(ConfirmQuitMain));
    const GUIBase* yes = Item(ConfirmQuitMain, "Yes");
    SetMouse(int(yes->Position.x), int(yes->Position.y));
    Step(3);
    SetButton(0, true);
    qwtest::TestClock().Advance(StepSeconds);
    EXPECT_FALSE(engine->Frame());
    EXPECT_EQ(engine->Running, 0);
}

} // namespace
