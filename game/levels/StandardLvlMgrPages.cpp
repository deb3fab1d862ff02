// The in-level pages of the level manager: pause, how to play, options and the three
// confirmations. One fade timer serves whichever page is on top: a page pushed from the pause
// page fades in from 0, and popping back leaves the pause page counted as fully shown.

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/core/input/Input.h"
#include "engine/core/util/PathHelpers.h"
#include "engine/graphics/gui/MenuManager.h"
#include "game/levels/LevelFade.h"
#include "game/rules/LevelGameData.h"
#include "game/levels/LoadScene.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/presentation/ButtonHover.h"
#include "game/presentation/GameMenus.h"
#include "game/rules/CineMgr.h"
#include "game/rules/LevelEvent.h"

#include <iterator>
#include <vector>

namespace
{

constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

using PageFunction = void (StandardLvlMgr::*)(GUIBase*, int32_t);

struct ItemBinding
{
    const char* Name;
    PageFunction Function;
};

// Elements whose alpha follows the shared fade timer. One left out of its page's list would keep
// its own alpha while the rest of the page fades.
constexpr const char* kPauseFaded[] = {"Background", "BackOverlay", "Resume", "Restart",
                                       "Option",     "HowToPlay",   "Return", "Quit"};
constexpr const char* kHowToPlayFaded[] = {"Background"};
constexpr const char* kOptionFaded[] = {"Background", "BgmTick",        "Bgm",        "BgmTx",        "SfxTick", "Sfx",
                                        "SfxTx",      "FullscreenTick", "Fullscreen", "FullscreenTx", "Back"};
constexpr const char* kConfirmFaded[] = {"Background", "BackOverlay", "Yes", "No"};

// What one page needs for setup, fading and teardown. BindMenuHandlers and ResetMenuPages both
// walk this table, so an element or callback added here is also reset without further code.
struct PageBinding
{
    GameMenu Page;
    const char* const* Faded;
    size_t FadedCount;
    // The first entry of each page is the one that runs its fade, closing included; without it the
    // page would stay at alpha 0.
    std::vector<ItemBinding> Items;
};

using L = StandardLvlMgr;

// In binding order.
const PageBinding kPages[] = {
    {PauseMenu,
     kPauseFaded,
     std::size(kPauseFaded),
     {{"BackOverlay", &L::UpdatePausePage},
      {"Resume", &L::OnResumeButton},
      {"Restart", &L::OnRestartButton},
      {"Option", &L::OnOptionButton},
      {"HowToPlay", &L::OnHowToPlayButton},
      {"Return", &L::OnReturnButton},
      {"Quit", &L::OnQuitButton}}},
    {HowToPlayMenu, kHowToPlayFaded, std::size(kHowToPlayFaded), {{"Background", &L::UpdateHowToPlayPage}}},
    {OptionMenu,
     kOptionFaded,
     std::size(kOptionFaded),
     {{"Background", &L::UpdateOptionPage},
      {"Bgm", &L::ToggleBgm},
      {"Sfx", &L::ToggleSfx},
      {"Fullscreen", &L::ToggleFullscreen},
      {"Back", &L::OnBackButton}}},
    {ConfirmRestart,
     kConfirmFaded,
     std::size(kConfirmFaded),
     {{"BackOverlay", &L::UpdateConfirmPage}, {"Yes", &L::ConfirmRestart}, {"No", &L::OnNoButton}}},
    {ConfirmReturn,
     kConfirmFaded,
     std::size(kConfirmFaded),
     {{"BackOverlay", &L::UpdateConfirmPage}, {"Yes", &L::ConfirmReturn}, {"No", &L::OnNoButton}}},
    {ConfirmQuit,
     kConfirmFaded,
     std::size(kConfirmFaded),
     {{"BackOverlay", &L::UpdateConfirmPage}, {"Yes", &L::ConfirmQuit}, {"No", &L::OnNoButton}}},
};

MenuManager& Menus()
{
    return Engine::Instance()->Menus;
}

// The menu index of a page; -1 when the pages were never built.
int32_t PageIndex(GameMenu page)
{
    return size_t(page) < GameMenuIndices.size() ? GameMenuIndices[size_t(page)] : -1;
}

void DispatchLevelEvent(int32_t code, const std::string& name)
{
    LevelEventType event(code, new LevelEventData(name));
    Engine::Instance()->Events.Dispatch(event);
}

// The mute state of a group; false when the group is missing.
bool GroupMuted(const platform::ChannelGroup& group)
{
    bool muted = false;
    if (!group.IsEmpty())
        group.GetMute(muted);
    return muted;
}

void SetVisible(int32_t page, const char* name, bool visible)
{
    if (GUIBase* element = Menus().FindItem(page, name))
        element->Visible = visible;
}

// Opens the pause page over a paused game. A page that was never made pauses nothing, so the
// game cannot be left paused with no page to resume from.
void OpenPausePage()
{
    const int32_t pause = PageIndex(PauseMenu);
    if (pause < 0)
        return;
    Menus().SetMenusOpen(true);
    SetGamePaused(true);
    Menus().PushMenu(pause);
}

} // namespace

