/*
 * Runs a level from its fade-in to a win or a defeat. Init builds the interface, subscribes the
 * event handlers and queues the opening events; the handlers start timers or adjust counts, and
 * Update moves the fades on and brings about the scene change. A fade timer below 0 is idle; the
 * start, win and defeat timers count down to 0, while the transit timer starts at 0 and counts up.
 * Win and defeat exclude each other, because both handlers refuse to start once either timer has
 * left its idle value. OnDestroy undoes what reaches beyond the level.
 */
#include "game/levels/StandardLvlMgr.h"

#include "engine/core/process/AppGuards.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/core/input/Input.h"
#include "engine/core/util/PathHelpers.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/levels/LevelFade.h"
#include "game/rules/LevelGameData.h"
#include "game/levels/LoadScene.h"
#include "game/rules/PlayerEvents.h"
#include "game/presentation/ButtonHover.h"
#include "game/rules/CineMgr.h"
#include "game/rules/LevelEvent.h"

REGISTER_COMPONENT(StandardLvlMgr);

// Both numbers of a pair are layer indices handed to SetLayerPair; {1, 1} lets a layer meet
// itself.
const int32_t StandardLvlMgr::LayerPairs[LayerPairCount][2] = {
    {0, 1}, {0, 2}, {0, 3},  {0, 4},  {1, 4}, {1, 10}, {3, 2},  {3, 6}, {1, 3},  {3, 5},  {4, 7},  {2, 7},  {3, 8},
    {6, 8}, {6, 1}, {6, 10}, {3, 13}, {3, 9}, {2, 14}, {10, 4}, {1, 1}, {11, 4}, {12, 1}, {12, 2}, {12, 3}, {12, 4},
};

namespace
{

constexpr int32_t kIconZOrder = 101;
constexpr int32_t kFadeZOrder = 6;
// The defeat screen and its buttons cover the HUD and the dialogue and radio panels (z-order 9
// and below); the fade to black after a choice covers them in turn.
constexpr int32_t kDefeatZOrder = 11;
constexpr int32_t kButtonZOrder = 12;
// Raised above the buttons (12) for the closing fade, yet below the loading icon (101), which
// stays visible on the black.
constexpr int32_t kTransitZOrder = 100;

float ScreenWidth()
{
    return float(uint32_t(GameResolution::Width()));
}

float ScreenHeight()
{
    return float(uint32_t(GameResolution::Height()));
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

GUIButton* NewButton(const char* name, const char* texture, Vec2 centre)
{
    GUIButton* button = Engine::Instance()->GUI.CreateButton();
    button->SetName(name);
    button->SetSize(Vec2(278.0f, 85.0f));
    button->SetPosition(centre);
    button->SetTexture(texture);
    button->SetSpriteSheet(2, 2, 1);
    // Buttons are created invisible; the defeat fade brings them up together with the defeat
    // image.
    button->Colour.a = 0.0f;
    button->ZOrder = kButtonZOrder;
    return button;
}

void SetAlpha(GUIBase* element, float alpha)
{
    if (element)
        element->Colour.a = alpha;
}

} // namespace

void StandardLvlMgr::Init()
{
    Engine* engine = Engine::Instance();
    for (const auto& pair : LayerPairs)
        engine->Collisions.SetLayerPair(pair[0], pair[1]);

    for (int32_t& count : LiveEnemyCount)
        count = 0;

    const float w = ScreenWidth();
    const float h = ScreenHeight();
    const Vec2 centre(w * 0.5f, h * 0.5f);
    LoadingIcon = NewImage("Icon_NowLoading.png", Vec2(LoadIconPosRatio.x * w, LoadIconPosRatio.y * h), LoadIconScale,
                           1.0f, kIconZOrder);
    // Full black from the first frame, so the level is not seen before the start fade begins to
    // lower this alpha.
    FadeImage = NewImage("blackpixel.png", centre, Vec2(w, h), 1.0f, kFadeZOrder);
    DefeatImage = NewImage("defeatscrn.png", centre, Vec2(w, h), 0.0f, kDefeatZOrder);
    YesButton = NewButton("Yes", "UI_notification_yes.png", Vec2(w * 0.5f - 160.0f, h * 0.5f + 220.0f));
    NoButton = NewButton("No", "UI_notification_no.png", Vec2(w * 0.5f + 160.0f, h * 0.5f + 220.0f));

    EnemyCreatedSubscriber.Reset(MakeCallbackCell(this, &StandardLvlMgr::OnEnemyEvent));
    EnemyCreatedSubscriber.Subscribe(EnemyEventType::KeyOf(EnemyEventCode::Created));
    // Both enemy subscriptions share one handler, which tells creation from destruction by the
    // event code.
    EnemyDestroyedSubscriber.Reset(MakeCallbackCell(this, &StandardLvlMgr::OnEnemyEvent));
    EnemyDestroyedSubscriber.Subscribe(EnemyEventType::KeyOf(EnemyEventCode::Destroyed));
    PlayerSubscriber.Reset(MakeCallbackCell(this, &StandardLvlMgr::OnPlayerEvent));
    PlayerSubscriber.Subscribe(PlayerEventType::KeyOf(PLAYER_DEAD));

    if (!(GetGuardFlags() & GuardFlags::ExitCallbacksRan))
        AddWindowActivationCallback(&StandardLvlMgr::OnWindowActivation);

    // The callback holds a handle instead of a bare pointer, so it does nothing if the component
    // is already gone when the scene unloads.
    const CompHandle<StandardLvlMgr> self(this);
    AddSceneCallback(
        [self]
        {
            if (StandardLvlMgr* manager = self.Get())
                manager->OnDestroy();
        },
        SceneCallbackKind::Unload, CallbackName);

    BindMenuHandlers();

    WinSubscriber.Reset(MakeCallbackCell(this, &StandardLvlMgr::OnWinEvent));
    WinSubscriber.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));

    QueueLevelBegin();
    const LevelGameData* difficulty = LevelGameData::Instance();
    // This goes out under the same code that OnWinEvent listens for, and the name alone tells them
    // apart. StrongerEnemiesEvent must therefore differ from WinEventName, or the level would be
    // won as it begins.
    if (difficulty && difficulty->IsAboveBase())
        QueueLevelEvent(LEVEL_EVENT_END, StrongerEnemiesEvent);

    if (StartFadeDelay > 0.0f)
        StartFadeTimer = StartFadeDelay;
    else
    {
        // Without a start delay the timer keeps its idle -1, so Update would never lower these
        // alphas; they are cleared here instead.
        SetAlpha(LoadingIcon, 0.0f);
        SetAlpha(FadeImage, 0.0f);
    }

    CineMgr::Instance().CreateBorders();
}

