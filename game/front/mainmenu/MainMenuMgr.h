#pragma once
// Runs the main-menu scene: the title (banner and a pulsing press-to-start image) until Enter,
// then the main menu with its how-to-play, credits and options pages and the quit question, and
// at last a new game behind a fade to black with the loading icon. Escape closes the page on top
// of the main menu. While the window is inactive all sound is paused.
//
// The backdrop behind the menu runs on its own (the spawners and actors beside this class).

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec2.h"

#include <cstdint>
#include <string>

class GUIBase;
class GUIImage;

namespace ComponentNames
{
inline constexpr char MainMenuMgr[] = "MainMenuMgr";
}

class MainMenuMgr : public GameComponent<MainMenuMgr, ComponentNames::MainMenuMgr>
{
public:
    // The name of the Unload scene callback that takes the window callback away again.
    static constexpr const char* CallbackName = "MainMenuManager";

    // The title images, the window callback, the nine screens and their item functions.
    void Init() override;
    // Title pulse, the menu's fade-in, the closing fade with the new game, Escape.
    void Update(float dt) override;
    // The item functions emptied, the screens closed and removed, the callbacks removed, the black
    // image queued for removal once.
    void OnDestroy() override;

    // Pauses every sound while the window is inactive and resumes it when it is active again.
    static void OnWindowActivation(bool active);

    // "StartScene", "LI Position Ratio", "Load Icon Scale" after "Active".
    static void BuildFields();

    const std::string& GetStartScene() const { return StartScene; }
    void SetStartScene(const std::string& v) { StartScene = v; }
    Vec2 GetLoadIconPosRatio() const { return LoadIconPosRatio; }
    void SetLoadIconPosRatio(Vec2 v) { LoadIconPosRatio = v; }
    Vec2 GetLoadIconScale() const { return LoadIconScale; }
    void SetLoadIconScale(Vec2 v) { LoadIconScale = v; }

    // Item functions, each given its element.
    void OnStartGame(GUIBase* element);
    void OnOpenPage(GUIBase* element, int32_t page);
    void OnPageBackground(GUIBase* element, bool leftCloses);
    void OnToggleMute(GUIBase* element, bool music);
    void OnToggleFullscreen(GUIBase* element);
    void OnPopButton(GUIBase* element);
    void OnQuitYes(GUIBase* element);

    std::string StartScene = "level1.scn";
    Vec2 LoadIconPosRatio{0.85f, 0.85f};
    Vec2 LoadIconScale{256.0f, 256.0f};

    GUIImage* LoadIcon = nullptr;
    GUIImage* BlackFade = nullptr;
    GUIImage* TitleBanner = nullptr;
    GUIImage* PressStart = nullptr;
    GUIBase* StartGameButton = nullptr;
    GUIBase* HowToPlayButton = nullptr;
    GUIBase* OptionButton = nullptr;
    GUIBase* CreditsButton = nullptr;
    GUIBase* QuitButton = nullptr;
    bool OnTitle = true;
    float PulseRate = 0.5f; // after the title, the buttons' fade-in rate
    bool StartRequested = false;
    float BlackFadeRate = 0.75f;
    bool GameStarted = false; // the new-game steps ran

private:
    void StartNewGame();
    // Binds every item (or empties every function) of the screens this manager uses.
    void BindItems(bool bind);
};
