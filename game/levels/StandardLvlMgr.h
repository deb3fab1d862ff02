#pragma once
// The component that runs one level. At its start it decides which collision layers meet, builds
// its own interface (loading icon, full-screen black, the defeat screen with "Yes" and "No"),
// binds the in-level pages to the game menus, listens for enemies, the player's death and the
// win event, and announces LEVEL_BEGIN. While the level runs it fades in from black, drives the
// cinematic borders and counts the live enemies of each kind. The win fades to black, raises the
// difficulty and goes on to the next scene through the loading scene; the player's death shows
// the defeat screen, whose "Yes" reloads the level and "No" returns to the main menu.
//
// The in-level pages (pause, how to play, options, the three confirmations) run while the game is
// paused, on the unscaled frame time, from the menu manager's item functions.
//
// A delay or fade time of 0 or less means "at once": the faded elements jump to their end alpha.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec2.h"
#include "game/rules/EnemyEvents.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>

class GUIBase;
class GUIButton;
class GUIImage;

namespace ComponentNames
{
inline constexpr char StandardLvlMgr[] = "StandardLvlMgr";
}

class StandardLvlMgr : public GameComponent<StandardLvlMgr, ComponentNames::StandardLvlMgr>
{
public:
    // The name of the Unload scene callback and of the escape listener.
    static constexpr const char* CallbackName = "StandardLevelManager";
    static constexpr const char* DefeatCallbackName = "DefeatOption";
    static constexpr int32_t LayerPairCount = 26;
    // The collision-layer pairs every level makes collide, in call order.
    static const int32_t LayerPairs[LayerPairCount][2];

    void Init() override;
    void Update(float dt) override;
    // Borders back to None, the pages reset, the engine unpaused, the callbacks removed.
    void OnDestroy() override;

    static void BuildFields();

    // Created adds one to the kind's count, Destroyed takes one off; a Destroyed of an enemy
    // never counted (one that started before this manager) leaves a count of 0 at 0.
    void OnEnemyEvent(const EventType& event);
    // PLAYER_DEAD before any win or defeat starts the defeat fade.
    void OnPlayerEvent(const EventType& event);
    // The LEVEL_EVENT_END named WinEventName, before any win or defeat, starts the win fade.
    void OnWinEvent(const EventType& event);
    // The FrameEnd callbacks of the defeat screen's choice.
    void RetryLevel();
    void QuitToMainMenu();

    int32_t GetLiveEnemyCount(EnemyKind kind) const;

    // In-level pages: the escape listener and the window-activation callback.
    void BindMenuHandlers();
    void OnPauseRequest(int menusOpen);
    static void OnWindowActivation(bool active);
    void ResetMenuPages();

    // Item functions: the element they are bound to and the menu index of its page.
    void UpdatePausePage(GUIBase* element, int32_t page);
    void OnResumeButton(GUIBase* element, int32_t page);
    void OnRestartButton(GUIBase* element, int32_t page);
    void OnOptionButton(GUIBase* element, int32_t page);
    void OnHowToPlayButton(GUIBase* element, int32_t page);
    void OnReturnButton(GUIBase* element, int32_t page);
    void OnQuitButton(GUIBase* element, int32_t page);
    void UpdateHowToPlayPage(GUIBase* element, int32_t page);
    void UpdateOptionPage(GUIBase* element, int32_t page);
    void OnBackButton(GUIBase* element, int32_t page);
    void ToggleBgm(GUIBase* element, int32_t page);
    void ToggleSfx(GUIBase* element, int32_t page);
    void ToggleFullscreen(GUIBase* element, int32_t page);
    void UpdateConfirmPage(GUIBase* element, int32_t page);
    void OnNoButton(GUIBase* element, int32_t page);
    void ConfirmRestart(GUIBase* element, int32_t page);
    void ConfirmReturn(GUIBase* element, int32_t page);
    void ConfirmQuit(GUIBase* element, int32_t page);

