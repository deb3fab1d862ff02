/*
 * Drives a level's pause menu with scripted key, mouse and window-focus input and checks how its
 * pages open, fade, close and act on the game. Tests start a level from a text of manager fields,
 * send input, advance frames with Step and then read the manager's fields, element alphas and
 * logged events. PauseFadeTimer and PageClosing carry the page fade, TransitFadeTimer the fade to
 * black that follows a confirmed choice. Order matters: Resume and Yes ignore clicks until their
 * page is fully shown, so StepUntilShown comes before them. State held in singletons, such as the
 * cinematic state, is put back by the tests themselves.
 */
#include "engine/core/process/AppGuards.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/platform/system/Clock.h"
#include "tests/game/levels/LevelManagerFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qwtest;

namespace
{

// Names of the pause page's elements that must fade together; the fade tests check the alpha of
// each one, so an element left out of the fade is reported by name.
const std::vector<const char*> kPauseElements = {"Background", "BackOverlay", "Resume", "Restart",
                                                 "Option",     "HowToPlay",   "Return", "Quit"};

class LevelPagesTest : public LevelManagerFixture
{
protected:
    // The level started and the pause page open and fully shown.
    void StartPaused(const std::string& fields = "")
    {
        // The extra fields are appended to the same text, so each one needs its own indentation
        // and closing newline, as in "    PauseFadeDuration = 2\n".
        Start("    StartFadeDelay = 0\n    WinEventName = Done\n" + fields);
        PressEscape();
        ASSERT_EQ(TopPage(), Page(PauseMenu));
        Step();
        StepUntilShown();
    }

    // A missing element gives -1, outside the alpha range: it fails a comparison with 1 or a lower
    // bound but passes an upper bound. Pair a "less than" check with one of the others, as the
    // fade tests do.
    float Alpha(GameMenu page, const char* name) const
    {
        const GUIBase* element = Item(page, name);
        return element ? element->Colour.a : -1.0f;
    }

