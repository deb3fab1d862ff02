/*
 * Takes a player out through a teleporter: the view glides from the player's camera back to the
 * teleporter's, then the player is destroyed while an animation runs. OnTriggered freezes the
 * player, remembers the teleporter camera's place and moves that camera to the player's view.
 * Update then calls Glide until CurrentTransitTimer reaches CameraTransitionTime, and Erase after
 * that. Glide's last step starts the sound and the animation, whose frames time Erase.
 */
#include "game/scenarios/cinematic/TelePlayerOutScenario.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/camera/Camera.h"
#include "game/rules/CineMgr.h"
#include "game/scenarios/cinematic/CinematicPlayer.h"

#include <cstdio>
#include <vector>

REGISTER_COMPONENT(TelePlayerOutScenario);

namespace
{
constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
} // namespace

void TelePlayerOutScenario::OnInit()
{
    std::vector<GameObject*> children;
    ChildrenOf(GetOwner(), children);
    for (GameObject* child : children)
    {
        if (child->Name == AnimationName)
            if (Animation3D* animation = child->GetAnimation3D())
                AnimationHandle = CompHandle<Animation3D>(animation);
        // There is no early exit from the loop, so the last child with the name is the one kept.
        if (child->Name == CameraName)
        {
            CameraHandle = HandleOf(*child);
            if (IsTriggered)
                MakeActiveCamera(child);
        }
    }
    Audio* audio = GetOwner() ? GetOwner()->GetAudio() : nullptr;
    // An owner without Audio leaves an empty handle, which Glide tests before playing.
    AudioHandle = audio ? CompHandle<Audio>(audio) : CompHandle<Audio>();
}

void TelePlayerOutScenario::OnTriggered()
{
    // The camera is checked before the player is touched: a departure that cannot be shown
    // leaves the player as it was and lets the script go on.
    GameObject* camera = CameraHandle.Get();
    if (!camera || !camera->GetCamera())
    {
        std::printf("Teleport departure %s: no camera \"%s\"; the player stays\n", ScenarioStringId.c_str(),
                    CameraName.c_str());
        EndScenario();
        return;
    }
    GameObject* player = FindGameObject(PlayerObjectName);
    Transform* playerCamera = nullptr;
    // A missing player does not stop the departure: camera and animation still run, but nothing is
    // erased and PlayerEventId is not queued.
    if (player)
    {
        PlayerHandle = HandleOf(*player);
        playerCamera = FindBelow(player, PlayerCameraName);
        // Off with the rest of the player, but the pick-up wheel keeps answering.
        FreezePlayer(*player, PlayerWeaponsName, true);
    }
    Transform* cameraTransform = camera->GetTransform();
    // Must be read before the camera is moved below: this is the goal of the glide, and afterwards
    // it would be the player camera's place. Without a player camera, start and goal are the same
    // and the view stands still.
    CameraPosition = WorldPositionNow(cameraTransform);
    if (playerCamera)
    {
        cameraTransform->SetWorldPosition(WorldPositionNow(playerCamera));
        if (player)
            cameraTransform->LookAt(WorldPositionNow(player->GetTransform()), Up);
        // The glide reads the camera's world matrix; left as it was, the first step would start
        // from the camera's own place and the jump would be lost.
        WorldPositionNow(cameraTransform);
    }
    MakeActiveCamera(camera);
    // Restarts the glide, whatever value the timer field held before.
    CurrentTransitTimer = 0.0f;
    CineMgr::Instance().Play(0.5f);
}

void TelePlayerOutScenario::Update(float dt)
{
    if (!IsTriggered)
        return;
    // The update that completes the glide does not erase yet; Erase first runs in the one after.
    if (CameraTransitionTime > CurrentTransitTimer)
        Glide(dt);
    else
        Erase();
}

