/*
 * Moves a camera along a straight line between the player's view and a fixed shot while its gaze
 * slides from one point to another. OnInit finds the camera and the look-at object, Start picks
 * the direction from FromPlayer and checks what it needs, and Update then advances the glide by
 * CurrentTransitTimer until it reaches CameraTransitionTime. The timer is the shared switch:
 * negative means no glide is running, and a successful start sets it to 0. A run finishes through
 * EndScenario, either on arrival or by way of Abandon, which first returns the player where
 * needed.
 */
#include "game/scenarios/cinematic/CinematicScenario.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/camera/Camera.h"
#include "game/rules/CineMgr.h"
#include "game/scenarios/cinematic/CinematicPlayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

REGISTER_COMPONENT(CinematicScenario);

namespace
{
constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
} // namespace

void CinematicScenario::OnInit()
{
    // The lookup must come first, because Start reads the handles it fills and abandons the run
    // when the camera is missing.
    FindCameraAndTarget();
    if (IsTriggered)
        Start();
}

void CinematicScenario::FindCameraAndTarget()
{
    // Shared by both lookups. On the way in it records where the camera stands as the end of the
    // glide; an object without a Camera is left alone.
    auto takeCamera = [this](GameObject& object)
    {
        if (!object.GetCamera())
            return;
        if (IsTriggered)
            MakeActiveCamera(&object);
        if (FromPlayer)
            CameraPosition = WorldPositionNow(object.GetTransform());
    };
    // The global lookup takes the camera object only if it carries a Camera, and then never looks
    // at the siblings.
    if (GlobalCamera)
    {
        GameObjectHandle camera = FindGameObjectHandle(CameraName);
        if (GameObject* object = camera.Get(); object && object->GetCamera())
        {
            CameraHandle = camera;
            takeCamera(*object);
        }
        if (const GameObject* target = FindGameObjectHandle(LookAtObjectName).Get())
            LookAtHandle = CompHandle<Transform>(target->GetTransform());
        return;
    }
    std::vector<GameObject*> candidates;
    SiblingsOf(GetOwner(), candidates);
    // A later match replaces an earlier one.
    for (GameObject* object : candidates)
    {
        // The camera name is tested first, so an object matching both names counts as the camera
        // and not as the look-at object.
        if (object->Name == CameraName)
        {
            CameraHandle = HandleOf(*object);
            takeCamera(*object);
        }
        else if (object->Name == LookAtObjectName)
            LookAtHandle = CompHandle<Transform>(object->GetTransform());
    }
}

void CinematicScenario::Start()
{
    // Cleared for each run, so that Abandon does not give back a player this run has not taken
    // yet.
    PlayerSwitchedOff = false;
    if (FromPlayer)
        StartIntoCinematic();
    else
        StartBackToPlayer();
}

// Remembers the player before freezing it, so HandBack can reach the same object later without a
// search by name.
void CinematicScenario::SwitchPlayerOff(GameObject& player)
{
    PlayerHandle = HandleOf(player);
    FreezePlayer(player, PlayerWeaponsName, true);
    // The tank stays in view, frozen: its parts are switched back on under a switched-off root.
    if (Transform* tank = FindBelow(&player, PlayerTankName))
        if (GameObject* tankObject = tank->GetOwner())
            tankObject->SetChildrenActive(true);
    PlayerSwitchedOff = true;
}

