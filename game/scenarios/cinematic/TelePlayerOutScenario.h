#pragma once
// The player's departure through a teleporter. On its trigger the player is switched off, the
// teleporter camera (child "CameraName") jumps to the player camera and becomes active, and the
// borders come in; the camera eases back to its own place looking at the player. There the
// teleporter's Audio and animation (child "AnimationName") start; at "EraseFrame" the player
// object is destroyed and "PlayerEventId" is raised, and when the animation stops the scenario
// ends with the borders still in. The animation is not rewound: use a teleporter of its own.
//
// A teleporter without a usable camera switches nothing, prints one line and ends. One without
// an animation (or with one that has no frames) removes the player at once after the glide.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/base/math/Vec3.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char TelePlayerOutScenario[] = "TelePlayerOutScenario";
}

class Animation3D;
class Audio;

class TelePlayerOutScenario : public Scenario<TelePlayerOutScenario, ComponentNames::TelePlayerOutScenario>
{
public:
    void Update(float dt) override;

    static void BuildFields();

    const std::string& GetAnimationName() const { return AnimationName; }
    // After start, takes the first child of the name that has an Animation3D.
    void SetAnimationName(const std::string& name);
    const std::string& GetCameraName() const { return CameraName; }
    // After start, takes the first child of the name; during the glide its place becomes the end.
    void SetCameraName(const std::string& name);
    int32_t GetEraseFrame() const { return EraseFrame; }
    void SetEraseFrame(int32_t v) { EraseFrame = v < 0 ? 0 : v; }
    Vec3 GetCameraPosition() const { return CameraPosition; }
    void SetCameraPosition(const Vec3& v) { CameraPosition = v; }
    float GetCameraTransitionTime() const { return CameraTransitionTime; }
    void SetCameraTransitionTime(float v) { CameraTransitionTime = v < 0.0f ? 0.0f : v; }
    float GetCurrentTransitTimer() const { return CurrentTransitTimer; }
    void SetCurrentTransitTimer(float v) { CurrentTransitTimer = v; }

    std::string AnimationName;
    std::string CameraName;
    std::string PlayerCameraName;
    std::string PlayerObjectName;
    std::string PlayerPosObjName; // kept for the scene files; not used
    std::string PlayerWeaponsName = "GunEmplacSys";
    int32_t EraseFrame = 0;
    Vec3 CameraPosition; // world; where the glide ends
    float CameraTransitionTime = 0.0f;
    float CurrentTransitTimer = -1.0f;
    std::string PlayerEventId = "PlayerRemoved";

    CompHandle<Animation3D> AnimationHandle;
    GameObjectHandle CameraHandle;
    GameObjectHandle PlayerHandle;
    CompHandle<Audio> AudioHandle;
    // The player object has been destroyed by this run.
    bool PlayerErased = false;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override;

private:
    void Glide(float dt);
    void Erase();
};