// Builds the pages and wires them up. BuildGameMenus has to come before the loop because the loop
// finds its pages through the menu indices, and a page or element that is not there is skipped.
void StandardLvlMgr::BindMenuHandlers()
{
    MenuManager& menus = Menus();
    menus.SetMenusOpen(false);
    SetGamePaused(false);
    BuildGameMenus();

    menus.SetFlag(MenuFlag::EscapeEnabled, true);
    menus.SetEscapeListener(CallbackName, HandleMemberCallback<void, int, CompHandle<StandardLvlMgr>, StandardLvlMgr>(
                                              CompHandle<StandardLvlMgr>(this), &StandardLvlMgr::OnPauseRequest));

    // The callbacks hold a handle rather than a plain pointer, so one that outlives the manager
    // finds null and does nothing.
    const CompHandle<StandardLvlMgr> self(this);
    const AudioSystem& audio = Engine::Instance()->Audio;
    for (const PageBinding& binding : kPages)
    {
        const int32_t page = PageIndex(binding.Page);
        if (page < 0)
            continue;
        for (size_t i = 0; i < binding.FadedCount; ++i)
            if (GUIBase* element = menus.FindItem(page, binding.Faded[i]))
                element->Colour.a = 0.0f;
        if (binding.Page == OptionMenu)
        {
            // The ticks show the state by their visible flag; the fade owns their alpha.
            SetVisible(page, "BgmTick", !GroupMuted(audio.BgmGroup));
            SetVisible(page, "SfxTick", !GroupMuted(audio.EffectsGroup));
            SetVisible(page, "FullscreenTick", DisplaySettings::FullScreen != 0);
        }
        for (const ItemBinding& item : binding.Items)
        {
            const PageFunction function = item.Function;
            menus.SetItemCallback(page, item.Name,
                                  [self, page, function](GUIBase* element)
                                  {
                                      if (StandardLvlMgr* manager = self.Get())
                                          (manager->*function)(element, page);
                                  });
        }
    }
}

// Undoes BindMenuHandlers. The alpha and callback resets look elements up by page index, so they
// have to run before RemoveMenu takes the pages away.
void StandardLvlMgr::ResetMenuPages()
{
    MenuManager& menus = Menus();
    for (const PageBinding& binding : kPages)
    {
        const int32_t page = PageIndex(binding.Page);
        if (page < 0)
            continue;
        for (size_t i = 0; i < binding.FadedCount; ++i)
            if (GUIBase* element = menus.FindItem(page, binding.Faded[i]))
                element->Colour.a = 1.0f;
        for (const ItemBinding& item : binding.Items)
            menus.SetItemCallback(page, item.Name, MenuItemFunction());
    }
    menus.RemoveEscapeListener(CallbackName);
    menus.SetFlag(MenuFlag::EscapeEnabled, false);
    menus.SetMenusOpen(false);
    for (int32_t page : GameMenuIndices)
        menus.RemoveMenu(page);
}

