// Every screen a player reads, at the game resolutions a start file can ask for (16:9, 16:10,
// 4:3): each level's HUD with its briefing and radio messages, the pause pages, the defeat
// screen, a shop stand, the main menu's pages and the ending. The drawn interface elements'
// rectangles must stay in the view and no two panels may lie over each other; one radio panel
// shows at a time; the ending's song line reads against what is behind it. On the null devices;
// the same walk on a real window (skipped without a display; at 1280 x 720 only unless
// QW_ALL_SCREEN_READBACKS is set) saves a read-back of every screen under TestOutput/. A window resized by the player shows the game resolution's frame scaled, so
// its layout is the one checked here.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/gui/MenuManager.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/system/Random.h"
#include "game/levels/CheckPointSystem.h"
#include "game/rules/PlayerEvents.h"
#include "game/player/economy/CoinInterface.h"
#include "game/presentation/GameMenus.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/presentation/UI_InteractionNotification.h"
#include "game/presentation/UI_Warning_Notification.h"
#include "game/front/mainmenu/MainMenuMgr.h"
#include "game/scenarios/narrative/UI_Narrative_Overlay.h"
#include "game/scenarios/story/NarrativeScenario.h"
#include "tests/game/front/mainmenu/MenuDraws.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/GuiLayout.h"
#include "tests/support/HeapInUse.h"
#include "tests/support/ScenarioHarness.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

constexpr int kEscapeKey = 1, kEnterKey = 28, kSpaceKey = 0x39;

struct Shape
{
    int Width, Height;
    bool Real; // on a real window, with read-backs
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.Width << " x " << shape.Height << (shape.Real ? " on a window" : "");
}

std::string ShapeName(const testing::TestParamInfo<Shape>& info)
{
    return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height) + (info.param.Real ? "_window" : "");
}


class ScreenLayout : public qwtest::ScenarioHarness, public testing::WithParamInterface<Shape>
{
protected:
    void SetUp() override
    {
        // The window runs take minutes each; the other shapes' read-backs are made on request.
        if (GetParam().Real && (GetParam().Width != 1280 || GetParam().Height != 720) &&
            !std::getenv("QW_ALL_SCREEN_READBACKS"))
        {
            Unused = true;
            GTEST_SKIP() << "set QW_ALL_SCREEN_READBACKS for this shape's read-backs";
        }
        // The same walk on the null devices runs under the sanitizers; the window's minutes there
        // would add nothing but time.
        if (GetParam().Real && qwtest::UnderAddressSanitizer())
        {
            Unused = true;
            GTEST_SKIP() << "the plain run makes the read-backs";
        }
        SavedWidth = DisplaySettings::Width;
        SavedHeight = DisplaySettings::Height;
        DisplaySettings::Width = GetParam().Width;
        DisplaySettings::Height = GetParam().Height;
        OnRealWindow = GetParam().Real;
        CheckPointSystem::FirstStart = false;
        ScenarioHarness::SetUp();
        if (IsSkipped())
            return;
        platform::SetGameRandSource(nullptr);
        platform::GameSRand(45u);
        ValueStore::Instance().SetString("LastSceneName", "");
    }

    void TearDown() override
    {
        if (Unused)
            return;
        ScenarioHarness::TearDown();
        testing::internal::CaptureStdout();
        for (const char* key : {"P_Coins", "LastSceneName"})
            if (ValueStore::Instance().Contains(key))
                ValueStore::Instance().Erase(key);
        testing::internal::GetCapturedStdout();
        DisplaySettings::Width = SavedWidth;
        DisplaySettings::Height = SavedHeight;
    }

    void Load(const std::string& file)
    {
        engine->Objects.ScenePath = "Assets\\Scenes\\" + file;
        engine->Objects.LoadRequest = true;
        testing::internal::CaptureStdout();
        for (int i = 0; i < 10 && engine->Objects.LoadRequest; ++i)
            Step();
        Step(2);
        testing::internal::GetCapturedStdout();
        ASSERT_FALSE(engine->Objects.LoadRequest);
        ASSERT_EQ(GetSceneName(), "Assets\\Scenes\\" + file);
    }

    void Press(int key)
    {
        SetKey(key, true);
        Step();
        SetKey(key, false);
        Step();
    }

