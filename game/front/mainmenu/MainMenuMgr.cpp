/*
 * Steps the menu through three states held in two flags: the title while OnTitle is set, then the
 * menu pages, then the closing fade once StartRequested is set. Init makes the images, builds the
 * screens and binds their items; from then on the item functions react to clicks and hovering
 * while Update runs the fades and the keys. A click on start sets a flag, and Update calls
 * StartNewGame when the screen is fully black. PulseRate is shared between the title's pulse and
 * the menu's fade-in, so its sign matters when the title ends.
 */
#include "game/front/mainmenu/MainMenuMgr.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/process/AppGuards.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/MenuManager.h"
#include "game/rules/LevelGameData.h"
#include "game/levels/LoadScene.h"
#include "game/presentation/ButtonHover.h"
#include "game/presentation/GameMenus.h"

#include <algorithm>
#include <cmath>
#include <string>

REGISTER_COMPONENT(MainMenuMgr);

namespace
{

constexpr int kEnter = 28;
constexpr int kEscape = 1;
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

MenuManager& Menus()
{
    return Engine::Instance()->Menus;
}

// Translates a GameMenu value into the menu manager's own page index. A value past the table gives
// -1, which callers must test before using it; a negative value becomes a huge size_t and ends
// there too.
int32_t PageIndex(GameMenu page)
{
    return size_t(page) < GameMenuIndices.size() ? GameMenuIndices[size_t(page)] : -1;
}

GUIImage* NewImage(const char* texture, Vec2 centre, Vec2 size, float alpha, int32_t zOrder)
{
    auto* image = new GUIImage();
    Engine::Instance()->GUI.Add(image);
    image->SetTexture(texture);
    image->SetPosition(centre);
    image->SetSize(size);
    image->Colour.a = alpha;
    image->ZOrder = zOrder;
    return image;
}

// An empty group counts as not muted, since the flag keeps its initial false.
bool GroupMuted(const platform::ChannelGroup& group)
{
    bool muted = false;
    if (!group.IsEmpty())
        group.GetMute(muted);
    return muted;
}

// Ticks are shown and hidden through their alpha, so the item itself stays on the page. A missing
// page or item is passed over.
void SetTick(const char* name, float alpha)
{
    const int32_t page = PageIndex(OptionMenu);
    if (page < 0)
        return;
    if (GUIBase* tick = Menus().FindItem(page, name))
        tick->Colour.a = alpha;
}

void SetAlpha(GUIBase* element, float alpha)
{
    if (element)
        element->Colour.a = alpha;
}

// The order must match the members array in BindItems, which pairs the two by index.
const char* const kMainButtons[] = {"StartGame", "Option", "Credits", "HowToPlay", "Quit"};

} // namespace

void MainMenuMgr::Init()
{
    const float w = float(GameResolution::Width());
    const float h = float(GameResolution::Height());
    // Both ratios scale with the resolution: 0.85 of 1920 by 1080 puts the icon's centre at 1632,
    // 918. The icon and the black image start at alpha 0 and stay unseen until a game is started;
    // z-order 2 against 1 keeps the icon above the black.
    LoadIcon = NewImage("Icon_NowLoading.png", Vec2(LoadIconPosRatio.x * w, LoadIconPosRatio.y * h), LoadIconScale,
                        0.0f, 2);
    BlackFade = NewImage("blackpixel.png", Vec2(w * 0.5f, h * 0.5f), Vec2(w, h), 0.0f, 1);
    // Centred across, whatever the game resolution's width.
    TitleBanner = NewImage("banner_tessaport.png", Vec2(0.5f * w, 250.0f), Vec2(620.0f, 341.0f), 1.0f, 0);
    PressStart = NewImage("banner_taptostart.png", Vec2(0.5f * w, 600.0f), Vec2(459.0f, 99.0f), 1.0f, 0);

    if (!(GetGuardFlags() & GuardFlags::ExitCallbacksRan))
        AddWindowActivationCallback(&MainMenuMgr::OnWindowActivation);
    // A scene unload runs no OnDestroy: without this the callback would outlive the menu and be
    // added once more at every visit.
    AddSceneCallback([] { RemoveWindowActivationCallback(&MainMenuMgr::OnWindowActivation); },
                     SceneCallbackKind::Unload, CallbackName);

    MenuManager& menus = Menus();
    menus.SetMenusOpen(false);
    // The screens have to exist before BindItems, which reaches their items through the page
    // indices.
    BuildGameMenus();
    menus.SetFlag(MenuFlag::EscapeEnabled, false);
    menus.SetFlag(MenuFlag::MenusOpen, true);
    BindItems(true);
}