// The Escape listener. With a page up it only sets PageClosing, and that page's own update does
// the fading and popping; a page that is already closing is left alone. With none up it opens the
// pause page.
void StandardLvlMgr::OnPauseRequest(int menusOpen)
{
    if (menusOpen)
    {
        if (PageClosing == 0.0f)
            PageClosing = 1.0f;
        return;
    }
    // A negative fade timer means that fade is not running, so a level being won or lost, or a
    // cinematic in progress, refuses the pause.
    if (WinFadeTimer >= 0.0f || DefeatFadeTimer >= 0.0f || CineMgr::Instance().State != CineMgrState::Idle)
        return;
    DispatchLevelEvent(LEVEL_PAUSE, "T");
    OpenPausePage();
}

// Losing the window pauses even during a cinematic or an end fade, where OnPauseRequest would
// refuse. Regaining it resumes by itself just when a cinematic is under way, without a closing
// fade; in normal play the pause page stays until the player closes it.
void StandardLvlMgr::OnWindowActivation(bool active)
{
    MenuManager& menus = Menus();
    if (!active)
    {
        if (menus.IsSet(MenuFlag::MenusOpen))
            return;
        DispatchLevelEvent(LEVEL_PAUSE, "T");
        OpenPausePage();
        return;
    }
    if (CineMgr::Instance().State == CineMgrState::Idle || !menus.IsSet(MenuFlag::MenusOpen))
        return;
    QueueLevelEvent(LEVEL_PAUSE, "F");
    menus.PopMenu();
    SetGamePaused(false);
    menus.SetMenusOpen(false);
}

// The exact float comparison relies on CountUp ending on the duration itself, and on the sub pages
// assigning that same value when they pop.
bool StandardLvlMgr::PageFullyShown() const
{
    return PauseFadeTimer == PauseFadeDuration;
}

bool StandardLvlMgr::PagePopped() const
{
    return Menus().IsSet(MenuFlag::Popped);
}

void StandardLvlMgr::SetPageAlpha(int32_t page, const char* const* names, size_t count) const
{
    const float alpha = FadeFraction(PauseFadeTimer, PauseFadeDuration);
    for (size_t i = 0; i < count; ++i)
        if (GUIBase* element = Menus().FindItem(page, names[i]))
            element->Colour.a = alpha;
}

void StandardLvlMgr::UpdatePausePage(GUIBase*, int32_t page)
{
    if (PagePopped())
        return;
    // Unscaled time, so the fade does not depend on the game's time scale while the game is
    // paused.
    const float udt = FrameTimer::GetUnscaledDeltaTime();
    if (PageClosing == 0.0f)
    {
        PauseFadeTimer = CountUp(PauseFadeTimer, udt, PauseFadeDuration);
        SetPageAlpha(page, kPauseFaded, std::size(kPauseFaded));
        return;
    }
    PauseFadeTimer = CountDown(PauseFadeTimer, udt);
    SetPageAlpha(page, kPauseFaded, std::size(kPauseFaded));
    // The game stays paused until the fade-out is complete. The timer and PageClosing both end at
    // 0, which is the state the next opening fades in from, as OpenPausePage resets neither.
    if (PauseFadeTimer == 0.0f)
    {
        Menus().SetMenusOpen(false);
        SetGamePaused(false);
        QueueLevelEvent(LEVEL_PAUSE, "F");
        PageClosing = 0.0f;
    }
}

void StandardLvlMgr::OnResumeButton(GUIBase* element, int32_t)
{
    if (PagePopped())
        return;
    if (PageFullyShown() && ButtonClicked(element))
        PageClosing = 1.0f;
    else
        ShowButtonHover(element);
}

