/*
 * Keeps a third-person camera on the turret and in front of walls. Init resolves the handles and
 * reads the camera's resting distance; Update then turns the rig by the mouse, moves it to the
 * view point, sets the field of view from the tank's speed and lastly corrects the camera's
 * distance. DesiredDistance and PullIn link Init with AvoidObstacles: their difference is how far
 * back the camera stands.
 */
#include "game/player/tank/TankCamera.h"

#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/input/Input.h"
#include "engine/core/components/Registration.h"
#include "engine/base/math/MathUtil.h"
#include "game/player/tank/TankController.h"

#include <algorithm>

REGISTER_COMPONENT(TankCamera);

namespace
{
constexpr int32_t WallLayer = 0;
using tank::TransformOf;
} // namespace

void TankCamera::Init()
{
    const GameObject* owner = GetOwner();
    OwnObject = GameObjectHandle(owner);
    PitchPivot = FindGameObjectHandle("TankCamY");
    TurretView = FindGameObjectHandle("TurretView");
    const GameObject* camera = FindGameObject("PlayerTankCam");
    CameraLens = CompHandle<Camera>(camera ? camera->GetCamera() : nullptr);
    CameraTransform = CompHandle<Transform>(camera ? camera->GetTransform() : nullptr);
    // The camera sits at negative z, so a local z of -10 becomes a distance of 10. PullIn restarts
    // at 0 because this reading counts as the unpulled position.
    if (const Transform* placed = CameraTransform.Get())
        DesiredDistance = -placed->Position.z;
    PullIn = 0.0f;
    const GameObject* tank = FindGameObject("TankPlayer");
    Tank = CompHandle<TankController>(tank ? tank->Get<TankController>() : nullptr);
}

void TankCamera::Update(float dt)
{
    const TankController* driven = Tank.Get();
    Input::CursorLock = driven && driven->IsActive() && driven->GetTankHealth() > 0;
    MouseLook(dt);
    Transform* own = TransformOf(OwnObject);
    if (const Transform* view = TransformOf(TurretView); own && view)
        own->SetWorldPosition(view->GetWorldPosition());
    Camera* lens = CameraLens.Get();
    const TankController* tank = Tank.Get();
    if (lens && tank)
    {
        // Through the stored reciprocal: a top speed of 0 gives MinFOV, not a division by zero.
        const float fov = tank->GetSpeed() * tank->GetInvMaxSpeed() * (MaxFOV - MinFOV) + MinFOV;
        // MinFOV 60 and MaxFOV 80 at half of top speed give 70 degrees, about 1.22 radians; the
        // clamp works in radians.
        lens->FieldOfVision = std::clamp(fov * DegToRad, Camera::MinFieldOfView, Camera::MaxFieldOfView);
    }
    // Comes after the rig has moved, because the ray starts at the rig's position.
    AvoidObstacles();
}

void TankCamera::OnDestroy()
{
    // The lock is shared input state that outlives this component, so it is released here.
    Input::CursorLock = false;
}

void TankCamera::MouseLook(float dt)
{
    const float dx = static_cast<float>(Input::MouseDeltaX);
    const float dy = static_cast<float>(Input::MouseDeltaY);
    if (Transform* own = TransformOf(OwnObject))
        own->RotateRadians(0.0f, dx * dt * CamRotSpd, 0.0f);
    Transform* pivot = TransformOf(PitchPivot);
    if (!pivot)
        return;
    const float p = dy * dt * CamRotSpd;
    const float e = QuaternionToEuler(pivot->Rotation).x;
    // The lower limit itself is allowed, the upper is not. With the upper limit at 1.57, a pitch
    // of 1.5 and a step of 0.1 would give 1.6, so the pivot stays at 1.5.
    if (YViewLimitUpper > e + p && e + p >= YViewLimitLower)
        pivot->RotateRadians(p, 0.0f, 0.0f);
}

void TankCamera::AvoidObstacles()
{
    Transform* camera = CameraTransform.Get();
    const Transform* own = TransformOf(OwnObject);
    if (!camera || !own)
        return;
    const Ray ray{own->GetWorldPosition(), -camera->GetWorldForward()};
    float hit = 3.4028235e38f;
    if (Engine::Instance()->Collisions.Raycast(WallLayer, ray, hit) && DesiredDistance > hit)
    {
        const float pull = DesiredDistance - hit;
        // Moves by the change alone, since the camera already stands PullIn forward. A distance of
        // 10 and a wall at 6 give a pull of 4; with 1 already applied, the camera moves 3.
        camera->TranslateLocal(0.0f, 0.0f, pull - PullIn);
        PullIn = pull;
    }
    else
    {
        // Takes back the whole pull once; with PullIn at 0, later clear frames move nothing.
        camera->TranslateLocal(0.0f, 0.0f, -PullIn);
        PullIn = 0.0f;
    }
}

void TankCamera::BuildFields()
{
    using T = TankCamera;
    using namespace FieldText;
    auto plainFloat = [](const char* name, float (T::*get)() const, void (T::*set)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
    plainFloat("YViewLimitLower", &T::GetYViewLimitLower, &T::SetYViewLimitLower);
    plainFloat("YViewLimitUpper", &T::GetYViewLimitUpper, &T::SetYViewLimitUpper);
    plainFloat("CamRotSpd", &T::GetCamRotSpd, &T::SetCamRotSpd);
    plainFloat("MinFOV", &T::GetMinFOV, &T::SetMinFOV);
    plainFloat("MaxFOV", &T::GetMaxFOV, &T::SetMaxFOV);
}