void MainMenuMgr::BindItems(bool bind)
{
    MenuManager& menus = Menus();
    // The item functions hold a handle instead of a bare this, so a call that comes after the
    // component is gone finds null and does nothing.
    const CompHandle<MainMenuMgr> self(this);
    auto item = [&](GameMenu screen, const char* name, void (*function)(MainMenuMgr&, GUIBase*))
    {
        const int32_t page = PageIndex(screen);
        if (page < 0)
            return;
        if (!bind)
        {
            menus.SetItemCallback(page, name, MenuItemFunction());
            return;
        }
        menus.SetItemCallback(page, name,
                              [self, function](GUIBase* element)
                              {
                                  if (MainMenuMgr* manager = self.Get())
                                      function(*manager, element);
                              });
    };
    using M = MainMenuMgr;
    item(MainMenu, "StartGame", [](M& m, GUIBase* e) { m.OnStartGame(e); });
    item(MainMenu, "Option", [](M& m, GUIBase* e) { m.OnOpenPage(e, OptionMenu); });
    item(MainMenu, "Credits", [](M& m, GUIBase* e) { m.OnOpenPage(e, CreditsMenu); });
    item(MainMenu, "HowToPlay", [](M& m, GUIBase* e) { m.OnOpenPage(e, HowToPlayMenu); });
    item(MainMenu, "Quit", [](M& m, GUIBase* e) { m.OnOpenPage(e, ConfirmQuitMain); });
    if (bind && PageIndex(MainMenu) >= 0)
    {
        const int32_t page = PageIndex(MainMenu);
        // The buttons are kept for the fade-in and start at alpha 0; Update raises them once the
        // title has ended.
        GUIBase** members[] = {&StartGameButton, &OptionButton, &CreditsButton, &HowToPlayButton, &QuitButton};
        for (size_t i = 0; i < std::size(kMainButtons); ++i)
        {
            *members[i] = menus.FindItem(page, kMainButtons[i]);
            SetAlpha(*members[i], 0.0f);
        }
    }
    item(HowToPlayMenu, "Background", [](M& m, GUIBase* e) { m.OnPageBackground(e, true); });
    // The options page has items that are clicked with the left button, so its background closes
    // on the right button alone. The how-to-play and credits pages close on either.
    item(OptionMenu, "Background", [](M& m, GUIBase* e) { m.OnPageBackground(e, false); });
    if (bind)
    {
        const AudioSystem& audio = Engine::Instance()->Audio;
        // The ticks start from the current sound and display state. A sound tick means audible,
        // hence alpha 0 for a muted group.
        SetTick("BgmTick", GroupMuted(audio.BgmGroup) ? 0.0f : 1.0f);
        SetTick("SfxTick", GroupMuted(audio.EffectsGroup) ? 0.0f : 1.0f);
        SetTick("FullscreenTick", DisplaySettings::FullScreen ? 1.0f : 0.0f);
    }
    item(OptionMenu, "Bgm", [](M& m, GUIBase* e) { m.OnToggleMute(e, true); });
    item(OptionMenu, "Sfx", [](M& m, GUIBase* e) { m.OnToggleMute(e, false); });
    item(OptionMenu, "Fullscreen", [](M& m, GUIBase* e) { m.OnToggleFullscreen(e); });
    item(OptionMenu, "Back", [](M& m, GUIBase* e) { m.OnPopButton(e); });
    item(CreditsMenu, "Background", [](M& m, GUIBase* e) { m.OnPageBackground(e, true); });
    item(ConfirmQuitMain, "Yes", [](M& m, GUIBase* e) { m.OnQuitYes(e); });
    item(ConfirmQuitMain, "No", [](M& m, GUIBase* e) { m.OnPopButton(e); });
}

