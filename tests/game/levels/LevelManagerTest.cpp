/*
 * Drives the level manager through a level's life on the null window: its start and opening fade,
 * the win, the defeat screen, the count of live enemies and its own destruction. The tests load a
 * manager from a few field lines, feed it events, keys and clicks, and step frames while reading
 * its timers and image alphas. A scene change shows as the NextLevelName key in the value store,
 * and difficulty lives in the LevelGameData singleton, so both outlast a scene and must be reset
 * between cases. Frames last 0.02 s, which is where the frame counts come from. The last test
 * plays two real scenes joined by the loading scene.
 */
#include "engine/core/process/AppGuards.h"
#include "game/rules/EnemyEvents.h"
#include "game/rules/GenericHealth.h"
#include "tests/game/levels/LevelManagerFixture.h"
#include "tests/support/FieldAccess.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace qwtest;

namespace
{

class LevelManagerTest : public LevelManagerFixture
{
};

// Compares names, default texts and order in one go, so adding, renaming or moving a field of the
// manager means changing the table here too.
TEST_F(LevelManagerTest, FieldsComeInOrderWithTheirDefaultsAndTheTwoFadeFieldsReadAsTheyMust)
{
    Start();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Active", "1"},
        {"PlayerTankName", ""},
        {"StartFadeDelay", "0.75"},
        {"WinFadeDelay", "1.5"},
        {"DefeatFadeDelay", "1.5"},
        {"TransitFadeDelay", "1"},
        {"WinEventName", ""},
        {"MainMenuScene", "FinalMainMenu.scn"},
        {"WinNextScene", ""},
        {"ResetNextScene", ""},
        {"ClearPlayerDataId", "ClearPlayerData"},
        {"StrongerEnemiesEvent", "EInfoText"},
        {"DifficultyModifier", "10"},
        {"LoadIconPosRatio", "0.85 0.85"},
        {"LoadIconScale", "256 256"},
        {"PauseFadeDuration", "0.25"},
        {"PauseFadeTimer", "0"},
    };
    EXPECT_EQ(FieldTexts(Manager), expected);

    // A negative duration is stored as its absolute value, -0.5 becoming 0.5, so the fade is never
    // divided by a negative length.
    SetField(Manager, "PauseFadeDuration", "-0.5");
    EXPECT_EQ(Manager->PauseFadeDuration, 0.5f) << "the duration is kept as its size";
    SetField(Manager, "PauseFadeTimer", "0.2");
    EXPECT_EQ(Manager->PauseFadeTimer, 0.0f) << "the running fade is never read from a scene";
    // A null name leaves the field as it is. The first call covers a field that is still empty,
    // the last one a field already holding boss.scn.
    Manager->SetWinNextScene(static_cast<const char*>(nullptr));
    Manager->SetWinNextScene("boss.scn");
    Manager->SetWinNextScene(static_cast<const char*>(nullptr));
    EXPECT_EQ(Manager->WinNextScene, "boss.scn");
}

