#pragma once
// Glides a cinematic camera between the player's view and a fixed shot. "FromPlayer" set: the
// player is switched off, the camera starts at the player camera, becomes active, the borders
// come in, and over "CameraTransitionTime" the camera glides to its own place while its gaze goes
// from the player's focus object to "LookAtObjectName"; then it ends, leaving all as it is.
// "FromPlayer" clear: the way back, after which the player, its camera and the borders return.
//
// A cinematic that cannot run (its camera or look-at object missing, the player's camera or
// focus object missing on the way back, or one of them gone during the glide) prints one line,
// gives the player back what it took, and ends, so neither the player nor the script is stuck.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"
#include "game/rules/Scenario.h"

#include <string>

namespace ComponentNames
{
inline constexpr char CinematicScenario[] = "CinematicScenario";
}

class CinematicScenario : public Scenario<CinematicScenario, ComponentNames::CinematicScenario>
{
public:
    void Start();
    void Update(float dt) override;

    static void BuildFields();

    bool GetFromPlayer() const { return FromPlayer; }
    void SetFromPlayer(bool v) { FromPlayer = v; }
    const std::string& GetLookAtObjectName() const { return LookAtObjectName; }
    void SetLookAtObjectName(const std::string& v) { LookAtObjectName = v; }
    const std::string& GetCameraName() const { return CameraName; }
    // After start, finds the camera again (see the lookup of Init).
    void SetCameraName(const std::string& name);
    bool GetGlobalCamera() const { return GlobalCamera; }
    void SetGlobalCamera(bool v) { GlobalCamera = v; }
    const std::string& GetPlayerCameraName() const { return PlayerCameraName; }
    void SetPlayerCameraName(const std::string& v) { PlayerCameraName = v; }
    const std::string& GetPlayerObjectName() const { return PlayerObjectName; }
    void SetPlayerObjectName(const std::string& v) { PlayerObjectName = v; }
    const std::string& GetPlayerCamPosObjName() const { return PlayerCamPosObjName; }
    void SetPlayerCamPosObjName(const std::string& v) { PlayerCamPosObjName = v; }
    const std::string& GetPlayerWeaponsName() const { return PlayerWeaponsName; }
    void SetPlayerWeaponsName(const std::string& v) { PlayerWeaponsName = v; }
    const std::string& GetPlayerTankName() const { return PlayerTankName; }
    void SetPlayerTankName(const std::string& v) { PlayerTankName = v; }
    Vec3 GetCameraPosition() const { return CameraPosition; }
    void SetCameraPosition(const Vec3& v) { CameraPosition = v; }
    Vec3 GetCameraDelta() const { return CameraDelta; }
    void SetCameraDelta(const Vec3& v) { CameraDelta = v; }
    float GetCameraTransitionTime() const { return CameraTransitionTime; }
    void SetCameraTransitionTime(float v) { CameraTransitionTime = v < 0.0f ? 0.0f : v; }
    float GetCurrentTransitTimer() const { return CurrentTransitTimer; }
    void SetCurrentTransitTimer(float v) { CurrentTransitTimer = v; }

    bool FromPlayer = false;
    std::string LookAtObjectName;
    std::string CameraName;
    bool GlobalCamera = false;
    std::string PlayerCameraName;
    std::string PlayerObjectName;
    std::string PlayerCamPosObjName;
    std::string PlayerWeaponsName = "GunEmplacSys";
    std::string PlayerTankName = "TankPlayer";
    Vec3 CameraPosition; // world
    Vec3 CameraDelta;    // world; into the cinematic, where the glide starts
    float CameraTransitionTime = 0.0f;
    float CurrentTransitTimer = -1.0f;

    CompHandle<Transform> LookAtHandle;
    CompHandle<Transform> PlayerCamPosHandle;
    GameObjectHandle CameraHandle;
    GameObjectHandle PlayerHandle;
    GameObjectHandle PlayerCameraHandle;
    // This run switched the player off (so a failure switches it back on).
    bool PlayerSwitchedOff = false;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override { Start(); }

private:
    void FindCameraAndTarget();
    void StartIntoCinematic();
    void StartBackToPlayer();
    void UpdateIntoCinematic(float dt);
    void UpdateBackToPlayer(float dt);
    void SwitchPlayerOff(GameObject& player);
    void HandBack();
    // Gaze: from a toward b by f, both world points taken into the camera's parent space.
    void LookBetween(Transform& camera, const Transform& a, const Transform& b, float f) const;
    // The failure path: one line naming what is missing, the player given back, the end.
    void Abandon(const char* what, const std::string& name);
};