    // Reads the mute flag from the audio group itself, not from the option page, so the tick shown
    // and the sound heard are checked separately.
    bool Muted(bool music) const
    {
        bool muted = false;
        (music ? engine->Audio.BgmGroup : engine->Audio.EffectsGroup).GetMute(muted);
        return muted;
    }
};

TEST_F(LevelPagesTest, EscapePausesTheLevelAndItsSoundAndThePageFadesInAndOutOnUnscaledTime)
{
    Start("    StartFadeDelay = 0\n");
    FrameTimer::TimeScale = 0.0f; // a slowed level fades its pages all the same
    PressEscape();
    EXPECT_TRUE(Heard(LEVEL_PAUSE, "T"));
    EXPECT_TRUE(GamePaused());
    EXPECT_TRUE(MasterPaused());
    EXPECT_TRUE(MenusOpen());
    EXPECT_EQ(TopPage(), Page(PauseMenu));

    // A click on Resume while the page is still fading in is ignored.
    ClickOn(Item(PauseMenu, "Resume"));
    // PageClosing is 0 while no page is on its way out and 1 once a close has begun, so 0 here
    // proves the early click started nothing.
    EXPECT_EQ(Manager->PageClosing, 0.0f);
    for (const char* name : kPauseElements)
    {
        // The wide band only asks that the fade is under way, so it does not depend on the exact
        // number of frames the input helpers use.
        EXPECT_GT(Alpha(PauseMenu, name), 0.1f) << name;
        EXPECT_LT(Alpha(PauseMenu, name), 0.9f) << name;
    }
    StepUntilShown();
    for (const char* name : kPauseElements)
        EXPECT_EQ(Alpha(PauseMenu, name), 1.0f) << name;

    ClickOn(Item(PauseMenu, "Resume"));
    EXPECT_EQ(Manager->PageClosing, 1.0f);
    EXPECT_TRUE(GamePaused()) << "the page fades out first";
    // The step limit turns a page that never closes into a failed expectation below instead of an
    // endless loop.
    for (int i = 0; i < 20 && MenusOpen(); ++i)
        Step();
    EXPECT_FALSE(MenusOpen());
    EXPECT_FALSE(GamePaused());
    EXPECT_FALSE(MasterPaused());
    EXPECT_EQ(Manager->PauseFadeTimer, 0.0f);
    EXPECT_EQ(Manager->PageClosing, 0.0f);
    EXPECT_TRUE(StepUntil(LEVEL_PAUSE, "F", 4)) << LogText();
}

TEST_F(LevelPagesTest, EscapeDoesNotPauseDuringACinematicAfterTheWinOrAfterTheDeath)
{
    enum class When
    {
        Cinematic,
        Won,
        Dead
    };
    for (When when : {When::Cinematic, When::Won, When::Dead})
    {
        SCOPED_TRACE(int(when));
        // The framework has already run SetUp before the body, so each pass first tears that level
        // down and builds a fresh one. The last pass is left standing for the framework's own
        // TearDown.
        TearDown();
        SetUp();
        // WinEventName makes the "Done" event dispatched below count as winning this level.
        Start("    StartFadeDelay = 0\n    WinEventName = Done\n");
        if (when == When::Cinematic)
            CineMgr::Instance().State = CineMgrState::Playing;
        else if (when == When::Won)
            Dispatch(LEVEL_EVENT_END, "Done");
        else
            DispatchPlayerEvent(PLAYER_DEAD);
        PressEscape();
        Step();
        EXPECT_FALSE(Heard(LEVEL_PAUSE, "T"));
        EXPECT_FALSE(GamePaused());
        EXPECT_FALSE(MenusOpen());
        // The cinematic state lives in a singleton, so it is reset by hand; otherwise the Won pass
        // would start with a cinematic still playing and could pass for the wrong reason.
        CineMgr::Instance().State = CineMgrState::Idle;
    }
}

TEST_F(LevelPagesTest, EscapeWhileThePageFadesInTurnsTheFadeAroundAndOnASubPageClosesOnlyThatPage)
{
    Start("    StartFadeDelay = 0\n");
    PressEscape();
    Step(3);
    PressEscape();
    EXPECT_EQ(Manager->PageClosing, 1.0f);
    // The second Escape must reverse the fade from the height it had reached: the next step has to
    // lie below this value, which a jump to the full duration would not.
    const float highest = Manager->PauseFadeTimer;
    ASSERT_GT(highest, 0.0f);
    Step();
    EXPECT_LT(Manager->PauseFadeTimer, highest);
    for (int i = 0; i < 10 && MenusOpen(); ++i)
        Step();
    EXPECT_FALSE(MenusOpen());
    EXPECT_FALSE(GamePaused());

    PressEscape();
    StepUntilShown();
    ClickOn(Item(PauseMenu, "Option"));
    ASSERT_EQ(TopPage(), Page(OptionMenu));
    StepUntilShown();
    PressEscape();
    for (int i = 0; i < 20 && TopPage() == Page(OptionMenu); ++i)
        Step();
    EXPECT_EQ(TopPage(), Page(PauseMenu));
    EXPECT_TRUE(MenusOpen());
    EXPECT_TRUE(GamePaused());
    // The pages share one fade timer. Closing the option page runs it down, so it must be set back
    // to the full duration or the pause page beneath would count as hidden or fading.
    EXPECT_EQ(Manager->PauseFadeTimer, Manager->PauseFadeDuration) << "the pause page counts as fully shown";
    EXPECT_EQ(Alpha(PauseMenu, "Quit"), 1.0f);
}

TEST_F(LevelPagesTest, EachPauseButtonOpensItsPageWhichFadesInAndClosesBackToThePausePage)
{
    enum class Close
    {
        LeftClick,
        RightClick,
        Back,
        No
    };
    // One way to open and close a page. For {"Option", OptionMenu, "FullscreenTx", RightClick,
    // true} a left click on empty space must first leave the page open, and then a right click
    // must close it.
    struct Case
    {
        const char* Button;
        GameMenu Page;
        const char* Faded; // one element the page fades
        Close By;
        bool LeftClickKeepsIt; // tried before the closing action
    };
    const Case cases[] = {
        {"HowToPlay", HowToPlayMenu, "Background", Close::LeftClick, false},
        {"HowToPlay", HowToPlayMenu, "Background", Close::RightClick, false},
        {"Option", OptionMenu, "FullscreenTx", Close::RightClick, true},
        {"Option", OptionMenu, "Back", Close::Back, true},
        {"Restart", ConfirmRestart, "Yes", Close::No, true},
        {"Return", ConfirmReturn, "BackOverlay", Close::No, true},
        {"Quit", ConfirmQuit, "No", Close::No, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Button) + " " + std::to_string(int(c.By)));
        TearDown();
        SetUp();
        StartPaused();
        ClickOn(Item(PauseMenu, c.Button));
        ASSERT_EQ(TopPage(), Page(c.Page));
        EXPECT_LT(Alpha(c.Page, c.Faded), 0.5f) << "the new page fades in from nothing";
        EXPECT_EQ(Alpha(PauseMenu, "Background"), 1.0f) << "the pause page stays as it was";
        StepUntilShown();
        EXPECT_EQ(Alpha(c.Page, c.Faded), 1.0f);

        // A left click away from every button closes only the how-to-play page.
        if (c.By == Close::LeftClick || c.LeftClickKeepsIt)
        {
            SetMouse(20, 20);
            Step();
            Click();
        }
        if (c.LeftClickKeepsIt)
        {
            EXPECT_EQ(Manager->PageClosing, 0.0f);
        }
        // For Close::LeftClick neither branch runs, because the click on empty space above was
        // already the closing action.
        if (c.By == Close::RightClick)
            Click(1);
        else if (c.By != Close::LeftClick)
            ClickOn(Item(c.Page, c.By == Close::Back ? "Back" : "No"));
        EXPECT_EQ(Manager->PageClosing, 1.0f);
        for (int i = 0; i < 20 && TopPage() == Page(c.Page); ++i)
            Step();
        EXPECT_EQ(TopPage(), Page(PauseMenu));
        EXPECT_LT(Alpha(c.Page, c.Faded), 0.1f);
        EXPECT_EQ(Manager->PauseFadeTimer, Manager->PauseFadeDuration);
        EXPECT_EQ(Manager->PageClosing, 0.0f);
        EXPECT_TRUE(GamePaused());
    }
}

