/*
 * Keeps one camera of the pool active and turns its Transform and lens into the view the renderer
 * draws with. Add and Remove adjust ActiveCamera as cameras come and go, SetActiveCamera stores an
 * index unchecked, and Update settles the choice before it fills View and calls Graphics. The free
 * functions at the end read that state through the current system and cope with there being none.
 */
#include "engine/graphics/camera/CameraSystem.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Graphics.h"

CameraSystem::CameraSystem() : System(SystemIndex::Camera) {}

void CameraSystem::Init()
{
    View.FieldOfView = Camera::DefaultFieldOfView;
    View.NearClip = Camera::DefaultNearClip;
    View.FarClip = Camera::DefaultFarClip;
    View.World = Matrix4Identity();
}

Camera* CameraSystem::Add(int32_t owner)
{
    Camera& camera = AddEntry(owner);
    camera.Init(owner);
    if (ActiveCamera == -1)
        ActiveCamera = camera.Index;
    return &camera;
}

Component* CameraSystem::Create(int32_t owner)
{
    CameraSystem* system = Instance();
    return system ? system->Add(owner) : nullptr;
}

void CameraSystem::Remove(int32_t index)
{
    // FreeEntry stands first so the slot is freed whichever camera it held; the search below runs
    // only when that was the active one.
    if (!FreeEntry(index) || index != ActiveCamera)
        return;
    // Only the alive flag counts here; the next Update skips an inactive one.
    ActiveCamera = -1;
    for (int32_t i = Count(); i-- > 0;)
        if (Pool[static_cast<size_t>(i)].Alive)
        {
            ActiveCamera = i;
            break;
        }
}

bool CameraSystem::IsUsable(int32_t index)
{
    const Camera* camera = GetAt(index);
    return camera && camera->IsAliveAndActive();
}

void CameraSystem::Update(float)
{
    // A usable choice is kept even when a higher index is usable too. Only an unusable one, such
    // as -1 or a deactivated camera, starts the search from the top.
    if (!IsUsable(ActiveCamera))
    {
        ActiveCamera = -1;
        for (int32_t i = Count(); i-- > 0;)
            if (IsUsable(i))
            {
                ActiveCamera = i;
                break;
            }
    }
    const Camera* camera = GetAt(ActiveCamera);
    const GameObject* owner = camera ? camera->GetOwner() : nullptr;
    const Transform* transform = owner ? owner->GetTransform() : nullptr;
    if (!transform)
    {
        // The origin, then right, up and forward along x, y and z. View is not written, so
        // CurrentCameraView still gives the last camera's values.
        Graphics::SetCamera({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        Graphics::SetProjection(Camera::DefaultFieldOfView, Camera::DefaultNearClip, Camera::DefaultFarClip);
        return;
    }
    View.Eye = transform->GetWorldPosition();
    View.Forward = transform->GetWorldForward();
    View.Up = transform->GetWorldUp();
    View.Right = transform->GetWorldRight();
    View.FieldOfView = camera->FieldOfVision;
    View.NearClip = camera->NearClipDist;
    View.FarClip = camera->FarClipDist;
    View.World = transform->GetWorldMatrix();
    Graphics::SetCamera(View.Eye, View.Right, View.Up, View.Forward);
    Graphics::SetProjection(View.FieldOfView, View.NearClip, View.FarClip);
}

void CameraSystem::Clear()
{
    ClearPool();
    ActiveCamera = -1;
}

CameraSystem* GetCameraSystem()
{
    return CameraSystem::Instance();
}

CameraView CurrentCameraView()
{
    const CameraSystem* system = GetCameraSystem();
    return system ? system->View : CameraView();
}

bool HasActiveCamera()
{
    CameraSystem* system = GetCameraSystem();
    // ActiveCamera can go stale between two Updates, so the flags are read again here.
    const Camera* camera = system ? system->ComponentAt(system->ActiveCamera) : nullptr;
    return camera && camera->IsAliveAndActive();
}