void MainMenuMgr::Update(float dt)
{
    if (OnTitle)
    {
        // The pulse bounces between 0 and 1, reflecting the overshoot instead of cutting it off.
        // At rate 0.5, an alpha of 0.99 and a step of 0.04 s give 1.01, which becomes 0.99 with
        // the rate now -0.5. A full cycle takes 4 s.
        float a = PressStart->Colour.a + PulseRate * dt;
        if (PulseRate < 0.0f && a <= 0.0f)
        {
            PulseRate = -PulseRate;
            a = -a;
        }
        else if (PulseRate >= 0.0f && a >= 1.0f)
        {
            PulseRate = -PulseRate;
            a = 1.0f - (a - 1.0f);
        }
        PressStart->Colour.a = a;
        if (Input::WasKeyPressed(kEnter))
        {
            if (PageIndex(MainMenu) >= 0)
                Menus().PushMenu(PageIndex(MainMenu));
            if (GUIImage* cursor = Engine::Instance()->GUI.GetCursor())
                cursor->Active = true;
            OnTitle = false;
            // Enter may come while the pulse is falling. The fades below need a positive rate, or
            // the buttons would lose alpha and the press-to-start image would gain it.
            PulseRate = std::fabs(PulseRate);
        }
        return;
    }

    // Leaves at twice the rate at which the buttons arrive: at 0.5, at most 1 s against 2 s.
    if (PressStart->Colour.a != 0.0f)
        PressStart->Colour.a = std::max(0.0f, PressStart->Colour.a - 2.0f * PulseRate * dt);
    if (StartGameButton && StartGameButton->Colour.a != 1.0f)
    {
        // The start button's alpha leads, and the other buttons and the cursor copy it. Clamping
        // to exactly 1 is what makes the test above end the fade.
        const float a = std::min(StartGameButton->Colour.a + PulseRate * dt, 1.0f);
        for (GUIBase* button : {StartGameButton, HowToPlayButton, OptionButton, CreditsButton, QuitButton})
            SetAlpha(button, a);
        SetAlpha(Engine::Instance()->GUI.GetCursor(), a);
    }

    if (StartRequested)
    {
        // At 0.75 per second the black is full after about 1.33 s. The return below keeps Escape
        // from popping a page during this fade.
        const float a = std::min(BlackFade->Colour.a + BlackFadeRate * dt, 1.0f);
        BlackFade->Colour.a = a;
        LoadIcon->Colour.a = a;
        if (a >= 1.0f)
            StartNewGame();
        return;
    }
    // Needs two open pages, so Escape cannot close the main menu itself and leave the player
    // without one.
    if (Input::WasKeyPressed(kEscape) && Menus().OpenMenus().size() >= 2)
        Menus().PopMenu();
}

void MainMenuMgr::StartNewGame()
{
    // Once: the black stays at full alpha until the scene changes, and a start scene that
    // cannot be loaded prints one line, not one a frame.
    if (GameStarted)
        return;
    GameStarted = true;
    if (LevelGameData* data = LevelGameData::Instance())
    {
        data->Difficulty = 1.0f;
        data->Recompute();
    }
    // Removes the stored coins and the eight keys Gun_0 to Gun_7 before the level is requested, so
    // the new game does not find values from an earlier one.
    ValueStore& store = ValueStore::Instance();
    store.Erase("P_Coins");
    for (char slot = '0'; slot <= '7'; ++slot)
        store.Erase(std::string("Gun_") + slot);
    RequestLevelChange(StartScene);
}

void MainMenuMgr::OnStartGame(GUIBase* element)
{
    if (Menus().IsSet(MenuFlag::Popped))
        return;
    if (ButtonClicked(element))
    {
        // The menus close at once, but the level is requested later, when Update has finished the
        // fade.
        Menus().SetMenusOpen(false);
        StartRequested = true;
    }
    else
        ShowButtonHover(element);
}