TEST_F(LevelManagerTest, StartMakesExactlyTheLevelsTwentySixLayerPairsCollide)
{
    const std::vector<std::pair<int, int>> pairs = {
        {0, 1}, {0, 2}, {0, 3},  {0, 4},  {1, 4}, {1, 10}, {3, 2},  {3, 6}, {1, 3},  {3, 5},  {4, 7},  {2, 7},  {3, 8},
        {6, 8}, {6, 1}, {6, 10}, {3, 13}, {3, 9}, {2, 14}, {10, 4}, {1, 1}, {11, 4}, {12, 1}, {12, 2}, {12, 3}, {12, 4},
    };
    // This must run before Start, while only the empty scene is loaded. Otherwise pairs left over
    // from elsewhere could pass for the manager's own.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(engine->Collisions.LayerMasks[i], 0u) << "a scene load starts with no pair, layer " << i;
    Start();
    // Each pair is stored lower layer first, so {3, 2} and {2, 3} become the same entry. The size
    // check of 26 then proves that the table lists no pair twice, in either order.
    std::set<std::pair<int, int>> expected;
    for (auto [a, b] : pairs)
        expected.insert({std::min(a, b), std::max(a, b)});
    ASSERT_EQ(expected.size(), 26u);
    std::set<std::pair<int, int>> actual;
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 16; ++k)
        {
            // Bit k of layer i's mask says that i collides with k, so a pair needs its bit in both
            // masks. Only i <= k is collected, which counts a pair once and still keeps a layer
            // that collides with itself, such as {1, 1}.
            const bool ik = (engine->Collisions.LayerMasks[i] >> k) & 1u;
            const bool ki = (engine->Collisions.LayerMasks[k] >> i) & 1u;
            EXPECT_EQ(ik, ki) << i << "-" << k << " must be symmetric";
            if (ik && i <= k)
                actual.insert({i, k});
        }
    EXPECT_EQ(actual, expected);
    // The call order is the table's.
    for (size_t n = 0; n < pairs.size(); ++n)
        EXPECT_EQ(std::make_pair(StandardLvlMgr::LayerPairs[n][0], StandardLvlMgr::LayerPairs[n][1]), pairs[n]) << n;
}

TEST_F(LevelManagerTest, StartBuildsTheIconTheBlackImageAndTheDefeatScreenOverTheWholeScreen)
{
    Start();
    struct Case
    {
        GUIImage* Element;
        const char* Texture;
        Vec2 Centre, Size;
        float Alpha;
        int32_t ZOrder;
    };
    // The icon's centre is LoadIconPosRatio times the 1280 x 720 window: 0.85 * 1280 = 1088 and
    // 0.85 * 720 = 612. The buttons sit 160 pixels either side of the middle, one z-order above
    // the defeat screen so that it cannot cover them.
    const Case cases[] = {
        {Manager->LoadingIcon, "Icon_NowLoading.png", {1088, 612}, {256, 256}, 1, 101},
        {Manager->FadeImage, "blackpixel.png", {640, 360}, {1280, 720}, 1, 6},
        // Over the HUD and the dialogue and radio panels (z-order 9 and below).
        {Manager->DefeatImage, "defeatscrn.png", {640, 360}, {1280, 720}, 0, 11},
        {Manager->YesButton, "UI_notification_yes.png", {480, 580}, {278, 85}, 0, 12},
        {Manager->NoButton, "UI_notification_no.png", {800, 580}, {278, 85}, 0, 12},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(c.Element, nullptr) << c.Texture;
        EXPECT_EQ(c.Element->TextureName, c.Texture);
        EXPECT_NEAR(c.Element->Position.x, c.Centre.x, 0.01f) << c.Texture;
        EXPECT_NEAR(c.Element->Position.y, c.Centre.y, 0.01f) << c.Texture;
        EXPECT_EQ(c.Element->Size.x, c.Size.x) << c.Texture;
        EXPECT_EQ(c.Element->Size.y, c.Size.y) << c.Texture;
        EXPECT_EQ(c.Element->ZOrder, c.ZOrder) << c.Texture;
        // The tolerance allows for the frame Start has already run: 0.02 s of the 0.75 s opening
        // fade can take about 0.03 off the alpha.
        EXPECT_NEAR(c.Element->Colour.a, c.Alpha, 0.05f) << c.Texture;
        EXPECT_NE(c.Element->Texture, 0) << c.Texture << " must load";
    }
    // Each button texture is a strip of two frames side by side. The defeat test relies on this
    // layout when it expects column 1 for a lit button.
    for (GUIButton* button : {Manager->YesButton, Manager->NoButton})
    {
        EXPECT_EQ(button->Kind, GUIKind::Button);
        EXPECT_EQ(button->FrameCount, 2);
        EXPECT_EQ(button->Columns, 2);
        EXPECT_EQ(button->Rows, 1);
    }
    EXPECT_EQ(Manager->YesButton->GetName(), "Yes");
    EXPECT_EQ(Manager->NoButton->GetName(), "No");
    // SetUp left the state at None, so Idle can only come from this start.
    EXPECT_EQ(CineMgr::Instance().State, CineMgrState::Idle) << "the borders are made last";
}