void StandardLvlMgr::Update(float dt)
{
    CineMgr::Instance().Update(dt);

    if (StartFadeTimer > 0.0f)
    {
        StartFadeTimer = CountDown(StartFadeTimer, dt);
        // The timer holds the time left, so the difference is the time elapsed. With a delay of
        // 0.75 and 0.25 left, 0.5 of 0.75 seconds has passed and the black is down to about a
        // third.
        const float alpha = 1.0f - FadeFraction(StartFadeDelay - StartFadeTimer, StartFadeDelay);
        SetAlpha(FadeImage, alpha);
        SetAlpha(LoadingIcon, alpha);
    }

    // Testing for 0 before counting down puts the level change one update after the fade ends, so
    // the finished black can be shown first. The exact comparison needs CountDown to stop on 0 and
    // not pass it.
    if (WinFadeTimer == 0.0f)
    {
        if (LevelGameData* data = LevelGameData::Instance())
            data->RaiseForWin(DifficultyModifier);
        // With no next scene named, a win plays the current level again, at the difficulty just
        // raised.
        RequestLevelChange(WinNextScene.empty() ? CurrentSceneFileName() : WinNextScene);
    }
    else if (WinFadeTimer > 0.0f)
    {
        WinFadeTimer = CountDown(WinFadeTimer, dt);
        const float alpha = FadeFraction(WinFadeDelay - WinFadeTimer, WinFadeDelay);
        // A win may come while the start fade is still running. This block runs later in the same
        // update, so its alpha replaces the one set above.
        SetAlpha(FadeImage, alpha);
        SetAlpha(LoadingIcon, alpha);
    }

    if (DefeatFadeTimer > 0.0f)
    {
        DefeatFadeTimer = CountDown(DefeatFadeTimer, dt);
        const float alpha = FadeFraction(DefeatFadeDelay - DefeatFadeTimer, DefeatFadeDelay);
        SetAlpha(DefeatImage, alpha);
        SetAlpha(YesButton, alpha);
        SetAlpha(NoButton, alpha);
    }
    else if (DefeatFadeTimer == 0.0f && TransitFadeTimer < 0.0f)
    {
        // Only a fresh click chooses: a button held down from play (the tank fires with it)
        // must not pick a choice the moment the screen is shown.
        GUIButton* buttons[2] = {YesButton, NoButton};
        for (int i = 0; i < 2; ++i)
        {
            if (ButtonClicked(buttons[i]))
            {
                // 1 stands for "Yes" and 0 for "No". Leaving the loop at the first click keeps a
                // second button from overriding the choice.
                DefeatChoice = i == 0 ? 1 : 0;
                StartTransit();
                break;
            }
            ShowButtonHover(buttons[i]);
        }
    }
    else if (DefeatFadeTimer == 0.0f)
    {
        if (AdvanceTransit(dt, false))
        {
            const CompHandle<StandardLvlMgr> self(this);
            const bool retry = DefeatChoice == 1;
            // The choice is carried out at the end of the frame, outside this update. The handle
            // is looked up again there because the component may have gone in between.
            AddSceneCallback(
                [self, retry]
                {
                    StandardLvlMgr* manager = self.Get();
                    if (!manager)
                        return;
                    if (retry)
                        manager->RetryLevel();
                    else
                        manager->QuitToMainMenu();
                },
                SceneCallbackKind::FrameEnd, DefeatCallbackName);
        }
    }
}