TEST_F(LevelPagesTest, TheOptionTicksSwitchTheSoundGroupsAndTheFullScreenEvenWhileThePageFadesIn)
{
    // The long fade leaves room for the four sound clicks below to land before the option page is
    // fully shown; the timer check after the loop confirms that they did.
    StartPaused("    PauseFadeDuration = 2\n");
    ClickOn(Item(PauseMenu, "Option"));
    ASSERT_EQ(TopPage(), Page(OptionMenu));
    ASSERT_FALSE(DisplaySettings::FullScreen);
    EXPECT_TRUE(Item(OptionMenu, "BgmTick")->Visible);
    EXPECT_TRUE(Item(OptionMenu, "SfxTick")->Visible);
    EXPECT_FALSE(Item(OptionMenu, "FullscreenTick")->Visible);

    struct Case
    {
        const char* Box;
        const char* Tick;
        bool Music;
    };
    // The first click on a box must mute its own group, leave the other alone and hide the tick;
    // the second must undo it. The tick therefore shows sound on, not muted.
    for (const Case c : {Case{"Bgm", "BgmTick", true}, Case{"Sfx", "SfxTick", false}})
    {
        SCOPED_TRACE(c.Box);
        ClickOn(Item(OptionMenu, c.Box));
        EXPECT_TRUE(Muted(c.Music));
        EXPECT_FALSE(Muted(!c.Music));
        EXPECT_FALSE(Item(OptionMenu, c.Tick)->Visible);
        ClickOn(Item(OptionMenu, c.Box));
        EXPECT_FALSE(Muted(c.Music));
        EXPECT_TRUE(Item(OptionMenu, c.Tick)->Visible);
    }
    EXPECT_LT(Manager->PauseFadeTimer, Manager->PauseFadeDuration) << "all of it while fading in";

    ClickOn(Item(OptionMenu, "Fullscreen"));
    EXPECT_TRUE(DisplaySettings::FullScreen);
    EXPECT_TRUE(Item(OptionMenu, "FullscreenTick")->Visible);
    // The second click also puts the static full-screen setting back to windowed, so it does not
    // carry over into later tests.
    ClickOn(Item(OptionMenu, "Fullscreen"));
    EXPECT_FALSE(DisplaySettings::FullScreen);
    EXPECT_FALSE(Item(OptionMenu, "FullscreenTick")->Visible);
    EXPECT_EQ(TopPage(), Page(OptionMenu));
}