TEST_F(LevelManagerTest, LevelBeginComesAfterEveryFirstFrameStartAndStrongerEnemiesOnlyAboveTheBase)
{
    struct Case
    {
        float Difficulty;
        bool Stronger;
    };
    // The two cases stand on either side of the base difficulty of 1: at exactly 1 nothing is
    // announced, at 1.1 the event is.
    for (const Case c : {Case{1.0f, false}, Case{1.1f, true}})
    {
        SCOPED_TRACE(c.Difficulty);
        // gtest has already called SetUp once and will call TearDown after the body, so each pass
        // tears down first and sets up again. The calls stay paired, and each case begins with a
        // fresh engine, log and difficulty.
        TearDown();
        SetUp();
        // The difficulty has to be set between SetUp, which resets it, and Start, which runs the
        // manager's first frame.
        LevelGameData::Instance()->Difficulty = c.Difficulty;
        LevelGameData::Instance()->Recompute();
        Start("    StrongerEnemiesEvent = Tougher\n");
        // Start runs a single frame, in which components are still starting. An event logged by
        // now would have been sent before some of them could listen.
        EXPECT_TRUE(Log.empty()) << LogText();
        Step(3);
        ASSERT_TRUE(Heard(LEVEL_BEGIN, "-")) << LogText();
        EXPECT_EQ(CountOf(LEVEL_BEGIN, "-"), 1);
        EXPECT_EQ(Heard(LEVEL_EVENT_END, "Tougher"), c.Stronger) << LogText();
        if (c.Stronger)
        {
            EXPECT_EQ(Log.front().Code, LEVEL_BEGIN) << "LEVEL_BEGIN comes first";
        }
    }
}

TEST_F(LevelManagerTest, TheStartFadeTakesTheBlackAndTheIconFromOneToNothing)
{
    struct Case
    {
        const char* Delay;
        int FramesToClear; // 0: clear from the first frame
    };
    // A fade of 0.75 s takes 0.75 / 0.02 = 37.5 frames, so it is over after 38. Zero and negative
    // delays must not fade at all.
    for (const Case c : {Case{"0.75", 38}, Case{"0", 0}, Case{"-1", 0}})
    {
        SCOPED_TRACE(c.Delay);
        TearDown();
        SetUp();
        Start(std::string("    StartFadeDelay = ") + c.Delay + "\n");
        if (c.FramesToClear == 0)
        {
            EXPECT_EQ(Manager->FadeImage->Colour.a, 0.0f);
            EXPECT_EQ(Manager->LoadingIcon->Colour.a, 0.0f);
            // The timers read -1 when no fade has been started and 0 when one has run out, so a
            // skipped fade can be told from a finished one.
            EXPECT_EQ(Manager->StartFadeTimer, -1.0f);
            continue;
        }
        // About 19 of 38 frames leave the alpha near 0.5. The wide band leaves room for the frame
        // already run by Start.
        Step(c.FramesToClear / 2);
        EXPECT_GT(Manager->FadeImage->Colour.a, 0.3f);
        EXPECT_LT(Manager->FadeImage->Colour.a, 0.7f);
        EXPECT_EQ(Manager->LoadingIcon->Colour.a, Manager->FadeImage->Colour.a);
        Step(c.FramesToClear - c.FramesToClear / 2);
        EXPECT_EQ(Manager->FadeImage->Colour.a, 0.0f);
        EXPECT_EQ(Manager->StartFadeTimer, 0.0f);
    }
}