    // What moves and is left out: the cursor ring and its blips round the pointer, a radio
    // portrait sliding in from or out past the left edge, a text line fading as it scrolls away.
    bool InMotion(const qwtest::GuiRect& r) const
    {
        if (const auto* ring = Find<UI_CursorExtendedUI>("GunEmplacSys"))
        {
            if (r.Element == ring->Overlay)
                return true;
            for (const GUIImage* blip : ring->Blips)
                if (r.Element == blip)
                    return true;
        }
        for (const char* name : {"Radio_Plate", "Radio_Laser", "Radio_BossRoad"})
            if (const auto* overlay = Find<UI_Narrative_Overlay>(name))
                if (r.Element == overlay->CommImage &&
                    (overlay->State == OverlayCommIn || overlay->State == OverlayCommOut))
                    return true;
        return r.Element->Kind == GUIKind::Text && r.Element->Colour.a < 0.5f;
    }

    // Only the open page's own elements and what is drawn above it: the screen under a page is
    // behind it.
    qwtest::GuiRectFilter PageOnly(GameMenu page) const
    {
        const int32_t open = Page(page);
        return [this, open](const qwtest::GuiRect& r)
        {
            int32_t lowest = 1 << 30;
            for (const MenuItem& item : engine->Menus.Menus()[size_t(open)].Items)
            {
                if (item.Element == r.Element)
                    return false;
                lowest = std::min(lowest, item.Element->ZOrder);
            }
            return r.Element->ZOrder <= lowest || InMotion(r);
        };
    }

    // The screen as drawn now: in the view, nothing over anything else, at most one radio panel;
    // saved for a person to look at on the real window.
    void Check(const std::string& screen, qwtest::GuiRectFilter skip = {})
    {
        if (!skip)
            skip = [this](const qwtest::GuiRect& r) { return InMotion(r); };
        SCOPED_TRACE(screen);
        const float w = float(DisplaySettings::Width), h = float(DisplaySettings::Height);
        const std::vector<qwtest::GuiRect> rects = qwtest::DrawnGuiRects(*engine);
        const std::vector<std::string> faults = qwtest::LayoutFaults(rects, w, h, skip);
        size_t kept = 0;
        for (const qwtest::GuiRect& r : rects)
            kept += !skip(r);
        EXPECT_GT(kept, 0u) << screen << ": nothing to check";
        std::string text;
        for (const std::string& f : faults)
            text += "  " + f + "\n";
        EXPECT_TRUE(faults.empty()) << screen << " at " << w << " x " << h << ":\n"
                                    << text << "drawn:\n"
                                    << qwtest::Describe(rects);
        int radios = 0;
        for (const qwtest::GuiRect& r : rects)
            radios += r.What.find("UI_Narrative_Text2.png") != std::string::npos;
        EXPECT_LE(radios, 1) << screen << ": radio panels at once\n" << qwtest::Describe(rects);
        ++Checked;
        if (GetParam().Real)
            qwtest::ReadBackAndSave("screen_" + screen + "_" + std::to_string(DisplaySettings::Width) + "x" +
                                    std::to_string(DisplaySettings::Height));
    }

    // Runs every radio message of the scene as the tank would on touching its trigger, checking
    // the screen while each types.
    void PlayRadios(const std::string& level)
    {
        for (const char* name : {"Radio_Plate", "Radio_Laser", "Radio_BossRoad"})
        {
            auto* overlay = Find<UI_Narrative_Overlay>(name);
            if (!overlay)
                continue;
            overlay->OnCollisionEnter(nullptr);
            bool playing = false;
            for (int i = 0; i < 1500 && !playing; ++i)
            {
                Step();
                playing = overlay->State == OverlayPlaying;
            }
            EXPECT_TRUE(playing) << name;
            Step(40);
            Check(level + "_" + name);
        }
    }

    int32_t Page(GameMenu page) const { return GameMenuIndices[size_t(page)]; }
    GUIBase* Item(GameMenu page, const char* name) const { return engine->Menus.FindItem(Page(page), name); }

    int Checked = 0;

private:
    bool Unused = false;
    int32_t SavedWidth = 1280, SavedHeight = 720;
};

// Each level's HUD: with its briefing up (and a radio message sent while it shows), after it,
// and with every radio message of the level on screen.
TEST_P(ScreenLayout, EveryLevelsHudWithItsBriefingAndRadio)
{
    for (const char* level : {"level1.scn", "level2.scn", "arena.scn", "laserlevel.scn", "level3.scn", "bosslevel.scn"})
    {
        SCOPED_TRACE(level);
        const std::string name = std::string(level).substr(0, std::string(level).size() - 4);
        Load(level);
        SetMouse(DisplaySettings::Width / 2, DisplaySettings::Height / 2);
        Step(100);
        Check(name + "_start");
        // A radio trigger met during the briefing waits for it.
        auto* first = Find<UI_Narrative_Overlay>("Radio_Plate");
        if (first && NarrativeScenario::AnyPanelShowing())
        {
            first->OnCollisionEnter(nullptr);
            Step(60);
            Check(name + "_briefing_and_radio");
        }
        for (int i = 0; i < 1500 && NarrativeScenario::AnyPanelShowing(); ++i)
            Step();
        Step(20);
        Check(name + "_hud");
        PlayRadios(name);
    }
}