TEST_F(LevelPagesTest, AConfirmedRestartKeepsTheDifficultyAndAConfirmedReturnResetsItAndClearsThePlayerData)
{
    struct Case
    {
        const char* Button;
        GameMenu Page;
        const char* Expected;
        float DifficultyAfter;
    };
    const Case cases[] = {
        {"Restart", ConfirmRestart, TestScenePath, 1.1f},
        {"Return", ConfirmReturn, "Assets\\Scenes\\FinalMainMenu.scn", 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Button);
        TearDown();
        SetUp();
        // Set before the level starts, and different from the 1.0 that a return to the menu
        // leaves, so a kept difficulty and a reset one can be told apart.
        LevelGameData::Instance()->Difficulty = 1.1f;
        LevelGameData::Instance()->Recompute();
        StartPaused();
        ClickOn(Item(PauseMenu, c.Button));
        ClickOn(Item(c.Page, "Yes"));
        // TransitFadeTimer is -1 while no fade to black runs and counts from 0 upwards once one
        // has started.
        EXPECT_EQ(Manager->TransitFadeTimer, -1.0f) << "Yes waits for the page to be fully shown";
        StepUntilShown();
        ClickOn(Item(c.Page, "Yes"));
        ASSERT_GE(Manager->TransitFadeTimer, 0.0f);
        EXPECT_EQ(Manager->FadeImage->ZOrder, 100);
        EXPECT_FALSE(engine->GUI.GetCursor()->Active);
        ClickOn(Item(c.Page, "No"));
        EXPECT_EQ(Manager->PageClosing, 0.0f) << "No does nothing once the fade to black runs";
        for (int i = 0; i < 60 && NextLevel().empty(); ++i)
        {
            Step();
            // Checked after every step: the player data may not be cleared in a frame that has not
            // yet requested the next level. On Return both must therefore show up within the same
            // step.
            EXPECT_FALSE(Heard(LEVEL_EVENT_END, "ClearPlayerData") && NextLevel().empty());
        }
        EXPECT_EQ(NextLevel(), c.Expected);
        EXPECT_EQ(Manager->FadeImage->Colour.a, 1.0f);
        EXPECT_EQ(Manager->LoadingIcon->Colour.a, 1.0f);
        EXPECT_FLOAT_EQ(Difficulty(), c.DifficultyAfter);
        EXPECT_EQ(Heard(LEVEL_EVENT_END, "ClearPlayerData"), c.Page == ConfirmReturn) << LogText();
    }
}

TEST_F(LevelPagesTest, AConfirmedQuitClearsThePlayerDataAtOnceFadesOnlyTheBlackAndEndsTheGame)
{
    StartPaused();
    ClickOn(Item(PauseMenu, "Quit"));
    StepUntilShown();
    // The click is made by hand so that just one step lies between the press and the check that
    // the data was cleared, long before the fade to black ends.
    Hover(Item(ConfirmQuit, "Yes"));
    SetButton(0, true);
    Step();
    SetButton(0, false);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "ClearPlayerData")) << "at the click";
    EXPECT_GE(Manager->TransitFadeTimer, 0.0f);
    // The frames of the fade, run by hand: the last one returns false.
    int frames = 0;
    // The frame that clears Running is counted too. The cap of 100 is twice the expected 50, so a
    // quit that never ends fails the checks below instead of hanging.
    while (engine->Running && frames < 100)
    {
        TestClock().Advance(StepSeconds);
        engine->Frame();
        ++frames;
        EXPECT_EQ(Manager->LoadingIcon->Colour.a, 0.0f) << "the icon stays as it was";
    }
    EXPECT_FALSE(engine->Running);
    EXPECT_NEAR(frames, 50, 2) << "over TransitFadeDelay";
    EXPECT_EQ(Manager->FadeImage->Colour.a, 1.0f);
    // Unlike Restart and Return, Quit requests no next level.
    EXPECT_EQ(NextLevel(), "");
    // The loop ended with the engine stopped; the flag is raised again before the fixture tears it
    // down.
    engine->Running = 1;
}