TEST_F(LevelManagerTest, TheWinFadesToBlackSwitchesTheTankOffRaisesTheDifficultyAndGoesOnThroughTheLoadingScene)
{
    struct Case
    {
        const char* Next;
        const char* Expected;
    };
    // With no next scene named, a win loads the current scene again, which is why the fixture
    // needs a scene file of its own.
    for (const Case c : {Case{"flow_b.scn", "Assets\\Scenes\\flow_b.scn"}, Case{"", TestScenePath}})
    {
        SCOPED_TRACE(c.Next);
        TearDown();
        SetUp();
        // The tank is loaded before the manager and has a child with its own health component, so
        // the test shows that switching the tank off reaches its children as well.
        LoadReadable("object TankPlayer\n  component GenericHealth\n  object Turret\n    component GenericHealth\n");
        Start(std::string("    PlayerTankName = TankPlayer\n    WinEventName = Done\n    StartFadeDelay = 0\n") +
              "    WinNextScene = " + c.Next + "\n");
        Dispatch(LEVEL_EVENT_END, "Done");
        EXPECT_EQ(Manager->WinFadeTimer, 1.5f);
        EXPECT_FALSE(Find<GenericHealth>("TankPlayer")->Active);
        EXPECT_FALSE(Find<GenericHealth>("Turret")->Active);
        EXPECT_EQ(Subscribers(LEVEL_EVENT_END), 1) << "only the recorder still listens";

        // A second win event in the same level must change nothing. The difficulty check at the
        // end would show a second raise.
        Dispatch(LEVEL_EVENT_END, "Done");
        // 37 frames are 0.74 s, and 0.74 / 1.5 is about 0.49, inside the tolerance around one
        // half.
        Step(37);
        EXPECT_NEAR(Manager->FadeImage->Colour.a, 0.5f, 0.03f);
        EXPECT_EQ(Manager->LoadingIcon->Colour.a, Manager->FadeImage->Colour.a);
        // The fade needs 1.5 / 0.02 = 75 frames. With the 37 already run, the limit of 40 allows
        // 77, and the loop stops at the exact frame so that the next check can see the gap before
        // the level change.
        for (int i = 0; i < 40 && Manager->WinFadeTimer != 0.0f; ++i)
            Step();
        EXPECT_EQ(Manager->WinFadeTimer, 0.0f);
        EXPECT_EQ(Manager->FadeImage->Colour.a, 1.0f);
        EXPECT_EQ(NextLevel(), "") << "the change waits for a frame after the fade";
        Step();
        EXPECT_EQ(NextLevel(), c.Expected);
        EXPECT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\loadlevel.scn");
        EXPECT_FLOAT_EQ(Difficulty(), 1.1f) << "raised once, however many win events came";
        // The enemy tuning is derived from the difficulty, so 0.9 shows that it was worked out
        // again after the raise.
        EXPECT_FLOAT_EQ(LevelGameData::Instance()->EnemyTuning[1], 0.9f);
    }
}

TEST_F(LevelManagerTest, OnlyTheNamedWinEventBeforeAnyDefeatWins)
{
    struct Case
    {
        const char* WinEventName;
        const char* Sent;
        bool DeadFirst;
    };
    // In order: names are compared with case, another name is ignored, an empty WinEventName
    // matches nothing, not even an empty event name, and a win after the player's death is too
    // late.
    const Case cases[] = {
        {"Done", "done", false},
        {"Done", "Other", false},
        {"", "", false},
        {"Done", "Done", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.WinEventName) + "/" + c.Sent + (c.DeadFirst ? " after death" : ""));
        TearDown();
        SetUp();
        Start(std::string("    WinEventName = ") + c.WinEventName + "\n");
        if (c.DeadFirst)
            DispatchPlayerEvent(PLAYER_DEAD);
        Dispatch(LEVEL_EVENT_END, c.Sent);
        // 90 frames are 1.8 s, longer than the 1.5 s win fade, so a win wrongly accepted would
        // have gone through to its level change by now.
        Step(90);
        EXPECT_EQ(Manager->WinFadeTimer, -1.0f);
        EXPECT_EQ(NextLevel(), "");
        EXPECT_EQ(Difficulty(), 1.0f);
    }
}

