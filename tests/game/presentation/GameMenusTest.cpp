/*
 * Checks the menu screens that BuildGameMenus makes in the engine's menu manager, and the button
 * highlight that ShowButtonHover sets. The expected screens are written out once as data, and the
 * first test walks the built menus against them item by item. Building fills the global
 * GameMenuIndices, through which the tests then reach a screen in the manager. Order matters: the
 * menus have to be closed while building and opened before a push. The remaining tests cover
 * pushing, rebuilding after a scene change, refusal while the menus are open, and hovering.
 */
#include "game/presentation/GameMenus.h"

#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/MenuManager.h"
#include "game/presentation/ButtonHover.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class GameMenusTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        // The index table is global, so entries left by an earlier test could otherwise pass for
        // the result of this one's build.
        GameMenuIndices.clear();
        // A build is refused while the menus are open, so the tests start with them closed.
        engine->Menus.SetMenusOpen(false);
    }

    // The element list can hold null slots, so its size would overstate how many elements exist;
    // only the non-null ones count.
    size_t LiveElements() const
    {
        size_t n = 0;
        for (GUIBase* e : engine->GUI.Elements())
            n += e != nullptr;
        return n;
    }
};

// Sheet and TickBox are both buttons to the GUI; they differ in that only a Sheet is expected to
// be animated and to have a second frame for the highlight.
enum Look
{
    Image,
    Sheet,   // a button with the two-frame sheet
    TickBox, // a button without a sheet
};

// One row of a screen. X and Y are the centre in pixels, so a 278 wide button at X 340 spans 201
// to 479. Alpha is given only where an element starts out transparent.
struct Expected
{
    const char* Name;
    Look Kind;
    const char* Texture;
    float W, H, X, Y;
    int32_t Z;
    float Alpha = 1.0f;
};

struct Screen
{
    const char* Menu;
    std::vector<Expected> Elements;
};

// The four confirmation boxes differ only in the question's picture and its size. Their z-orders,
// 55 to 57, lie above the 50 to 52 of the main and pause screens, so a box covers the page it is
// pushed over.
std::vector<Expected> Confirmation(const char* question, float w, float h)
{
    return {{"Background", Image, "UI_confirmationbox.png", 460, 466, 640, 360, 55},
            {"BackOverlay", Image, question, w, h, 640, 260, 56},
            {"Yes", Sheet, "UI_notification_yes.png", 278, 85, 640, 360, 57},
            {"No", Sheet, "UI_notification_no.png", 278, 85, 640, 460, 57}};
}

