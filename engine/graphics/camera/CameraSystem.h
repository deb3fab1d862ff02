#pragma once
// Cameras, the active camera and the current view.

#include "engine/core/components/System.h"
#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Vec3.h"
#include "engine/graphics/camera/Camera.h"

#include <cstdint>

// The view of the last camera that was active: its world placement and its lens. The eye comes
// first, so the view's address is also the eye's.
struct CameraView
{
    Vec3 Eye{0.0f, 0.0f, 0.0f};
    Vec3 Up{0.0f, 1.0f, 0.0f};
    Vec3 Forward{0.0f, 0.0f, 1.0f};
    Vec3 Right{1.0f, 0.0f, 0.0f};
    float FieldOfView = Camera::DefaultFieldOfView; // radians
    float NearClip = Camera::DefaultNearClip;
    float FarClip = Camera::DefaultFarClip;
    Matrix4 World; // of the active camera's Transform
};

// Owns every Camera of the scene (pool of stable elements, free stack, paused flag), remembers
// the active one and keeps the CameraView. Once per frame, paused or not, it hands the active
// camera's view and projection to the graphics front-end; with no usable camera the front-end
// gets the default view and the CameraView keeps its last values.
class CameraSystem : public System<CameraSystem, Camera>
{
public:
    CameraSystem();

    CameraView View;
    int32_t ActiveCamera = -1; // pool index, -1 for none

    // Once at engine start-up: the view's default lens and an identity world matrix.
    void Init();

    // A new camera for the object (the last freed slot first) with the default lens. The first
    // camera added while none is active becomes the active one.
    Camera* Add(int32_t owner);
    // The registry factory of "Camera": Add on the current system; null without one.
    static Component* Create(int32_t owner);
    // Flags cleared and index freed; a free slot is left alone. When the active camera goes,
    // the alive camera with the highest index takes over (or none).
    void Remove(int32_t index);
    // Takes effect at the next Update, which overrides a camera that is not alive and active.
    void SetActiveCamera(int32_t index) { ActiveCamera = index; }
    // Chooses the active camera, copies its view and hands view and projection to Graphics.
    void Update(float dt);
    // Every camera destroyed and none active; the view keeps its values.
    void Clear();

    // The current view (its eye first).
    const CameraView* GetEyePosition() const { return &View; }
    // The camera at a pool index, or null outside the pool.
    Camera* ComponentAt(int32_t index) { return GetAt(index); }

private:
    bool IsUsable(int32_t index);
};

// The engine's camera system (the newest one while a test keeps its own), or null.
CameraSystem* GetCameraSystem();
// The current view of the camera system; the default view when there is none.
CameraView CurrentCameraView();
// Whether a camera is active and usable: without one the frame shows only its clear colour
// and the GUI.
bool HasActiveCamera();
