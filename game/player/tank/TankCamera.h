#pragma once
// The free-aim tank's third-person camera rig. Its own object rides on the turret's view point
// "TurretView" and turns with the mouse's sideways motion; the pivot "TankCamY" below it pitches
// with the mouse's up and down motion within "YViewLimitLower" and "YViewLimitUpper"; the camera
// "PlayerTankCam" below that sits behind the rig on its local -z axis. The field of view runs
// from "MinFOV" at standstill to "MaxFOV" at the tank's top speed, and a wall (layer 0) behind the
// rig nearer than the camera pulls the camera in front of it.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/camera/Camera.h"

class TankController;

namespace ComponentNames
{
inline constexpr char TankCamera[] = "TankCamera";
}

class TankCamera : public GameComponent<TankCamera, ComponentNames::TankCamera>
{
public:
    // Finds "TankCamY", "TurretView", "PlayerTankCam" (its Camera and Transform; its distance
    // behind the rig becomes the desired distance) and the TankController of "TankPlayer".
    // Whatever is missing leaves its handle empty, and the steps that need it do nothing.
    void Init() override;
    // Holds the mouse (Input::CursorLock) while the tank lives: the view turns on the mouse's own
    // motion, which goes on at the screen's edge; the defeat screen gets the pointer back.
    void Update(float dt) override;
    void OnDestroy() override;

    // Yaw of the rig and pitch of "TankCamY" from this frame's mouse motion; a pitch that would
    // leave the limits is dropped whole.
    void MouseLook(float dt);
    // Pulls the camera in ahead of a layer-0 collider behind the rig, or back to its full distance.
    void AvoidObstacles();

    // Fields after "Active": "YViewLimitLower", "YViewLimitUpper" (radians), "CamRotSpd",
    // "MinFOV", "MaxFOV" (degrees).
    static void BuildFields();

    float GetYViewLimitLower() const { return YViewLimitLower; }
    void SetYViewLimitLower(float v) { YViewLimitLower = v; }
    float GetYViewLimitUpper() const { return YViewLimitUpper; }
    void SetYViewLimitUpper(float v) { YViewLimitUpper = v; }
    float GetCamRotSpd() const { return CamRotSpd; }
    void SetCamRotSpd(float v) { CamRotSpd = v; }
    float GetMinFOV() const { return MinFOV; }
    void SetMinFOV(float v) { MinFOV = v; }
    float GetMaxFOV() const { return MaxFOV; }
    void SetMaxFOV(float v) { MaxFOV = v; }

    float YViewLimitLower = -1.0f;
    float YViewLimitUpper = 1.5707964f;
    float CamRotSpd = 1.0f;
    float MinFOV = 59.994f;
    float MaxFOV = 59.994f;

    GameObjectHandle TurretView;
    GameObjectHandle OwnObject;
    GameObjectHandle PitchPivot; // "TankCamY"
    // Held by handle and resolved at each use, so a tank destroyed mid-scene is simply not read.
    CompHandle<TankController> Tank;
    CompHandle<Transform> CameraTransform;
    CompHandle<Camera> CameraLens;
    float DesiredDistance = 10.0f;
    float PullIn = 0.0f; // how far the camera has been moved forward along its own z axis
};