// Every element of the nine screens at 1280 x 720, in item order.
const std::vector<Screen>& Screens()
{
    // The order of screens is part of the check: entry m is compared with the menu at
    // GameMenuIndices[m]. On the option page the labels have different widths but share a left
    // edge at 600, which is why their centres differ: 628 - 56 / 2, 666 - 132 / 2 and 650.5 - 101
    // / 2 all give 600. FullscreenTick has alpha 0, so it stays invisible even when its page is
    // shown.
    static const std::vector<Screen> screens = {
        {"MainMenu",
         {{"StartGame", Sheet, "UI_mm_start.png", 278, 85, 340, 485, 52},
          {"Option", Sheet, "UI_pause_options.png", 278, 85, 640, 485, 52},
          {"Credits", Sheet, "UI_mm_credits.png", 278, 85, 940, 485, 52},
          {"HowToPlay", Sheet, "UI_mm_how2play.png", 278, 85, 500, 595, 52},
          {"Quit", Sheet, "UI_mm_quit.png", 278, 85, 780, 595, 52}}},
        {"HowToPlayMenu", {{"Background", Image, "UI_HowToPlay.png", 642.75f, 642.75f, 640, 360, 55}}},
        {"OptionMenu",
         {{"Background", Image, "UI_OptionsOverlay.png", 460, 595, 640, 360, 55},
          {"BgmTx", Image, "UI_Options_Music.png", 56, 30, 628, 200, 56},
          {"Bgm", TickBox, "UI_TickBox.png", 28, 30, 564, 200, 56},
          {"BgmTick", Image, "UI_Tick.png", 28, 30, 564, 200, 57},
          {"SfxTx", Image, "UI_Options_SoundEffects.png", 132, 30, 666, 250, 56},
          {"Sfx", TickBox, "UI_TickBox.png", 28, 30, 564, 250, 56},
          {"SfxTick", Image, "UI_Tick.png", 28, 30, 564, 250, 57},
          {"FullscreenTx", Image, "UI_options_fullscreen.png", 101, 30, 650.5f, 300, 56},
          {"Fullscreen", TickBox, "UI_TickBox.png", 28, 30, 564, 300, 56},
          {"FullscreenTick", Image, "UI_Tick.png", 28, 30, 564, 300, 57, 0.0f},
          {"Back", Sheet, "UI_back.png", 278, 85, 640, 520, 56}}},
        {"CreditsMenu", {{"Background", Image, "UI_Credits.png", 1024, 720, 640, 360, 55}}},
        {"PauseMenu",
         {{"Background", Image, "UI_Pause_BG.png", 876, 674, 640, 360, 50},
          {"BackOverlay", Image, "UI_Pause_Overlay.png", 620, 450, 640, 360, 51},
          {"Resume", Sheet, "UI_pause_resume.png", 278, 85, 490, 280, 52},
          {"Restart", Sheet, "UI_pause_restart.png", 278, 85, 490, 385, 52},
          {"Option", Sheet, "UI_pause_options.png", 278, 85, 490, 490, 52},
          {"HowToPlay", Sheet, "UI_pause_howtoplay.png", 278, 85, 790, 280, 52},
          {"Return", Sheet, "UI_pause_mainmenu.png", 278, 85, 790, 385, 52},
          {"Quit", Sheet, "UI_pause_quit.png", 278, 85, 790, 490, 52}}},
        {"ConfirmRestart", Confirmation("UI_confirmationbox_restart.png", 332, 80)},
        {"ConfirmReturn", Confirmation("UI_confirmationbox_menu.png", 332, 80)},
        {"ConfirmQuit", Confirmation("UI_confirmationbox_quit.png", 332, 80)},
        {"ConfirmQuitMain", Confirmation("UI_confirmationbox_quitmm.png", 111, 30)},
    };
    return screens;
}