// Shared by the five buttons that open a page over the pause page. A click before the pause page
// is fully shown counts as hover, and a target page that was not built leaves the pause page and
// its timer untouched.
void StandardLvlMgr::PushFromPause(GUIBase* element, int32_t target)
{
    if (PagePopped())
        return;
    if (!PageFullyShown() || !ButtonClicked(element))
    {
        ShowButtonHover(element);
        return;
    }
    const int32_t page = PageIndex(GameMenu(target));
    if (page < 0)
        return;
    Menus().PushMenu(page);
    // The timer now serves the pushed page, which starts at alpha 0. Left at the duration, it
    // would show that page at once and let it accept clicks in its first frame.
    PauseFadeTimer = 0.0f;
}

void StandardLvlMgr::OnRestartButton(GUIBase* element, int32_t)
{
    // The enum name is qualified because inside the class plain ConfirmRestart finds the member
    // function of that name first. The Return and Quit handlers need the same.
    PushFromPause(element, GameMenu::ConfirmRestart);
}

void StandardLvlMgr::OnOptionButton(GUIBase* element, int32_t)
{
    PushFromPause(element, OptionMenu);
}

void StandardLvlMgr::OnHowToPlayButton(GUIBase* element, int32_t)
{
    PushFromPause(element, HowToPlayMenu);
}

void StandardLvlMgr::OnReturnButton(GUIBase* element, int32_t)
{
    PushFromPause(element, GameMenu::ConfirmReturn);
}

void StandardLvlMgr::OnQuitButton(GUIBase* element, int32_t)
{
    PushFromPause(element, GameMenu::ConfirmQuit);
}

// Takes a pushed page through fade-in, open and fade-out, chosen by PageClosing and the timer.
// Example: with a fade of 0.5 seconds and Escape pressed at 0.2, the timer counts from 0.2 down to
// 0, the page pops, and the timer jumps to 0.5.
void StandardLvlMgr::UpdateSubPage(GUIBase*, int32_t page, bool leftClickCloses, const char* const* names, size_t count)
{
    const float udt = FrameTimer::GetUnscaledDeltaTime();
    if (PageClosing == 1.0f)
    {
        PauseFadeTimer = CountDown(PauseFadeTimer, udt);
        SetPageAlpha(page, names, count);
        if (PauseFadeTimer == 0.0f)
        {
            Menus().PopMenu();
            // Otherwise the uncovered pause page would fade in again from 0, and its buttons would
            // ignore clicks meanwhile.
            PauseFadeTimer = PauseFadeDuration;
            PageClosing = 0.0f;
        }
    }
    else if (PageFullyShown())
    {
        // A page with no fade time is shown here, in its first frame.
        SetPageAlpha(page, names, count);
        if ((leftClickCloses && Input::WasButtonPressed(kLeftButton)) || Input::WasButtonPressed(kRightButton))
            PageClosing = 1.0f;
    }
    else
    {
        PauseFadeTimer = CountUp(PauseFadeTimer, udt, PauseFadeDuration);
        SetPageAlpha(page, names, count);
    }
}

void StandardLvlMgr::UpdateHowToPlayPage(GUIBase* element, int32_t page)
{
    UpdateSubPage(element, page, true, kHowToPlayFaded, std::size(kHowToPlayFaded));
}

void StandardLvlMgr::UpdateOptionPage(GUIBase* element, int32_t page)
{
    // The left click belongs to the page's buttons.
    UpdateSubPage(element, page, false, kOptionFaded, std::size(kOptionFaded));
}

void StandardLvlMgr::OnBackButton(GUIBase* element, int32_t)
{
    if (PageFullyShown() && ButtonClicked(element))
        PageClosing = 1.0f;
    else
        ShowButtonHover(element);
}

// Flips the mute of one group. The tick means sound on, so the old mute state is also the tick's
// new visibility: an unmuted group gives false, which hides the tick and leads to SetMute(true).
void StandardLvlMgr::ToggleGroupMute(GUIBase* element, int32_t page, bool music)
{
    if (!ButtonClicked(element))
        return;
    const AudioSystem& audio = Engine::Instance()->Audio;
    const platform::ChannelGroup& group = music ? audio.BgmGroup : audio.EffectsGroup;
    const bool muted = GroupMuted(group);
    // The tick shows what the click asked for, even when the group refuses.
    SetVisible(page, music ? "BgmTick" : "SfxTick", muted);
    if (!group.IsEmpty())
        CheckSoundResult(group.SetMute(!muted));
}

