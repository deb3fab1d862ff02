#pragma once
// The loading scene's component: after a short delay it takes the target scene's path out of
// the value store (under "NextLevelName" unless KeyString names another key) and requests that
// scene. Game code changes level through RequestLevelChange, so every change passes through
// "loadlevel.scn" while the previous level's objects are gone.

#include <string>

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec2.h"

class GUIImage;

namespace ComponentNames
{
inline constexpr char LoadScene[] = "LoadScene";
}

class LoadScene : public GameComponent<LoadScene, ComponentNames::LoadScene>
{
public:
    // Makes the loading picture, 100 x 100, in the running scene's GUI; the GUI owns it.
    LoadScene();

    // While Delay is ahead of Timer, only the timer runs; then the key is read, erased and its
    // scene requested. A missing key prints the store's message once; when it is still missing
    // MissingKeyWait seconds later, the main-menu scene is loaded so the game is never left on
    // the loading picture.
    void Update(float dt) override;

    // "KeyString", "TextureName", "PositionRatio", "Scale", "Delay", "Timer" after "Active".
    static void BuildFields();

    const std::string& GetKeyString() const { return KeyString; }
    void SetKeyString(const std::string& key) { KeyString = key; }
    // A name that is not empty is loaded and shown by the picture.
    const std::string& GetTextureName() const { return TextureName; }
    void SetTextureName(const std::string& name);
    // The picture's centre as a fraction of the game resolution.
    Vec2 GetPositionRatio() const { return PositionRatio; }
    void SetPositionRatio(Vec2 ratio);
    // The picture's size in pixels.
    Vec2 GetScale() const { return Scale; }
    void SetScale(Vec2 scale);
    float GetDelay() const { return Delay; }
    void SetDelay(float delay) { Delay = delay; }
    float GetTimer() const { return Timer; }
    void SetTimer(float timer) { Timer = timer; }

    // The picture, or null once the GUI no longer holds it.
    GUIImage* Picture() const;

    static constexpr float MissingKeyWait = 3.0f;

    std::string KeyString = "NextLevelName";
    std::string TextureName;
    Vec2 PositionRatio;
    Vec2 Scale{100.0f, 100.0f};
    float Delay = 0.03125f;
    float Timer = 0.0f;

private:
    void WaitForMissingKey(float dt);

    GUIImage* Image = nullptr;
    int32_t ImageIndex = -1;
    bool MissingReported = false;
    bool FallbackTried = false;
    float MissingTime = 0.0f;
};

// "Assets\Scenes\" + the scene file name, the path every scene field's file name stands for.
std::string SceneFilePath(const std::string& sceneFileName);

// Stores SceneFilePath(sceneFileName) under "NextLevelName" and requests the loading scene
// "Assets\Scenes\loadlevel.scn". A name that would leave the scenes folder, or a scene that is
// not there, prints "Cannot load " and the path, changes nothing (the level goes on) and gives
// false.
bool RequestLevelChange(const std::string& sceneFileName);

// The running scene's file name: the text after the last '/' or '\' of its path; empty without
// a scene path.
std::string CurrentSceneFileName();

// Whether the scene file exists and its name stays inside the scenes folder; otherwise prints
// "Cannot load " and the path, as the scene loader does, and gives false.
bool SceneFileUsable(const std::string& sceneFileName);

// The main-menu scene that levels and the loading scene fall back to.
inline constexpr char MainMenuSceneFile[] = "FinalMainMenu.scn";