TEST_F(GameMenusTest, NineScreensWithEveryElementAtItsPlaceInTableOrder)
{
    BuildGameMenus();
    // Fatal on a mismatch, because the loop below uses these values to index the menus.
    ASSERT_EQ(GameMenuIndices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const std::vector<Menu>& menus = engine->Menus.Menus();
    ASSERT_EQ(menus.size(), 9u);
    EXPECT_TRUE(engine->Menus.OpenMenus().empty());
    for (size_t m = 0; m < menus.size(); ++m)
    {
        const Screen& want = Screens()[m];
        const Menu& menu = menus[size_t(GameMenuIndices[m])];
        SCOPED_TRACE(want.Menu);
        EXPECT_EQ(menu.Name, want.Menu);
        ASSERT_EQ(menu.Items.size(), want.Elements.size());
        // Starts over for each screen, so creation order is checked within a screen and not from
        // one screen to the next. With -1, an element at index 0 still passes.
        int32_t lastIndex = -1;
        for (size_t i = 0; i < menu.Items.size(); ++i)
        {
            const Expected& e = want.Elements[i];
            SCOPED_TRACE(e.Name);
            const MenuItem& item = menu.Items[i];
            EXPECT_FALSE(item.Function) << "bound later, by name";
            // Menu items hold the GUI base type. Buttons are images too, so this one cast serves
            // every row, and Kind then tells the two apart.
            auto* image = dynamic_cast<GUIImage*>(item.Element);
            ASSERT_NE(image, nullptr);
            EXPECT_GT(image->Index, lastIndex) << "made in table order";
            lastIndex = image->Index;
            EXPECT_EQ(image->GetName(), e.Name);
            EXPECT_EQ(image->Kind, e.Kind == Image ? GUIKind::Image : GUIKind::Button);
            EXPECT_EQ(image->TextureName, e.Texture);
            EXPECT_FLOAT_EQ(image->Size.x, e.W);
            EXPECT_FLOAT_EQ(image->Size.y, e.H);
            EXPECT_FLOAT_EQ(image->Position.x, e.X);
            EXPECT_FLOAT_EQ(image->Position.y, e.Y);
            EXPECT_EQ(image->ZOrder, e.Z);
            EXPECT_FLOAT_EQ(image->Colour.a, e.Alpha);
            EXPECT_FLOAT_EQ(image->Colour.r, 1.0f);
            EXPECT_FALSE(image->Active) << "nothing shows before a push";
            EXPECT_EQ(image->Animated, e.Kind == Sheet);
            // Two frames side by side: each covers half the texture's width, hence FrameU 0.5.
            // Column 0 is the normal look and column 1 the lit one, so a new button starts unlit.
            if (e.Kind == Sheet)
            {
                EXPECT_EQ(image->FrameCount, 2);
                EXPECT_EQ(image->Columns, 2);
                EXPECT_EQ(image->Rows, 1);
                EXPECT_EQ(image->Column, 0);
                EXPECT_EQ(image->Row, 0);
                EXPECT_FLOAT_EQ(image->FrameU, 0.5f);
                EXPECT_EQ(image->SpriteMode, SpriteMode::Static);
            }
            if (e.Kind != Image)
            {
                const auto* button = static_cast<GUIButton*>(image);
                EXPECT_FLOAT_EQ(button->ColliderSize.x, e.W) << "the collider follows the size";
                EXPECT_FLOAT_EQ(button->ColliderSize.y, e.H);
            }
        }
    }
    // A name no screen has finds nothing and binds nothing.
    EXPECT_EQ(engine->Menus.FindItem(GameMenuIndices[PauseMenu], "StartGame"), nullptr);
    EXPECT_EQ(engine->Menus.SetItemCallback(GameMenuIndices[PauseMenu], "NoSuchElement", [](GUIBase*) {}),
              MenuManager::Refused);
}

// Pushing a screen shows exactly its own elements.
TEST_F(GameMenusTest, PushingThePauseScreenShowsItsEightElementsOnly)
{
    BuildGameMenus();
    engine->Menus.SetMenusOpen(true);
    engine->Menus.PushMenu(GameMenuIndices[PauseMenu]);
    size_t active = 0;
    // The cursor is a GUI element as well but belongs to no screen, so it is left out of the
    // count.
    for (GUIBase* e : engine->GUI.Elements())
        active += e && e->Active && e != engine->GUI.GetCursor();
    EXPECT_EQ(active, 8u);
    // The count alone could be met by the wrong eight elements; together with this loop it proves
    // that the active ones are exactly this screen's.
    for (const MenuItem& item : engine->Menus.Menus()[size_t(GameMenuIndices[PauseMenu])].Items)
        EXPECT_TRUE(item.Element->Active) << item.Element->GetName();
}

// Main menu, a level, the main menu: every scene's build gets 0 to 8 again on an empty table,
// and the old scene's elements are gone.
TEST_F(GameMenusTest, EachSceneBuildsTheNineScreensAgainAtIndicesZeroToEight)
{
    // Elements that exist without any menus, such as the cursor, are measured first so that they
    // drop out of the sums below.
    const size_t before = LiveElements();
    BuildGameMenus();
    const size_t perBuild = LiveElements() - before;
    // In screen order: main menu 5, how to play 1, options 11, credits 1, pause 8, and four
    // confirmation boxes of 4, which makes 42.
    EXPECT_EQ(perBuild, 5u + 1u + 11u + 1u + 8u + 4u * 4u);
    for (int scene = 0; scene < 2; ++scene)
    {
        RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
        // The request does not take effect at once; the scene change happens during these frames
        // and empties the menu table.
        Step(3);
        EXPECT_TRUE(engine->Menus.Menus().empty());
        engine->Menus.SetMenusOpen(false);
        BuildGameMenus();
        EXPECT_EQ(GameMenuIndices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        // Had the previous scene's elements survived, the count would be 84 above the starting
        // value instead of 42.
        EXPECT_EQ(LiveElements(), before + perBuild);
        EXPECT_TRUE(engine->Menus.OpenMenus().empty());
    }
}

// While the menus are open the manager refuses new menus: every entry is -2, nothing is made,
// and opening a refused screen does nothing.
TEST_F(GameMenusTest, WithMenusOpenEveryEntryIsRefusedAndNothingIsMade)
{
    engine->Menus.SetMenusOpen(true);
    const size_t before = LiveElements();
    BuildGameMenus();
    // Round brackets make nine copies of the value; braces would make a list of the two numbers.
    EXPECT_EQ(GameMenuIndices, std::vector<int32_t>(9, MenuManager::Refused));
    EXPECT_EQ(LiveElements(), before);
    EXPECT_TRUE(engine->Menus.Menus().empty());
    // The refused value is negative, so the manager has to turn it away rather than use it as an
    // index into its empty table.
    engine->Menus.PushMenu(GameMenuIndices[PauseMenu]);
    EXPECT_TRUE(engine->Menus.OpenMenus().empty());
    EXPECT_EQ(engine->Menus.FindItem(GameMenuIndices[OptionMenu], "Bgm"), nullptr);
}

// The highlight follows the hover state, whatever came before: a button that goes from Entered
// straight to Outside, or keeps a stale Inside after its page was hidden, is never left lit.
TEST_F(GameMenusTest, ButtonHoverShowsTheHighlightExactlyWhileTheMouseIsOver)
{
    BuildGameMenus();
    auto* resume = static_cast<GUIButton*>(engine->Menus.FindItem(GameMenuIndices[PauseMenu], "Resume"));
    ASSERT_NE(resume, nullptr);
    struct Case
    {
        ButtonState State;
        int32_t Column;
    };
    // Steps 1 to 2 go from Entered to Outside without a Left, and the last step jumps from Outside
    // to Inside without an Entered, so a highlight switched only on Entered and Left would fail.
    // The script ends lit, which the part below relies on.
    const Case script[] = {{ButtonState::Outside, 0}, {ButtonState::Entered, 1}, {ButtonState::Outside, 0},
                           {ButtonState::Entered, 1}, {ButtonState::Inside, 1},  {ButtonState::Inside, 1},
                           {ButtonState::Left, 0},    {ButtonState::Outside, 0}, {ButtonState::Inside, 1}};
    int step = 0;
    for (const Case& c : script)
    {
        resume->ButtonState = c.State;
        ShowButtonHover(resume);
        EXPECT_EQ(resume->Column, c.Column) << "step " << step;
        EXPECT_EQ(resume->Row, 0) << "step " << step;
        ++step;
    }
    // Hidden while lit (the sheet goes back to frame 0, the state stays Inside): shown again
    // with the mouse still over it, it lights at once.
    engine->Menus.SetMenusOpen(true);
    engine->Menus.PushMenu(GameMenuIndices[PauseMenu]);
    engine->Menus.SetMenusOpen(false);
    // The script left column 1 showing, so 0 here means that hiding the page reset the sheet.
    // ButtonState was not touched, and the next call lights the button from that state alone.
    EXPECT_EQ(resume->Column, 0);
    ShowButtonHover(resume);
    EXPECT_EQ(resume->Column, 1);

    // Tick boxes and plain images have no sheet: nothing changes.
    auto* bgm = static_cast<GUIButton*>(engine->Menus.FindItem(GameMenuIndices[OptionMenu], "Bgm"));
    // Inside would light a button with a sheet, so a column still at 0 comes from the missing
    // sheet and not from the mouse state.
    bgm->ButtonState = ButtonState::Inside;
    ShowButtonHover(bgm);
    EXPECT_EQ(bgm->Column, 0);
    GUIBase* background = engine->Menus.FindItem(GameMenuIndices[PauseMenu], "Background");
    // ShowButtonHover takes any GUI element, so it has to cope with one that is no button, and
    // with null.
    ShowButtonHover(background);
    ShowButtonHover(nullptr);
    EXPECT_EQ(static_cast<GUIImage*>(background)->Column, 0);
}

} // namespace