void StandardLvlMgr::ToggleBgm(GUIBase* element, int32_t page)
{
    ToggleGroupMute(element, page, true);
}

void StandardLvlMgr::ToggleSfx(GUIBase* element, int32_t page)
{
    ToggleGroupMute(element, page, false);
}

void StandardLvlMgr::ToggleFullscreen(GUIBase* element, int32_t page)
{
    if (!ButtonClicked(element))
        return;
    // Read before the switch, so the tick takes the opposite of the current mode: a FullScreen of
    // 0 shows it.
    SetVisible(page, "FullscreenTick", DisplaySettings::FullScreen == 0);
    ToggleFullScreen();
}

// Fades like UpdateSubPage but reads no mouse button, which leaves the No button and Escape to
// close the page.
void StandardLvlMgr::UpdateConfirmPage(GUIBase*, int32_t page)
{
    // A running transit is advanced from the Yes button's own callback, so popping the page here
    // could cut it short.
    if (TransitFadeTimer >= 0.0f)
        return;
    const float udt = FrameTimer::GetUnscaledDeltaTime();
    if (PageClosing == 1.0f)
    {
        PauseFadeTimer = CountDown(PauseFadeTimer, udt);
        SetPageAlpha(page, kConfirmFaded, std::size(kConfirmFaded));
        if (PauseFadeTimer == 0.0f)
        {
            Menus().PopMenu();
            PauseFadeTimer = PauseFadeDuration;
            PageClosing = 0.0f;
        }
        return;
    }
    PauseFadeTimer = CountUp(PauseFadeTimer, udt, PauseFadeDuration);
    SetPageAlpha(page, kConfirmFaded, std::size(kConfirmFaded));
}

void StandardLvlMgr::OnNoButton(GUIBase* element, int32_t)
{
    if (TransitFadeTimer >= 0.0f)
        return;
    if (PageFullyShown() && ButtonClicked(element))
        PageClosing = 1.0f;
    else
        ShowButtonHover(element);
}

// One frame of a Yes button, shared by the three confirmations. A click on a fully shown page
// starts the transit and returns Started; later calls no longer test the button, but advance the
// transit and return None until it ends, then Done. The caller hangs its action on Started or
// Done.
StandardLvlMgr::ConfirmStep StandardLvlMgr::StepConfirmation(GUIBase* element, bool blackOnly)
{
    if (TransitFadeTimer >= 0.0f)
        return AdvanceTransit(FrameTimer::GetUnscaledDeltaTime(), blackOnly) ? ConfirmStep::Done : ConfirmStep::None;
    if (PageFullyShown() && ButtonClicked(element))
    {
        StartTransit();
        return ConfirmStep::Started;
    }
    ShowButtonHover(element);
    return ConfirmStep::None;
}

void StandardLvlMgr::ConfirmRestart(GUIBase* element, int32_t)
{
    if (StepConfirmation(element, false) == ConfirmStep::Done)
        RequestLevelChange(RetryScene());
}

void StandardLvlMgr::ConfirmReturn(GUIBase* element, int32_t)
{
    if (StepConfirmation(element, false) != ConfirmStep::Done)
        return;
    // Sent at the end of the transit, before the level is left; ConfirmQuit sends the same event
    // at the click.
    DispatchLevelEvent(LEVEL_EVENT_END, ClearPlayerDataId);
    GoToMainMenu();
}

void StandardLvlMgr::ConfirmQuit(GUIBase* element, int32_t)
{
    // Only the black fades: the game ends, nothing loads.
    switch (StepConfirmation(element, true))
    {
    case ConfirmStep::Started: DispatchLevelEvent(LEVEL_EVENT_END, ClearPlayerDataId); break;
    case ConfirmStep::Done: Engine::Instance()->Running = 0; break;
    case ConfirmStep::None: break;
    }
}