    // Field access; a null text changes nothing.
    const std::string& GetPlayerTankName() const { return PlayerTankName; }
    void SetPlayerTankName(const std::string& v) { PlayerTankName = v; }
    float GetStartFadeDelay() const { return StartFadeDelay; }
    void SetStartFadeDelay(float v) { StartFadeDelay = v; }
    float GetWinFadeDelay() const { return WinFadeDelay; }
    void SetWinFadeDelay(float v) { WinFadeDelay = v; }
    float GetDefeatFadeDelay() const { return DefeatFadeDelay; }
    void SetDefeatFadeDelay(float v) { DefeatFadeDelay = v; }
    float GetTransitFadeDelay() const { return TransitFadeDelay; }
    void SetTransitFadeDelay(float v) { TransitFadeDelay = v; }
    const std::string& GetWinEventName() const { return WinEventName; }
    void SetWinEventName(const std::string& v) { WinEventName = v; }
    const std::string& GetMainMenuScene() const { return MainMenuScene; }
    void SetMainMenuScene(const std::string& v) { MainMenuScene = v; }
    const std::string& GetWinNextScene() const { return WinNextScene; }
    void SetWinNextScene(const std::string& v) { WinNextScene = v; }
    void SetWinNextScene(const char* v)
    {
        if (v)
            WinNextScene = v;
    }
    const std::string& GetResetNextScene() const { return ResetNextScene; }
    void SetResetNextScene(const std::string& v) { ResetNextScene = v; }
    void SetResetNextScene(const char* v)
    {
        if (v)
            ResetNextScene = v;
    }
    const std::string& GetClearPlayerDataId() const { return ClearPlayerDataId; }
    void SetClearPlayerDataId(const std::string& v) { ClearPlayerDataId = v; }
    const std::string& GetStrongerEnemiesEvent() const { return StrongerEnemiesEvent; }
    void SetStrongerEnemiesEvent(const std::string& v) { StrongerEnemiesEvent = v; }
    float GetDifficultyModifier() const { return DifficultyModifier; }
    void SetDifficultyModifier(float v) { DifficultyModifier = v; }
    Vec2 GetLoadIconPosRatio() const { return LoadIconPosRatio; }
    void SetLoadIconPosRatio(Vec2 v) { LoadIconPosRatio = v; }
    Vec2 GetLoadIconScale() const { return LoadIconScale; }
    void SetLoadIconScale(Vec2 v) { LoadIconScale = v; }
    float GetPauseFadeDuration() const { return PauseFadeDuration; }
    void SetPauseFadeDuration(float v) { PauseFadeDuration = v < 0.0f ? -v : v; }
    float GetPauseFadeTimer() const { return PauseFadeTimer; }

    std::string PlayerTankName;
    float StartFadeDelay = 0.75f;
    float WinFadeDelay = 1.5f;
    float DefeatFadeDelay = 1.5f;
    float TransitFadeDelay = 1.0f;
    std::string WinEventName;
    std::string MainMenuScene = "FinalMainMenu.scn";
    std::string WinNextScene;
    std::string ResetNextScene;
    std::string ClearPlayerDataId = "ClearPlayerData";
    std::string StrongerEnemiesEvent = "EInfoText";
    float DifficultyModifier = 10.0f;
    Vec2 LoadIconPosRatio{0.85f, 0.85f};
    Vec2 LoadIconScale{256.0f, 256.0f};
    float PauseFadeDuration = 0.25f;
    float PauseFadeTimer = 0.0f;

    int32_t LiveEnemyCount[3] = {0, 0, 0};
    float StartFadeTimer = -1.0f;
    float WinFadeTimer = -1.0f;
    float DefeatFadeTimer = -1.0f;
    float TransitFadeTimer = -1.0f;
    uint8_t DefeatChoice = 0;
    float PageClosing = 0.0f;
    GUIImage* LoadingIcon = nullptr;
    GUIImage* FadeImage = nullptr;
    GUIImage* DefeatImage = nullptr;
    GUIButton* YesButton = nullptr;
    GUIButton* NoButton = nullptr;
    ScenarioSubscription EnemyCreatedSubscriber;
    ScenarioSubscription EnemyDestroyedSubscriber;
    ScenarioSubscription PlayerSubscriber;
    ScenarioSubscription WinSubscriber;

private:
    // The scene a retry loads: "ResetNextScene", or the current one when that is empty.
    std::string RetryScene() const;
    // The difficulty back to its start, then the main menu through the loading scene.
    void GoToMainMenu();
    // One frame of a confirmation page's "Yes": the hover while the page shows, StartTransit on
    // a fresh press once it is fully shown, then the fade. Started in the frame of the press,
    // Done in the frame the fade ends.
    enum class ConfirmStep
    {
        None,
        Started,
        Done,
    };
    ConfirmStep StepConfirmation(GUIBase* element, bool blackOnly);
    // The start of the black fade of a defeat choice or a confirmed page: black image above the
    // defeat screen, software cursor hidden.
    void StartTransit();
    // One step of that fade; true when it has reached TransitFadeDelay. The loading icon fades
    // with the black image unless blackOnly.
    bool AdvanceTransit(float dt, bool blackOnly);
    // The page is fully shown (its fade time reached), and no page was popped this frame.
    bool PageFullyShown() const;
    bool PagePopped() const;
    // Alpha of the page's current fade on the named elements of the page.
    void SetPageAlpha(int32_t page, const char* const* names, size_t count) const;
    // Shared body of the how-to-play and the options page.
    void UpdateSubPage(GUIBase* element, int32_t page, bool leftClickCloses, const char* const* names, size_t count);
    // A pause-page button that pushes another page.
    void PushFromPause(GUIBase* element, int32_t target);
    // The tick boxes of the two sound groups.
    void ToggleGroupMute(GUIBase* element, int32_t page, bool music);
};