TEST_F(LevelManagerTest, TheDefeatScreenFadesInAndOnlyAFreshClickChoosesRetryOrTheMainMenu)
{
    struct Case
    {
        bool Yes;
        const char* Expected;
        float DifficultyAfter;
    };
    // A retry reloads the current scene and keeps the difficulty at 1.1, while leaving for the
    // main menu puts it back to 1.
    for (const Case c :
         {Case{true, TestScenePath, 1.1f}, Case{false, "Assets\\Scenes\\FinalMainMenu.scn", 1.0f}})
    {
        SCOPED_TRACE(c.Yes ? "Yes" : "No");
        TearDown();
        SetUp();
        LevelGameData::Instance()->Difficulty = 1.1f;
        LevelGameData::Instance()->Recompute();
        Start("    WinEventName = Done\n    StartFadeDelay = 0\n");
        GUIButton* button = c.Yes ? Manager->YesButton : Manager->NoButton;
        // The player dies firing, with the mouse where the button will be.
        SetMouse(int(button->Position.x), int(button->Position.y));
        SetButton(0, true);
        DispatchPlayerEvent(PLAYER_DEAD);
        EXPECT_EQ(Manager->DefeatFadeTimer, 1.5f);
        DispatchPlayerEvent(PLAYER_DEAD);
        Dispatch(LEVEL_EVENT_END, "Done");
        EXPECT_EQ(Manager->DefeatFadeTimer, 1.5f);
        EXPECT_EQ(Manager->WinFadeTimer, -1.0f) << "no win after the player's death";
        Step(37);
        EXPECT_NEAR(Manager->DefeatImage->Colour.a, 0.5f, 0.03f);
        EXPECT_EQ(Manager->YesButton->Colour.a, Manager->DefeatImage->Colour.a);
        // 37 + 45 = 82 frames are 1.64 s, past the 1.5 s fade, with the mouse button down all the
        // while.
        Step(45);
        EXPECT_EQ(Manager->DefeatImage->Colour.a, 1.0f);
        EXPECT_EQ(Manager->NoButton->Colour.a, 1.0f);
        EXPECT_EQ(Manager->TransitFadeTimer, -1.0f) << "a button held since play chooses nothing";
        EXPECT_EQ(button->Column, 1) << "the button under the mouse is lit";

        // The release needs a frame of its own. Without it the manager would see the button as
        // still held, and the following press would not be a fresh one.
        SetButton(0, false);
        Step();
        Click();
        EXPECT_GE(Manager->TransitFadeTimer, 0.0f);
        EXPECT_EQ(Manager->DefeatChoice, c.Yes ? 1 : 0);
        // The black image normally lies at z-order 6, under the defeat screen at 11 and its
        // buttons at 12. At 100 it covers them all and stays below the loading icon at 101.
        EXPECT_EQ(Manager->FadeImage->ZOrder, 100);
        EXPECT_FALSE(engine->GUI.GetCursor()->Active);
        // The transit fade lasts 1 s, or 50 frames. Click has already run part of it, so 24 more
        // frames bring it to about one half.
        Step(24);
        EXPECT_NEAR(Manager->FadeImage->Colour.a, 0.5f, 0.05f);
        EXPECT_EQ(NextLevel(), "");
        for (int i = 0; i < 30 && NextLevel().empty(); ++i)
            Step();
        EXPECT_EQ(NextLevel(), c.Expected);
        EXPECT_FLOAT_EQ(Difficulty(), c.DifficultyAfter);
        EXPECT_FALSE(engine->Objects.HasCallback(int(SceneCallbackKind::FrameEnd), StandardLvlMgr::DefeatCallbackName));
    }
}