// The pause page and the pages it opens, and the defeat screen with its question.
TEST_P(ScreenLayout, PausePagesAndTheDefeatScreen)
{
    Load("level1.scn");
    Step(100);
    Press(kEscapeKey);
    Step(5);
    ASSERT_FALSE(engine->Menus.OpenMenus().empty());
    ASSERT_EQ(engine->Menus.OpenMenus().back(), Page(PauseMenu));
    Step(60);
    Check("pause", PageOnly(PauseMenu));
    const struct
    {
        const char* Button;
        GameMenu Opens;
    } pages[] = {{"Option", OptionMenu},
                 {"HowToPlay", HowToPlayMenu},
                 {"Restart", ConfirmRestart},
                 {"Return", ConfirmReturn},
                 {"Quit", ConfirmQuit}};
    // The pages opened as their buttons do (the clicks themselves are the menu tests').
    for (const auto& p : pages)
    {
        ASSERT_NE(Item(PauseMenu, p.Button), nullptr) << p.Button;
        engine->Menus.PushMenu(Page(p.Opens));
        ASSERT_EQ(engine->Menus.OpenMenus().back(), Page(p.Opens)) << p.Button;
        Step(30);
        Check(std::string("pause_") + p.Button, PageOnly(p.Opens));
        engine->Menus.PopMenu();
        Step(30);
    }
    Press(kEscapeKey);
    Step(30);
    ASSERT_TRUE(engine->Menus.OpenMenus().empty());

    QueuePlayerEvent(PLAYER_DEAD);
    Step(120);
    Check("defeat");
}

// At a stand with too few coins: the prompt tells the price and the shortfall, and Space shows
// the warning; at the boss road's stand its radio message comes too; then the purchase.
TEST_P(ScreenLayout, AShopStandTellsItsPriceAndTheCoinsTooFew)
{
    Load("level1.scn");
    SetMouse(DisplaySettings::Width / 2, DisplaySettings::Height / 2);
    Step(5);
    for (int i = 0; i < 1500 && NarrativeScenario::AnyPanelShowing(); ++i)
        Step();
    auto* wallet = Find<CoinInterface>("GunEmplacSys");
    auto* notice = Find<UI_InteractionNotification>("TankPlayer");
    ASSERT_NE(wallet, nullptr);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->Detail, nullptr);
    wallet->Coins = 3;
    wallet->RefreshText();
    Transform* tank = TransformOf("TankPlayer");
    ASSERT_NE(tank, nullptr);
    const struct
    {
        const char* Stand;
        const char* Price;
    } stands[] = {{"ShopStand_Weap", "10 COINS - YOU HAVE 3"}, {"ShopStand_Boss", "8 COINS - YOU HAVE 3"}};
    for (const auto& s : stands)
    {
        SCOPED_TRACE(s.Stand);
        Transform* at = TransformOf(s.Stand);
        ASSERT_NE(at, nullptr);
        tank->SetWorldPosition(at->GetWorldPosition());
        tank->Dirty = 1;
        Step(30);
        EXPECT_EQ(notice->Detail->Text, s.Price);
        EXPECT_GT(notice->Detail->Colour.a, 0.9f);
        Check(std::string("shop_") + s.Stand);
        SetKey(kSpaceKey, true);
        Step(2);
        SetKey(kSpaceKey, false);
        Step(3);
        auto* warning = Find<UI_Warning_Notification>("GunEmplacSys");
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->Image && warning->Image->Active && warning->Image->Colour.a > 0.5f)
            << "Space with too few coins shows the warning";
        Check(std::string("shop_") + s.Stand + "_too_few");
        EXPECT_EQ(wallet->Coins, 3);
        Step(60);
    }
    // Enough coins at the boss road's stand: the price in white, the purchase told on the radio.
    wallet->Coins = 9;
    wallet->RefreshText();
    Step(5);
    EXPECT_EQ(notice->Detail->Text, "BUY FOR 8 COINS");
    SetKey(kSpaceKey, true);
    Step(2);
    SetKey(kSpaceKey, false);
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_START, "BossRoad_Told", 300)) << LogText();
    Step(60);
    EXPECT_EQ(wallet->Coins, 1);
    Check("shop_boss_road_bought");
}

