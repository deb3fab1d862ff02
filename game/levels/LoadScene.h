#pragma once
// The loading scene's component: after a short delay it takes the target scene's path out of
// the value store (under "NextLevelName" unless KeyString names another key) and requests that
// scene. Game code changes level through RequestLevelChange, so every change passes through
// "loadlevel.scn" while the previous level's objects are gone.

#include <string>

#include "engine/core/ComponentNames.h"
#include "engine/core/GameComponent.h"
#include "engine/core/math/Vec2.h"

namespace ComponentNames
{
inline constexpr char LoadScene[] = "LoadScene";
}

class LoadScene : public GameComponent<LoadScene, ComponentNames::LoadScene>
{
public:
    // While Delay is ahead of Timer, only the timer runs; then the key is read, erased and its
    // scene requested. A missing key prints the store's message each frame and loads nothing.
    void Update(float dt) override;

    // "KeyString", "TextureName", "PositionRatio", "Scale", "Delay", "Timer" after "Active".
    static void BuildFields();

    const std::string& GetKeyString() const { return KeyString; }
    void SetKeyString(const std::string& key) { KeyString = key; }
    // The loading picture's texture and placement, kept for the picture the GUI draws.
    const std::string& GetTextureName() const { return TextureName; }
    void SetTextureName(const std::string& name) { TextureName = name; }
    Vec2 GetPositionRatio() const { return PositionRatio; }
    void SetPositionRatio(Vec2 ratio) { PositionRatio = ratio; }
    Vec2 GetScale() const { return Scale; }
    void SetScale(Vec2 scale) { Scale = scale; }
    float GetDelay() const { return Delay; }
    void SetDelay(float delay) { Delay = delay; }
    float GetTimer() const { return Timer; }
    void SetTimer(float timer) { Timer = timer; }

    std::string KeyString = "NextLevelName";
    std::string TextureName;
    Vec2 PositionRatio;
    Vec2 Scale{100.0f, 100.0f};
    float Delay = 0.03125f;
    float Timer = 0.0f;
};

// Stores "Assets\Scenes\" + the scene file name under "NextLevelName" and requests the loading
// scene "Assets\Scenes\loadlevel.scn".
void RequestLevelChange(const std::string& sceneFileName);