TEST_F(LevelManagerTest, ARetryLoadsTheResetSceneWhenOneIsNamed)
{
    // With both delays at zero the buttons can be clicked at once, and the frames inside ClickOn
    // are enough to reach the level change.
    Start("    ResetNextScene = flow_b.scn\n    DefeatFadeDelay = 0\n    TransitFadeDelay = 0\n");
    DispatchPlayerEvent(PLAYER_DEAD);
    ClickOn(Manager->YesButton);
    EXPECT_EQ(NextLevel(), "Assets\\Scenes\\flow_b.scn");
}

TEST_F(LevelManagerTest, LiveEnemiesAreCountedPerKindAndNeverBelowNone)
{
    struct Event
    {
        EnemyEventCode Code;
        int32_t Kind;
    };
    const EnemyEventCode C = EnemyEventCode::Created, D = EnemyEventCode::Destroyed;
    struct Case
    {
        const char* What;
        std::vector<Event> Events;
        int32_t Counts[3];
    };
    // Kinds outside 0 to 2 are ignored. In the last case the count stays at 0 through both
    // removals and then rises to 1; without the floor it would end at -1.
    const Case cases[] = {
        {"three created, one destroyed", {{C, 0}, {C, 0}, {C, 0}, {D, 0}}, {2, 0, 0}},
        {"each kind its own", {{C, 0}, {C, 1}, {C, 2}, {C, 2}, {D, 1}}, {1, 0, 2}},
        {"unknown kinds", {{C, 3}, {C, -1}, {D, 3}}, {0, 0, 0}},
        // An enemy that started before the manager was never counted.
        {"destroyed before created", {{D, 1}, {D, 1}, {C, 1}}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        TearDown();
        SetUp();
        Start();
        for (const Event& e : c.Events)
        {
            EnemyEventType event(int32_t(e.Code), new EnemyEventData(EnemyKind(e.Kind)));
            engine->Events.Dispatch(event);
        }
        // An enemy event that carries no data must be ignored, so it is sent before the counts are
        // read.
        EnemyEventType empty{static_cast<int32_t>(C)};
        engine->Events.Dispatch(empty);
        for (int32_t kind = 0; kind < 3; ++kind)
            EXPECT_EQ(Manager->GetLiveEnemyCount(EnemyKind(kind)), c.Counts[kind]) << "kind " << kind;
    }
}

TEST_F(LevelManagerTest, FadeTimesOfNothingOrLessEndAtOnceWithFullAlpha)
{
    struct Case
    {
        const char* Fields;
        bool Win;
        int Frames;
        const char* Expected;
    };
    // Zero and negative lengths behave alike: the fade is complete as soon as it begins, and the
    // level change follows without further waiting.
    const Case cases[] = {
        {"    WinFadeDelay = 0\n", true, 1, TestScenePath},
        {"    WinFadeDelay = -2\n", true, 1, TestScenePath},
        {"    DefeatFadeDelay = 0\n    TransitFadeDelay = 0\n", false, 1, "Assets\\Scenes\\FinalMainMenu.scn"},
        {"    DefeatFadeDelay = -1\n    TransitFadeDelay = -1\n", false, 1, "Assets\\Scenes\\FinalMainMenu.scn"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Fields);
        TearDown();
        SetUp();
        Start(std::string("    WinEventName = Done\n    StartFadeDelay = 0\n") + c.Fields);
        if (c.Win)
        {
            Dispatch(LEVEL_EVENT_END, "Done");
            // No frame has run since the event, so the full alpha is set by the event's handler
            // itself and not by the next update.
            EXPECT_EQ(Manager->FadeImage->Colour.a, 1.0f);
            Step(c.Frames);
        }
        else
        {
            DispatchPlayerEvent(PLAYER_DEAD);
            for (GUIImage* image : {Manager->DefeatImage, static_cast<GUIImage*>(Manager->YesButton),
                                    static_cast<GUIImage*>(Manager->NoButton)})
                EXPECT_EQ(image->Colour.a, 1.0f) << "never live while unseen";
            ClickOn(Manager->NoButton);
            EXPECT_EQ(Manager->FadeImage->Colour.a, 1.0f);
            // Dividing an elapsed time of 0 by a length of 0 would give NaN, which could spread to
            // the icon's colour.
            EXPECT_FALSE(std::isnan(Manager->LoadingIcon->Colour.a));
        }
        EXPECT_EQ(NextLevel(), c.Expected);
    }
}

TEST_F(LevelManagerTest, DestroyingTheManagerDuringALevelUnpausesAndTakesItsCallbacksAndPagesAway)
{
    Start();
    // The manager is destroyed while its pause menu is open, the case in which the most has to be
    // undone: the paused game, the paused sound and the open page.
    PressEscape();
    ASSERT_TRUE(GamePaused());
    // The page's index is read while the manager is alive, so that the same slot can be looked up
    // once its pages are gone.
    const int32_t pause = Page(PauseMenu);
    engine->Objects.Destroy(Manager->OwnerIndex);
    Step(2); // removed at the end of the first, its callback's removal applied at the end of the next
    EXPECT_FALSE(GamePaused());
    EXPECT_FALSE(MasterPaused());
    EXPECT_FALSE(MenusOpen());
    EXPECT_FALSE(engine->Menus.IsSet(MenuFlag::EscapeEnabled));
    EXPECT_FALSE(engine->Menus.Menus()[size_t(pause)].InUse) << "the pages are removed";
    EXPECT_FALSE(engine->Objects.HasCallback(int(SceneCallbackKind::Unload), StandardLvlMgr::CallbackName));
    EXPECT_EQ(CineMgr::Instance().State, CineMgrState::None);
    // The focus callback is gone too: losing the focus pauses nothing.
    OnWindowActivation(false);
    EXPECT_FALSE(GamePaused());
}

// The two test levels joined by the loading scene, as a player plays them.
class FlowLevels : public LevelManagerFixture
{
protected:
    // The scene must be named before the base SetUp runs, since that is what loads it; the base
    // constructor has put the fixture's empty scene there.
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\flow_a.scn";
        LevelManagerFixture::SetUp();
    }
};