void StandardLvlMgr::StartTransit()
{
    // Moving the timer from -1 to 0 is what takes Update out of the button branch and into the
    // fade, so no further choice can be made.
    TransitFadeTimer = 0.0f;
    if (FadeImage)
        FadeImage->ZOrder = kTransitZOrder;
    if (GUIImage* cursor = Engine::Instance()->GUI.GetCursor())
        cursor->Active = false;
}

bool StandardLvlMgr::AdvanceTransit(float dt, bool blackOnly)
{
    // A delay of 0 or less gives an end of 0, and the fade is then complete on its first step.
    // With a delay of 1 and a dt of 0.25, the fourth step returns true.
    const float end = TransitFadeDelay > 0.0f ? TransitFadeDelay : 0.0f;
    TransitFadeTimer = CountUp(TransitFadeTimer, dt, end);
    const float alpha = FadeFraction(TransitFadeTimer, TransitFadeDelay);
    SetAlpha(FadeImage, alpha);
    if (!blackOnly)
        SetAlpha(LoadingIcon, alpha);
    return TransitFadeTimer >= end;
}

std::string StandardLvlMgr::RetryScene() const
{
    return ResetNextScene.empty() ? CurrentSceneFileName() : ResetNextScene;
}

void StandardLvlMgr::GoToMainMenu()
{
    // Giving up clears the difficulty that wins have raised, whereas RetryLevel leaves it as it
    // is.
    if (LevelGameData* data = LevelGameData::Instance())
        data->Reset();
    RequestLevelChange(MainMenuScene);
}

void StandardLvlMgr::RetryLevel()
{
    // Taken off by name first, so the choice is not carried out again at the next frame end.
    RemoveSceneCallback(SceneCallbackKind::FrameEnd, DefeatCallbackName);
    RequestLevelChange(RetryScene());
}

void StandardLvlMgr::QuitToMainMenu()
{
    RemoveSceneCallback(SceneCallbackKind::FrameEnd, DefeatCallbackName);
    GoToMainMenu();
}

void StandardLvlMgr::OnWinEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    // An empty WinEventName means the level cannot be won by event. The timer tests stay true
    // after a fade has ended, so a win cannot follow a defeat or start twice.
    if (WinEventName.empty() || !name || *name != WinEventName || WinFadeTimer >= 0.0f || DefeatFadeTimer >= 0.0f)
        return;
    // A delay of 0 or less wins in the next frame, already black.
    WinFadeTimer = WinFadeDelay > 0.0f ? WinFadeDelay : 0.0f;
    if (WinFadeTimer == 0.0f)
    {
        SetAlpha(FadeImage, 1.0f);
        SetAlpha(LoadingIcon, 1.0f);
    }
    RemoveWindowActivationCallback(&StandardLvlMgr::OnWindowActivation);
    if (GameObject* tank = FindGameObject(PlayerTankName))
    {
        tank->SetChildrenActive(false);
        tank->SetActive(false);
    }
    WinSubscriber.Unsubscribe();
}

void StandardLvlMgr::OnPlayerEvent(const EventType& event)
{
    // Dying during the win fade is ignored, since that timer is already 0 or more.
    if (event.GetCode() != PLAYER_DEAD || WinFadeTimer >= 0.0f || DefeatFadeTimer >= 0.0f)
        return;
    // A delay of 0 or less shows the screen at once, so its buttons are never live unseen.
    DefeatFadeTimer = DefeatFadeDelay > 0.0f ? DefeatFadeDelay : 0.0f;
    if (DefeatFadeTimer == 0.0f)
    {
        SetAlpha(DefeatImage, 1.0f);
        SetAlpha(YesButton, 1.0f);
        SetAlpha(NoButton, 1.0f);
    }
    RemoveWindowActivationCallback(&StandardLvlMgr::OnWindowActivation);
}