// The page arrives as a GameMenu value, not as a manager index, and is translated before the push.
// A page without an index is not opened.
void MainMenuMgr::OnOpenPage(GUIBase* element, int32_t page)
{
    if (Menus().IsSet(MenuFlag::Popped))
        return;
    if (!ButtonClicked(element))
        ShowButtonHover(element);
    else if (PageIndex(GameMenu(page)) >= 0)
        Menus().PushMenu(PageIndex(GameMenu(page)));
}

void MainMenuMgr::OnPageBackground(GUIBase*, bool leftCloses)
{
    if ((leftCloses && Input::WasButtonPressed(kLeftButton)) || Input::WasButtonPressed(kRightButton))
        Menus().PopMenu();
}

void MainMenuMgr::OnToggleMute(GUIBase* element, bool music)
{
    if (!ButtonClicked(element))
        return;
    const AudioSystem& audio = Engine::Instance()->Audio;
    const platform::ChannelGroup& group = music ? audio.BgmGroup : audio.EffectsGroup;
    // This is the new state, the opposite of the current one: a muted group gives false, so its
    // tick goes to alpha 1 and the group is unmuted.
    const bool muted = !GroupMuted(group);
    SetTick(music ? "BgmTick" : "SfxTick", muted ? 0.0f : 1.0f);
    if (!group.IsEmpty())
        CheckSoundResult(group.SetMute(muted));
}

void MainMenuMgr::OnToggleFullscreen(GUIBase* element)
{
    if (!ButtonClicked(element))
        return;
    // The tick is set from the state before the switch, which is why the two alphas are the
    // reverse of those in BindItems.
    SetTick("FullscreenTick", DisplaySettings::FullScreen ? 0.0f : 1.0f);
    ToggleFullScreen();
}

void MainMenuMgr::OnPopButton(GUIBase* element)
{
    if (ButtonClicked(element))
        Menus().PopMenu();
    else
        ShowButtonHover(element);
}

void MainMenuMgr::OnQuitYes(GUIBase* element)
{
    if (!ButtonClicked(element))
    {
        ShowButtonHover(element);
        return;
    }
    Menus().SetMenusOpen(false);
    Engine::Instance()->Running = 0;
}

void MainMenuMgr::OnDestroy()
{
    // Comes before the pages are removed, because the items are found through their page.
    BindItems(false);
    MenuManager& menus = Menus();
    menus.SetMenusOpen(false);
    RemoveWindowActivationCallback(&MainMenuMgr::OnWindowActivation);
    RemoveSceneCallback(SceneCallbackKind::Unload, CallbackName);
    for (int32_t page : GameMenuIndices)
        menus.RemoveMenu(page);
    // RemovalQueued guards against queueing the same image twice.
    if (BlackFade && !BlackFade->RemovalQueued)
    {
        BlackFade->RemovalQueued = true;
        Engine::Instance()->GUI.QueueRemoval(BlackFade);
    }
}

// Static, so that one plain function address serves both to add the window callback and to remove
// it, without needing a live menu.
void MainMenuMgr::OnWindowActivation(bool active)
{
    AudioSystem& audio = Engine::Instance()->Audio;
    audio.Paused = !active;
    audio.SetMasterPaused(!active, platform::PauseReason::WindowFocus);
}

void MainMenuMgr::BuildFields()
{
    using namespace FieldText;
    using T = MainMenuMgr;
    // Serves both Vec2 fields, whose getters and setters pass the vector by value.
    auto pair = [](const char* name, Vec2 (T::*getter)() const, void (T::*setter)(Vec2))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Vec2, &Vec2ToText<T>, &Vec2ByValueFromText<T>, getter, setter)); };
    AddField(MakeFieldDescriptor<T>("StartScene", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetStartScene, &T::SetStartScene));
    pair("LI Position Ratio", &T::GetLoadIconPosRatio, &T::SetLoadIconPosRatio);
    pair("Load Icon Scale", &T::GetLoadIconScale, &T::SetLoadIconScale);
}