TEST_F(FlowLevels, WinningTheFirstLevelLoadsTheSecondThroughTheLoadingSceneAtTheRaisedDifficulty)
{
    Step(2);
    ASSERT_NE(Find<StandardLvlMgr>("LevelManager"), nullptr) << LoadPrinted;
    SetKey(49, true); // N
    Step();
    SetKey(49, false);
    // The path passes through the loading scene on the way. The limit of 200 frames is 4 s, which
    // leaves room for the win fade and the loading scene's delay.
    for (int i = 0; i < 200 && engine->Objects.ScenePath != "Assets\\Scenes\\flow_b.scn"; ++i)
        Step();
    ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\flow_b.scn");
    // The scene path changes as soon as a load is requested, before the objects exist. These
    // frames let the second level load, start and send its opening events.
    Step(5);
    EXPECT_FALSE(ValueStore::Instance().Contains("NextLevelName")) << "the loading scene took it";
    EXPECT_FLOAT_EQ(Difficulty(), 1.1f);
    StandardLvlMgr* second = Find<StandardLvlMgr>("LevelManager");
    ASSERT_NE(second, nullptr);
    // Only the second scene's manager names flow_a.scn as its next, so this proves that the
    // manager found is not the first level's.
    EXPECT_EQ(second->WinNextScene, "flow_a.scn");
    EXPECT_NE(FindGameObject("TankPlayer"), nullptr);
    // EInfoText is the default of StrongerEnemiesEvent. Hearing it shows that the new manager saw
    // the difficulty raised in the level before.
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "EInfoText")) << "stronger enemies are announced at 1.1";
}

} // namespace