// The main menu and its pages.
TEST_P(ScreenLayout, TheMainMenuAndItsPages)
{
    platform::SetGameRandSource(nullptr);
    Load("FinalMainMenu.scn");
    auto* menu = Find<MainMenuMgr>("MenuManager");
    ASSERT_NE(menu, nullptr);
    Step(20);
    Check("title");
    Press(kEnterKey);
    Step(100);
    Check("main_menu");
    const struct
    {
        GUIBase* Button;
        GameMenu Opens;
        const char* Name;
    } pages[] = {{menu->OptionButton, OptionMenu, "options"},
                 {menu->HowToPlayButton, HowToPlayMenu, "how_to_play"},
                 {menu->CreditsButton, CreditsMenu, "credits"},
                 {menu->QuitButton, ConfirmQuitMain, "quit"}};
    for (const auto& p : pages)
    {
        ASSERT_NE(p.Button, nullptr) << p.Name;
        engine->Menus.PushMenu(Page(p.Opens));
        ASSERT_EQ(engine->Menus.OpenMenus().back(), Page(p.Opens)) << p.Name;
        Step(30);
        Check(std::string("menu_") + p.Name, PageOnly(p.Opens));
        engine->Menus.PopMenu();
        Step(10);
        ASSERT_EQ(engine->Menus.OpenMenus().back(), Page(MainMenu)) << p.Name;
    }
}

// The ending: every credit picture in the view across while it scrolls, the song's line in the
// view and readable against the scene behind it.
TEST_P(ScreenLayout, TheEndingsCreditsAndSongLine)
{
    Load("ending.scn");
    const float w = float(DisplaySettings::Width);
    bool sung = false;
    for (int frame = 0; frame < 1500; ++frame)
    {
        Step();
        if (GetSceneName() != "Assets\\Scenes\\ending.scn")
            break;
        if (frame % 100 != 99)
            continue;
        // Credits scroll up through the view: only their sides are checked, and the lines that
        // are wholly in the view for overlaps.
        const std::vector<qwtest::GuiRect> rects = qwtest::DrawnGuiRects(*engine);
        for (const qwtest::GuiRect& r : rects)
        {
            if (r.What.find("Credit_") != std::string::npos)
            {
                EXPECT_TRUE(r.Left >= 0.0f && r.Right <= w) << r.What;
            }
        }
        Check("ending_" + std::to_string(frame + 1),
              [&](const qwtest::GuiRect& r)
              {
                  return InMotion(r) || (r.What.find("Credit_") != std::string::npos &&
                                         (r.Top < 0.0f || r.Bottom > float(DisplaySettings::Height)));
              });
        for (const qwtest::GuiRect& r : rects)
        {
            if (r.Element->Kind != GUIKind::Text || r.Element->Colour.a < 0.9f)
                continue;
            sung = true;
            // Behind the line: its band over the brightest the evening scene gets (white).
            const GUIImage* band = nullptr;
            for (const qwtest::GuiRect& b : rects)
                if (b.What.find("blackpixel.png") != std::string::npos && b.Left <= r.Left && b.Right >= r.Right &&
                    b.Top <= r.Top && b.Bottom >= r.Bottom && b.Element->ZOrder == r.Element->ZOrder)
                    band = static_cast<const GUIImage*>(b.Element);
            ASSERT_NE(band, nullptr) << r.What;
            const int grey = int((1.0 - band->Colour.a) * 255.0);
            const double behind = qwtest::RelativeLuminance(grey, grey, grey);
            const Color& c = r.Element->Colour;
            const double text = qwtest::RelativeLuminance(int(c.r * 255), int(c.g * 255), int(c.b * 255));
            EXPECT_GE(qwtest::ContrastRatio(text, behind), 3.0) << r.What;
        }
    }
    EXPECT_TRUE(sung) << "no song line was shown";
    // No credit line is cut at its picture's sides: the outer columns are clear.
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator("Assets/Textures"))
    {
        const std::string file = entry.path().filename().string();
        if (file.rfind("Credit_", 0) != 0)
            continue;
        ++pictures;
        platform::Image image;
        ASSERT_TRUE(platform::LoadImageFile(entry.path().string(), image)) << file;
        int inkAtSides = 0;
        for (int y = 0; y < image.Height; ++y)
            for (int x : {0, 1, 2, 3, image.Width - 4, image.Width - 3, image.Width - 2, image.Width - 1})
                inkAtSides += image.Rgba[(size_t(y) * size_t(image.Width) + size_t(x)) * 4 + 3] > 0;
        EXPECT_EQ(inkAtSides, 0) << file;
    }
    EXPECT_GT(pictures, 5);
    EXPECT_GT(Checked, 5);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout,
                         testing::Values(Shape{1280, 720, false}, Shape{1280, 800, false}, Shape{1024, 768, false},
                                         Shape{1280, 720, true}, Shape{1280, 800, true}, Shape{1024, 768, true}),
                         ShapeName);

} // namespace