void CinematicScenario::StartIntoCinematic()
{
    // Checked before the player is touched, so a failure leaves the player as it was.
    GameObject* camera = CameraHandle.Get();
    if (!camera || !camera->GetCamera())
        return Abandon("camera", CameraName);
    // An empty name means no look-at object is wanted, and the glide then moves the camera without
    // steering its gaze. A name that was given but not found is a failure.
    if (!LookAtObjectName.empty() && !LookAtHandle.Get())
        return Abandon("look-at object", LookAtObjectName);
    Transform* playerCamera = nullptr;
    // The way in also runs without a player: both ends of the glide are then the camera's own
    // place, so it stands still until the time is up.
    if (GameObject* player = FindGameObject(PlayerObjectName))
    {
        playerCamera = FindBelow(player, PlayerCameraName);
        Transform* focus = FindBelow(player, PlayerCamPosObjName);
        // Tested before SwitchPlayerOff, so abandoning here leaves the player untouched. A missing
        // player camera is tolerated and only drops the starting point.
        if (!focus)
            return Abandon("player focus object", PlayerCamPosObjName);
        PlayerCamPosHandle = CompHandle<Transform>(focus);
        SwitchPlayerOff(*player);
    }
    Transform* cameraTransform = camera->GetTransform();
    // The camera's own place has to be read before the camera is moved to the player's view below;
    // read afterwards, start and end would be the same point.
    CameraPosition = WorldPositionNow(cameraTransform);
    if (playerCamera)
    {
        cameraTransform->SetWorldPosition(WorldPositionNow(playerCamera));
        CameraDelta = WorldPositionNow(cameraTransform);
    }
    else
        CameraDelta = CameraPosition;
    if (const Transform* target = LookAtHandle.Get())
        cameraTransform->LookAt(target->GetWorldPosition(), Up);
    MakeActiveCamera(camera);
    CineMgr::Instance().Play(1.0f);
    // Leaving the negative range is what lets the updates run, so this comes after the last check
    // that can abandon the start.
    CurrentTransitTimer = 0.0f;
}

void CinematicScenario::StartBackToPlayer()
{
    GameObject* camera = CameraHandle.Get();
    if (!camera || !camera->GetCamera())
        return Abandon("camera", CameraName);
    if (!LookAtHandle.Get())
        return Abandon("look-at object", LookAtObjectName);
    GameObjectHandle playerHandle = FindGameObjectHandle(PlayerObjectName);
    GameObject* player = playerHandle.Get();
    if (!player)
        return Abandon("player object", PlayerObjectName);
    // Stored ahead of the remaining checks, so Abandon can hand this player back without looking
    // it up again.
    PlayerHandle = playerHandle;
    Transform* playerCamera = FindBelow(player, PlayerCameraName);
    if (!playerCamera)
        return Abandon("player camera", PlayerCameraName);
    Transform* focus = FindBelow(player, PlayerCamPosObjName);
    if (!focus)
        return Abandon("player focus object", PlayerCamPosObjName);
    Transform* cameraTransform = camera->GetTransform();
    // On the way back this is the start of the glide, not its end as on the way in. The end is the
    // player camera, read again in each update.
    CameraPosition = cameraTransform->GetWorldPosition();
    cameraTransform->LookAt(LookAtHandle.Get()->GetWorldPosition(), Up);
    MakeActiveCamera(camera);
    // Freezes the player here too, so it stays off during the glide even if no way in ran before.
    // HandBack switches it on again.
    FreezePlayer(*player, PlayerWeaponsName, false);
    PlayerSwitchedOff = true;
    PlayerCameraHandle = HandleOf(*playerCamera->GetOwner());
    PlayerCamPosHandle = CompHandle<Transform>(focus);
    CurrentTransitTimer = 0.0f;
}

void CinematicScenario::Update(float dt)
{
    if (!IsTriggered)
        return;
    if (FromPlayer)
        UpdateIntoCinematic(dt);
    else
        UpdateBackToPlayer(dt);
}

