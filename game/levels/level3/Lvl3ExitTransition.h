#pragma once
// The end of the factory level: a volume at the exit. When the player tank drives in, the
// full-screen picture "UI_TBC.png" fades in over about a second and, "Duration" seconds after
// that first contact, the scene "SceneFile" (in "Assets\Scenes\") is loaded directly, without
// the loading scene. Only the tank (layer 3) ends the level: a drop or a med-bot drifting into
// the volume does not.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <string>

class GUIImage;

namespace ComponentNames
{
inline constexpr char Lvl3ExitTransition[] = "Lvl3ExitTransition";
}

class Lvl3ExitTransition : public GameComponent<Lvl3ExitTransition, ComponentNames::Lvl3ExitTransition>
{
public:
    static constexpr int32_t PlayerLayer = 3;
    static constexpr int32_t PictureZOrder = 20;

    // The picture, screen-sized and centred at the game resolution, fully transparent.
    void Init() override;
    // Once triggered: the picture's alpha rises by dt a frame and the scene is requested when
    // "Duration" has passed. A scene name that leaves the scenes folder or names no file prints
    // "Cannot load" with its path and the level goes on.
    void Update(float dt) override;
    void OnCollisionEnter(Collision3D* other) override;

    // "SceneFile", "Duration" after "Active".
    static void BuildFields();

    const std::string& GetSceneFile() const { return SceneFile; }
    void SetSceneFile(const std::string& name) { SceneFile = name; }
    float GetDuration() const { return Duration; }
    void SetDuration(float seconds) { Duration = seconds; }
    // The picture while the GUI still holds it, else null.
    GUIImage* Picture() const;

    std::string SceneFile = "mainmenu.scn";
    float Duration = 4.0f;

    float Elapsed = 0.0f;
    bool Triggered = false;
    bool Requested = false;

private:
    GUIImage* Image = nullptr;
    int32_t ImageIndex = -1;
};
