#pragma once
// A developer's shortcut: a key that fades the screen to black at 0.75 a second and then loads
// a fixed scene directly, not through the loading scene. Level 0 is "mainmenu.scn", Level 1
// "playtestLevel_wip.scn"; any other Level names no scene and the key does nothing.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "game/levels/BlackScreen.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char DebugKeyToLoadScene[] = "DebugKeyToLoadScene";
}

class DebugKeyToLoadScene : public GameComponent<DebugKeyToLoadScene, ComponentNames::DebugKeyToLoadScene>
{
public:
    static constexpr float FadeSpeed = 0.75f;

    void Init() override;
    // Fades while fading; otherwise a press of the key starts the fade. Once black, the scene is
    // requested, once.
    void Update(float dt) override;

    // "Level", "InputKeyToLoad" after "Active".
    static void BuildFields();

    // The scene file Level names, or null.
    const char* TargetSceneFile() const;
    // The scan code of InputKeyToLoad; a character without a key of its own is its own code.
    int KeyScanCode() const;

    int32_t GetLevel() const { return Level; }
    void SetLevel(int32_t level) { Level = level; }
    char GetInputKeyToLoad() const { return InputKeyToLoad; }
    void SetInputKeyToLoad(char key) { InputKeyToLoad = key; }

    bool IsFading() const { return Fading; }
    bool IsFaded() const { return Faded; }
    float GetAlpha() const { return Alpha; }
    GUIImage* Screen() const { return Black.Image(); }

    int32_t Level = 2;
    char InputKeyToLoad = static_cast<char>(28);

private:
    BlackScreen Black;
    bool Fading = false;
    bool Faded = false;
    bool Requested = false;
    std::string Target; // the path chosen when the fade started
    float Alpha = 0.0f;
};
