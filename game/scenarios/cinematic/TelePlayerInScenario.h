#pragma once
// The player's arrival through a teleporter. On its trigger the teleporter camera (child
// "CameraName") becomes active, the borders come in and the teleporter animation (child
// "AnimationName") plays from frame 0 with the teleporter's own Audio. At "SpawnFrame" the player
// prefab is spawned switched off, its "PlayerPosObjName" object at the teleporter plus
// "SpawnOffset", its "PlayerCamPosObjName" object on the teleporter, and "PlayerEventId" is raised;
// the camera then glides to the player camera looking at the player, hands over to the player
// camera, the borders go out, and the scenario ends.
//
// A teleporter whose animation has no frames spawns at once. A spawn that cannot finish (an empty
// prefab, a part of the player missing) or a glide that loses its objects prints one line, hands
// over what there is and ends, so the script goes on.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char TelePlayerInScenario[] = "TelePlayerInScenario";
}

class Animation3D;
class Audio;

class TelePlayerInScenario : public Scenario<TelePlayerInScenario, ComponentNames::TelePlayerInScenario>
{
public:
    void Update(float dt) override;

    static void BuildFields();

    const std::string& GetAnimationName() const { return AnimationName; }
    // After start, takes the first child of the name that has an Animation3D.
    void SetAnimationName(const std::string& name);
    const std::string& GetCameraName() const { return CameraName; }
    // After start, takes the first child of the name (see the class comment of the Init lookup).
    void SetCameraName(const std::string& name);
    uint32_t GetPlayerPrefab() const { return PlayerPrefab; }
    void SetPlayerPrefab(uint32_t v) { PlayerPrefab = v; }
    int32_t GetSpawnFrame() const { return SpawnFrame; }
    void SetSpawnFrame(int32_t v) { SpawnFrame = v < 0 ? 0 : v; }
    Vec3 GetSpawnOffset() const { return SpawnOffset; }
    void SetSpawnOffset(const Vec3& v) { SpawnOffset = v; }
    Vec3 GetCameraPosition() const { return CameraPosition; }
    void SetCameraPosition(const Vec3& v) { CameraPosition = v; }
    float GetCameraTransitionTime() const { return CameraTransitionTime; }
    void SetCameraTransitionTime(float v) { CameraTransitionTime = v < 0.0f ? 0.0f : v; }
    float GetCurrentTransitTimer() const { return CurrentTransitTimer; }
    void SetCurrentTransitTimer(float v) { CurrentTransitTimer = v; }

    std::string AnimationName;
    std::string CameraName;
    uint32_t PlayerPrefab = 0; // HashName of the prefab's name
    std::string PlayerCameraName;
    std::string PlayerPosObjName;
    std::string PlayerCamPosObjName;
    int32_t SpawnFrame = 0;
    Vec3 SpawnOffset;    // world
    Vec3 CameraPosition; // world; where the glide starts
    float CameraTransitionTime = 0.0f;
    float CurrentTransitTimer = -1.0f; // below 0 while waiting for the spawn frame
    std::string PlayerEventId = "PlayerSpawned";

    CompHandle<Animation3D> AnimationHandle;
    GameObjectHandle CameraHandle;
    GameObjectHandle PlayerCameraHandle;
    GameObjectHandle PlayerHandle;
    CompHandle<Transform> PlayerPosHandle;
    CompHandle<Audio> AudioHandle;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override;

private:
    void Spawn();
    void HandOver();
    // One line naming what is missing, the player handed over as far as it exists, the end.
    void Abandon(const char* what, const std::string& name);
};