void TelePlayerOutScenario::Glide(float dt)
{
    GameObject* camera = CameraHandle.Get();
    if (!camera)
    {
        std::printf("Teleport departure %s: the camera \"%s\" is gone\n", ScenarioStringId.c_str(), CameraName.c_str());
        Active = 0;
        return;
    }
    Transform* cameraTransform = camera->GetTransform();
    CurrentTransitTimer += dt;
    if (CurrentTransitTimer < CameraTransitionTime)
    {
        // Each step covers the fraction f of the way still left: the camera eases in.
        const float f = CurrentTransitTimer / CameraTransitionTime;
        const Vec3 q = cameraTransform->GetWorldPosition();
        // The start is the camera's present place, not a stored one. With a time of 2 and steps of
        // 0.5, f is 0.25, 0.5 and 0.75, leaving 0.75, 0.375 and about 0.094 of the way. The path
        // therefore depends on the step length.
        cameraTransform->SetWorldPosition(Vec3Lerp(q, CameraPosition, f));
        if (GameObject* player = PlayerHandle.Get())
            cameraTransform->LookAt(WorldPositionNow(player->GetTransform()), Up);
        return;
    }
    // The steps above only come closer, so the last one sets the exact goal. This part runs once,
    // because the timer has now reached the transition time.
    cameraTransform->SetWorldPosition(CameraPosition);
    if (Audio* audio = AudioHandle.Get())
        audio->Play();
    if (Animation3D* animation = AnimationHandle.Get())
        animation->SetPlaying(true);
}

// Called in each update after the glide, it has two stages: destroy the player when its frame
// comes, then wait for the animation to stop and end the scenario.
void TelePlayerOutScenario::Erase()
{
    const Animation3D* animation = AnimationHandle.Get();
    // Without frames to wait for, the player goes at once.
    const bool timed = animation && animation->GetFrame() >= 0;
    GameObject* player = PlayerHandle.Get();
    // PlayerErased keeps the destruction and its event to a single time. When timed is false the
    // frame is not read, so a null animation is not touched. With EraseFrame 30, frame 29 waits
    // and 31 erases.
    if (player && !PlayerErased && (!timed || animation->GetFrame() >= EraseFrame))
    {
        player->Destroy();
        PlayerErased = true;
        QueueLevelEvent(LEVEL_EVENT_END, PlayerEventId);
        // Leaves the end to a later update, even if the animation has already stopped.
        return;
    }
    // Also reached when there is no player, so the animation plays out in that case as well.
    if (timed && animation->IsPlaying())
        return;
    EndScenario();
    CineMgr::Instance().Play(0.5f);
}

void TelePlayerOutScenario::SetAnimationName(const std::string& name)
{
    AnimationName = name;
    if (!Started)
        return;
    // A name without a matching animated child keeps the previous handle.
    if (Animation3D* animation = ChildAnimationNamed(GetOwner(), name))
        AnimationHandle = CompHandle<Animation3D>(animation);
}

void TelePlayerOutScenario::SetCameraName(const std::string& name)
{
    CameraName = name;
    if (!Started)
        return;
    GameObject* child = ChildNamed(GetOwner(), name);
    if (!child)
        return;
    CameraHandle = HandleOf(*child);
    // During the glide CameraPosition is the goal, so a new camera moves it to its own place. Once
    // the glide is over, the stored place stays.
    if (IsTriggered && CurrentTransitTimer < CameraTransitionTime)
        CameraPosition = WorldPositionNow(child->GetTransform());
}

void TelePlayerOutScenario::BuildFields()
{
    using C = TelePlayerOutScenario;
    AddIsTriggeredField();
    AddTextField("AnimationName", &C::GetAnimationName, &C::SetAnimationName);
    AddTextField("CameraName", &C::GetCameraName, &C::SetCameraName);
    TextMember<&C::PlayerCameraName>("PlayerCameraName");
    TextMember<&C::PlayerObjectName>("PlayerObjectName");
    TextMember<&C::PlayerPosObjName>("PlayerPosObjName");
    TextMember<&C::PlayerWeaponsName>("PlayerWeaponsName");
    AddIntField("EraseFrame", &C::GetEraseFrame, &C::SetEraseFrame);
    AddVec3Field("CameraPosition", &C::GetCameraPosition, &C::SetCameraPosition);
    AddFloatField("CameraTransitionTime", &C::GetCameraTransitionTime, &C::SetCameraTransitionTime);
    AddFloatField("CurrentTransitTimer", &C::GetCurrentTransitTimer, &C::SetCurrentTransitTimer);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    TextMember<&C::PlayerEventId>("PlayerEventId");
}