// One step of the way in. The clamped timer gives the fraction f: with a time of 2 and the timer
// at 1.5, a dt of 0.1 gives 1.6 and f = 0.8, while a dt of 0.7 gives exactly 2 and f = 1.
void CinematicScenario::UpdateIntoCinematic(float dt)
{
    // A zero-length glide arrives in its first update rather than never.
    if (CurrentTransitTimer < 0.0f ||
        (CurrentTransitTimer >= CameraTransitionTime && CameraTransitionTime > 0.0f))
        return;
    GameObject* camera = CameraHandle.Get();
    if (!camera)
        return Abandon("camera", CameraName);
    Transform* cameraTransform = camera->GetTransform();
    TransformSystem::Instance()->UpdateWorldMatrixNow(cameraTransform);
    CurrentTransitTimer = std::min(CurrentTransitTimer + dt, CameraTransitionTime);
    // With a time of 0 the fraction is set to 1 directly, which avoids dividing by zero and puts
    // the camera at its goal at once.
    const float f = CameraTransitionTime > 0.0f ? CurrentTransitTimer / CameraTransitionTime : 1.0f;
    cameraTransform->SetWorldPosition(Vec3Lerp(CameraDelta, CameraPosition, f));
    const Transform* target = LookAtHandle.Get();
    const Transform* focus = PlayerCamPosHandle.Get();
    // Aims after the move, so the gaze is taken from the camera's new place. If either point is
    // absent, the position still glides and the aim is left as it is.
    if (target && focus)
        LookBetween(*cameraTransform, *focus, *target, f);
    // An exact comparison works because std::min returns CameraTransitionTime itself once the
    // timer would reach or pass it.
    if (CurrentTransitTimer == CameraTransitionTime)
        EndScenario();
}

// One step of the way back. Arrival is handled before the objects are looked at, so the last step
// needs neither the look-at nor the focus object.
void CinematicScenario::UpdateBackToPlayer(float dt)
{
    if (CurrentTransitTimer < 0.0f)
        return;
    CurrentTransitTimer += dt;
    // Also catches a time of 0 in the first update, so the division further down is reached only
    // with a time above 0.
    if (CurrentTransitTimer >= CameraTransitionTime)
    {
        HandBack();
        EndScenario();
        return;
    }
    GameObject* playerCamera = PlayerCameraHandle.Get();
    const Transform* target = LookAtHandle.Get();
    const Transform* focus = PlayerCamPosHandle.Get();
    GameObject* camera = CameraHandle.Get();
    // Any of the four may have been destroyed since the start. The message names the first one
    // missing, in the order camera, player camera, look-at object, focus object.
    if (!playerCamera || !target || !focus || !camera)
        return Abandon("object of the glide", !camera ? CameraName : !playerCamera ? PlayerCameraName
                                                               : !target         ? LookAtObjectName
                                                                                 : PlayerCamPosObjName);
    const float f = CurrentTransitTimer / CameraTransitionTime;
    // Read anew in each update, so the glide still meets the player camera if that has moved
    // meanwhile.
    const Vec3 p = WorldPositionNow(playerCamera->GetTransform());
    Transform* cameraTransform = camera->GetTransform();
    cameraTransform->SetWorldPosition(Vec3Lerp(CameraPosition, p, f));
    // The points are swapped against the way in: the gaze leaves the look-at object and reaches
    // the player's focus. With a time of 4 and the timer at 1, f is 0.25, a quarter of the way.
    LookBetween(*cameraTransform, *target, *focus, f);
}

// Blends the two points and not two rotations: the point looked at travels a straight line from a
// (f = 0) to b (f = 1), and the camera is aimed at it afresh in each step.
void CinematicScenario::LookBetween(Transform& camera, const Transform& a, const Transform& b, float f) const
{
    const Vec3 from = camera.IntoParentSpace(a.GetWorldPosition());
    const Vec3 to = camera.IntoParentSpace(b.GetWorldPosition());
    camera.LookAt(Vec3Lerp(from, to, f), Up);
}

void CinematicScenario::HandBack()
{
    if (GameObject* player = PlayerHandle.Get())
        ThawPlayer(*player, PlayerWeaponsName);
    GameObject* playerCamera = PlayerCameraHandle.Get();
    // The way in never fills PlayerCameraHandle, so when that run is abandoned the camera is found
    // by name below the player. If that fails too, MakeActiveCamera takes the null and changes
    // nothing.
    if (!playerCamera)
        if (GameObject* player = PlayerHandle.Get())
            if (Transform* found = FindBelow(player, PlayerCameraName))
                playerCamera = found->GetOwner();
    MakeActiveCamera(playerCamera);
    CineMgr::Instance().Stop(1.0f);
}