TEST_F(LevelPagesTest, LosingTheFocusPausesAndRegainingItResumesOnlyDuringACinematic)
{
    struct Case
    {
        bool Cinematic;
        bool ResumesOnRegain;
    };
    // In plain play the menu must still be open after the focus returns, so the player resumes by
    // choice; during a cinematic the pause must be gone within three steps.
    for (const Case c : {Case{false, false}, Case{true, true}})
    {
        SCOPED_TRACE(c.Cinematic ? "cinematic" : "play");
        TearDown();
        SetUp();
        Start("    StartFadeDelay = 0\n    WinEventName = Done\n");
        if (c.Cinematic)
            CineMgr::Instance().State = CineMgrState::Playing;
        OnWindowActivation(false);
        EXPECT_TRUE(Heard(LEVEL_PAUSE, "T"));
        EXPECT_TRUE(GamePaused());
        EXPECT_EQ(TopPage(), Page(PauseMenu));
        Step(3);
        OnWindowActivation(true);
        Step(3);
        EXPECT_EQ(MenusOpen(), !c.ResumesOnRegain);
        EXPECT_EQ(GamePaused(), !c.ResumesOnRegain);
        EXPECT_EQ(Heard(LEVEL_PAUSE, "F"), c.ResumesOnRegain) << LogText();
        CineMgr::Instance().State = CineMgrState::Idle;
    }

    // Once the level is won, the focus no longer pauses it.
    TearDown();
    SetUp();
    Start("    StartFadeDelay = 0\n    WinEventName = Done\n");
    Dispatch(LEVEL_EVENT_END, "Done");
    OnWindowActivation(false);
    EXPECT_FALSE(GamePaused());
    EXPECT_FALSE(MenusOpen());
    // Gives the focus back so that the test does not end with the window inactive.
    OnWindowActivation(true);
}

TEST_F(LevelPagesTest, APageFadeTimeOfNothingShowsAndHidesThePagesAtOnce)
{
    // With a duration of 0 there are no frames in between: one step after each click must complete
    // the change, where the other tests allow up to 20.
    StartPaused("    PauseFadeDuration = 0\n");
    for (const char* name : kPauseElements)
        EXPECT_EQ(Alpha(PauseMenu, name), 1.0f) << name;
    ClickOn(Item(PauseMenu, "HowToPlay"));
    ASSERT_EQ(TopPage(), Page(HowToPlayMenu));
    Step();
    EXPECT_EQ(Alpha(HowToPlayMenu, "Background"), 1.0f);
    Click(1);
    Step();
    EXPECT_EQ(TopPage(), Page(PauseMenu));
    ClickOn(Item(PauseMenu, "Resume"));
    Step();
    EXPECT_FALSE(MenusOpen());
    EXPECT_FALSE(GamePaused());
}

} // namespace

namespace
{

class LevelPagesWithoutPausePage : public LevelManagerFixture
{
};

// A pause page the menu manager did not make must not leave the game paused with nothing to
// resume it from.
TEST_F(LevelPagesWithoutPausePage, NeitherEscapeNorTheFocusPausesTheGame)
{
    Start("    StartFadeDelay = 0\n");
    // Overwrites the pause page's index after the level has started, so only the attempt to open
    // the page is affected. Both ways to pause, Escape and losing the focus, are then tried.
    GameMenuIndices[size_t(PauseMenu)] = MenuManager::Refused;
    PressEscape();
    EXPECT_FALSE(GamePaused());
    EXPECT_FALSE(MenusOpen());
    OnWindowActivation(false);
    EXPECT_FALSE(GamePaused());
    EXPECT_FALSE(MenusOpen());
    OnWindowActivation(true);
}

} // namespace