void StandardLvlMgr::OnEnemyEvent(const EventType& event)
{
    const auto* data = dynamic_cast<const EnemyEventData*>(event.GetData());
    // The unsigned cast covers both ends of the range in one test: a kind of -1 becomes 4294967295
    // and is refused, which keeps the array index within 0 to 2.
    if (!data || uint32_t(data->Kind) > 2u)
        return;
    int32_t& count = LiveEnemyCount[data->Kind];
    if (event.GetCode() == int32_t(EnemyEventCode::Created))
        ++count;
    else if (event.GetCode() == int32_t(EnemyEventCode::Destroyed) && count > 0)
        --count;
}

int32_t StandardLvlMgr::GetLiveEnemyCount(EnemyKind kind) const
{
    const auto index = uint32_t(kind);
    // An unknown kind counts as having no live enemies.
    return index <= 2u ? LiveEnemyCount[index] : 0;
}

void StandardLvlMgr::OnDestroy()
{
    // The borders, the pause state and the registered callbacks live outside this component and
    // would otherwise carry over into the next scene.
    CineMgr::Instance().Reset();
    ResetMenuPages();
    SetGamePaused(false);
    RemoveSceneCallback(SceneCallbackKind::Unload, CallbackName);
    RemoveWindowActivationCallback(&StandardLvlMgr::OnWindowActivation);
}

void StandardLvlMgr::BuildFields()
{
    using namespace FieldText;
    using L = StandardLvlMgr;
    using TextSetter = void (L::*)(const std::string&);
    // These three helpers pair a field's type with its text converters, so a field added below
    // needs just its name, getter and setter.
    auto text = [](const char* name, const std::string& (L::*getter)() const, TextSetter setter)
    { AddField(MakeFieldDescriptor<L>(name, FieldKind::Plain, &StringToText<L>, &StringFromText<L>, getter, setter)); };
    auto number = [](const char* name, float (L::*getter)() const, void (L::*setter)(float))
    {
        AddField(
            MakeFieldDescriptor<L>(name, FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>, getter, setter));
    };
    auto pair = [](const char* name, Vec2 (L::*getter)() const, void (L::*setter)(Vec2)) {
        AddField(
            MakeFieldDescriptor<L>(name, FieldKind::Vec2, &Vec2ToText<L>, &Vec2ByValueFromText<L>, getter, setter));
    };
    text("PlayerTankName", &L::GetPlayerTankName, &L::SetPlayerTankName);
    number("StartFadeDelay", &L::GetStartFadeDelay, &L::SetStartFadeDelay);
    number("WinFadeDelay", &L::GetWinFadeDelay, &L::SetWinFadeDelay);
    number("DefeatFadeDelay", &L::GetDefeatFadeDelay, &L::SetDefeatFadeDelay);
    number("TransitFadeDelay", &L::GetTransitFadeDelay, &L::SetTransitFadeDelay);
    text("WinEventName", &L::GetWinEventName, &L::SetWinEventName);
    text("MainMenuScene", &L::GetMainMenuScene, &L::SetMainMenuScene);
    // The cast selects the std::string overload; the setter also has a const char* form.
    text("WinNextScene", &L::GetWinNextScene, static_cast<TextSetter>(&L::SetWinNextScene));
    text("ResetNextScene", &L::GetResetNextScene, static_cast<TextSetter>(&L::SetResetNextScene));
    text("ClearPlayerDataId", &L::GetClearPlayerDataId, &L::SetClearPlayerDataId);
    text("StrongerEnemiesEvent", &L::GetStrongerEnemiesEvent, &L::SetStrongerEnemiesEvent);
    number("DifficultyModifier", &L::GetDifficultyModifier, &L::SetDifficultyModifier);
    pair("LoadIconPosRatio", &L::GetLoadIconPosRatio, &L::SetLoadIconPosRatio);
    pair("LoadIconScale", &L::GetLoadIconScale, &L::SetLoadIconScale);
    number("PauseFadeDuration", &L::GetPauseFadeDuration, &L::SetPauseFadeDuration);
    // Saved with the scene, never read back.
    AddField(MakeFieldDescriptor<L>("PauseFadeTimer", FieldKind::Plain, &FloatToText<L>, &EmptyHandlerArg,
                                    &L::GetPauseFadeTimer, static_cast<void (L::*)(float)>(nullptr)));
}