void CinematicScenario::Abandon(const char* what, const std::string& name)
{
    std::printf("Cinematic %s: no %s \"%s\"; the player takes over\n", ScenarioStringId.c_str(), what, name.c_str());
    // Only what this run took (or, on the way back, what the way in took) is given back.
    if (PlayerSwitchedOff || !FromPlayer)
    {
        // The way back can fail before it has stored the player, for instance on a missing camera,
        // so the player is looked up by name here.
        if (!PlayerHandle.Get())
            PlayerHandle = FindGameObjectHandle(PlayerObjectName);
        HandBack();
    }
    // Reached whether or not a player was given back, so whatever waits for this scenario's end is
    // not held up.
    EndScenario();
}

void CinematicScenario::SetCameraName(const std::string& name)
{
    CameraName = name;
    // Before the start the name is only stored, and the lookup in OnInit uses it.
    if (!Started)
        return;
    if (GlobalCamera)
    {
        GameObject* object = FindGameObject(name);
        if (!object || !object->GetCamera())
            return;
        if (IsTriggered)
            MakeActiveCamera(object);
        if (FromPlayer)
            CameraPosition = WorldPositionNow(object->GetTransform());
        return;
    }
    std::vector<GameObject*> candidates;
    SiblingsOf(GetOwner(), candidates);
    for (GameObject* object : candidates)
    {
        if (object->Name != name)
            continue;
        CameraHandle = HandleOf(*object);
        // The position is taken again only while a triggered glide has not arrived. With a time of
        // 3 and the timer at 3 the shot is over and CameraPosition stays as it was.
        if (IsTriggered && CurrentTransitTimer < CameraTransitionTime)
        {
            // On the way back an object without a Camera is refused here, before its place can
            // become the start of the glide.
            if (!FromPlayer && !MakeActiveCamera(object))
                return;
            CameraPosition = WorldPositionNow(object->GetTransform());
        }
        return;
    }
}

void CinematicScenario::BuildFields()
{
    using C = CinematicScenario;
    AddIsTriggeredField();
    AddBoolField("FromPlayer", &C::GetFromPlayer, &C::SetFromPlayer);
    AddTextField("LookAtObjectName", &C::GetLookAtObjectName, &C::SetLookAtObjectName);
    AddTextField("CameraName", &C::GetCameraName, &C::SetCameraName);
    AddBoolField("GlobalCamera", &C::GetGlobalCamera, &C::SetGlobalCamera);
    AddTextField("PlayerCameraName", &C::GetPlayerCameraName, &C::SetPlayerCameraName);
    AddTextField("PlayerObjectName", &C::GetPlayerObjectName, &C::SetPlayerObjectName);
    AddTextField("PlayerCamPosObjName", &C::GetPlayerCamPosObjName, &C::SetPlayerCamPosObjName);
    AddTextField("PlayerWeaponsName", &C::GetPlayerWeaponsName, &C::SetPlayerWeaponsName);
    AddTextField("PlayerTankName", &C::GetPlayerTankName, &C::SetPlayerTankName);
    AddVec3Field("CameraPosition", &C::GetCameraPosition, &C::SetCameraPosition);
    AddVec3Field("CameraDelta", &C::GetCameraDelta, &C::SetCameraDelta);
    // The setter raises a negative time to 0, which both directions treat as arriving in the first
    // update.
    AddFloatField("CameraTransitionTime", &C::GetCameraTransitionTime, &C::SetCameraTransitionTime);
    // Its default of -1 keeps the updates idle; a successful start overwrites any value set here
    // with 0.
    AddFloatField("CurrentTransitTimer", &C::GetCurrentTransitTimer, &C::SetCurrentTransitTimer);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
