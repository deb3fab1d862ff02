/*
 * Brings a player in through a teleporter, with a camera glide between two cameras. OnInit finds
 * the parts, OnTriggered starts the show, and Update then works in two phases told apart by the
 * sign of CurrentTransitTimer: below zero it waits for the spawn frame, from zero on it glides.
 * Spawn creates the player switched off and opens the second phase; HandOver switches it on. Each
 * failure goes through Abandon, which hands over as well, so the player is not left switched off.
 */
#include "game/scenarios/cinematic/TelePlayerInScenario.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/camera/Camera.h"
#include "game/rules/CineMgr.h"
#include "game/scenarios/cinematic/CinematicPlayer.h"

#include <cstdio>
#include <vector>

REGISTER_COMPONENT(TelePlayerInScenario);

namespace
{
constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
} // namespace

void TelePlayerInScenario::OnInit()
{
    std::vector<GameObject*> children;
    ChildrenOf(GetOwner(), children);
    // A later match replaces an earlier one.
    for (GameObject* child : children)
    {
        if (child->Name == AnimationName)
            if (Animation3D* animation = child->GetAnimation3D())
                AnimationHandle = CompHandle<Animation3D>(animation);
        // A child of the right name is taken even without a Camera, but then it sets no
        // CameraPosition.
        if (child->Name == CameraName)
        {
            CameraHandle = HandleOf(*child);
            if (child->GetCamera())
            {
                if (IsTriggered)
                    MakeActiveCamera(child);
                CameraPosition = WorldPositionNow(child->GetTransform());
            }
        }
    }
    Audio* audio = GetOwner() ? GetOwner()->GetAudio() : nullptr;
    AudioHandle = audio ? CompHandle<Audio>(audio) : CompHandle<Audio>();
}

// Stores the camera's place as the fixed start of the glide, replacing the one from init. The
// sound belongs to the animation: without an animation it is not played.
void TelePlayerInScenario::OnTriggered()
{
    if (GameObject* camera = CameraHandle.Get())
    {
        CameraPosition = camera->GetTransform()->GetWorldPosition();
        MakeActiveCamera(camera);
    }
    if (Animation3D* animation = AnimationHandle.Get())
    {
        animation->SetFrame(0);
        animation->SetPlaying(true);
        if (Audio* audio = AudioHandle.Get())
            audio->Play();
    }
    CineMgr::Instance().Play(0.03125f);
}

void TelePlayerInScenario::Update(float dt)
{
    if (!IsTriggered)
        return;
    if (CurrentTransitTimer < 0.0f)
    {
        // An animation without frames (frame -1) would never reach the spawn frame: spawn at once.
        const Animation3D* animation = AnimationHandle.Get();
        // The test is for reaching or passing the frame, so one skipped by a long step does no
        // harm: with SpawnFrame 40, frame 39 waits and 43 spawns.
        if (animation && animation->GetFrame() >= 0 && animation->GetFrame() < SpawnFrame)
            return;
        Spawn();
        return;
    }
    CurrentTransitTimer += dt;
    // Tested before the division below, so a transition time of 0 hands over in the first update
    // after the spawn and never divides by zero.
    if (CurrentTransitTimer >= CameraTransitionTime)
    {
        HandOver();
        EndScenario();
        return;
    }
    GameObject* playerCamera = PlayerCameraHandle.Get();
    const Transform* playerPos = PlayerPosHandle.Get();
    GameObject* camera = CameraHandle.Get();
    // The handles are resolved again in each step because the objects may be destroyed during the
    // glide.
    if (!playerCamera || !playerPos)
        return Abandon("player part of the glide", !playerCamera ? PlayerCameraName : PlayerPosObjName);
    if (!camera)
        return Abandon("camera", CameraName);
    const float f = CurrentTransitTimer / CameraTransitionTime;
    // The goal is read afresh each step while the start stays fixed, so the glide follows a player
    // camera that moves. With a time of 2 and the timer at 0.5 the camera is a quarter of the way.
    const Vec3 p = WorldPositionNow(playerCamera->GetTransform());
    Transform* cameraTransform = camera->GetTransform();
    cameraTransform->SetWorldPosition(Vec3Lerp(CameraPosition, p, f));
    // Aimed after the move, since the direction depends on where the camera now stands.
    cameraTransform->LookAtTransform(*playerPos, Up);
}

void TelePlayerInScenario::Spawn()
{
    GameObject* player = PrefabCache::InstantiateByHash(PlayerPrefab);
    // A failed prefab leaves before PlayerEventId is queued; a player with a part missing is still
    // announced.
    if (!player)
    {
        const std::string* name = PrefabCache::FindNameByHash(PlayerPrefab);
        return Abandon("player prefab", name ? *name : FieldText::PrefabReferenceText(PlayerPrefab));
    }
    // Announced only once there is a player to announce.
    QueueLevelEvent(LEVEL_EVENT_END, PlayerEventId);
    // Stored before the player is switched off and before the checks below, because Abandon needs
    // the handle to switch the player on again.
    PlayerHandle = HandleOf(*player);
    player->SetActive(false);
    player->SetChildrenActive(false);
    const Vec3 teleporter = WorldPositionNow(GetOwner()->GetTransform());
    Transform* playerCamera = FindBelow(player, PlayerCameraName);
    if (!playerCamera)
        return Abandon("player camera", PlayerCameraName);
    // Kept before the remaining parts are checked, so that Abandon can still hand over to this
    // camera.
    PlayerCameraHandle = HandleOf(*playerCamera->GetOwner());
    Transform* playerPos = FindBelow(player, PlayerPosObjName);
    if (!playerPos)
        return Abandon("player position object", PlayerPosObjName);
    PlayerPosHandle = CompHandle<Transform>(playerPos);
    playerPos->SetWorldPosition(teleporter + SpawnOffset);
    Transform* camPos = FindBelow(player, PlayerCamPosObjName);
    if (!camPos)
        return Abandon("player focus object", PlayerCamPosObjName);
    camPos->SetWorldPosition(teleporter);
    // Set last: from here on Update glides instead of waiting. The first step of the glide falls
    // in the next update.
    CurrentTransitTimer = 0.0f;
}

// Shared by the normal end and by Abandon, so it takes whatever exists: a player that is gone is
// skipped.
void TelePlayerInScenario::HandOver()
{
    if (GameObject* player = PlayerHandle.Get())
    {
        player->SetActive(true);
        player->SetChildrenActive(true);
    }
    MakeActiveCamera(PlayerCameraHandle.Get());
    CineMgr::Instance().Stop(0.5f);
}

void TelePlayerInScenario::Abandon(const char* what, const std::string& name)
{
    std::printf("Teleport arrival %s: no %s \"%s\"; the player takes over\n", ScenarioStringId.c_str(), what,
                name.c_str());
    // The handle is empty when the spawn failed before the camera was stored or when the camera
    // has gone since; one more search by name is made below the player.
    if (!PlayerCameraHandle.Get())
        if (GameObject* player = PlayerHandle.Get())
            if (Transform* found = FindBelow(player, PlayerCameraName))
                PlayerCameraHandle = HandleOf(*found->GetOwner());
    HandOver();
    EndScenario();
}

void TelePlayerInScenario::SetAnimationName(const std::string& name)
{
    AnimationName = name;
    // Before the start only the name is kept, and OnInit does the lookup. Afterwards a name that
    // finds nothing leaves the old animation in use.
    if (!Started)
        return;
    if (Animation3D* animation = ChildAnimationNamed(GetOwner(), name))
        AnimationHandle = CompHandle<Animation3D>(animation);
}

void TelePlayerInScenario::SetCameraName(const std::string& name)
{
    CameraName = name;
    if (!Started)
        return;
    GameObject* child = ChildNamed(GetOwner(), name);
    if (!child)
        return;
    CameraHandle = HandleOf(*child);
    // The waiting phase counts too, as its timer of -1 lies below any transition time. The glide's
    // start moves only if the new camera could be made active.
    if (IsTriggered && CurrentTransitTimer < CameraTransitionTime && MakeActiveCamera(child))
        CameraPosition = WorldPositionNow(child->GetTransform());
}

void TelePlayerInScenario::BuildFields()
{
    using C = TelePlayerInScenario;
    AddIsTriggeredField();
    AddTextField("AnimationName", &C::GetAnimationName, &C::SetAnimationName);
    AddTextField("CameraName", &C::GetCameraName, &C::SetCameraName);
    AddField(MakeFieldDescriptor<C>("PlayerPrefab", FieldKind::PrefabReference, &FieldText::PrefabRefToText<C>,
                                    &FieldText::PrefabRefFromText<C>, &C::GetPlayerPrefab, &C::SetPlayerPrefab));
    TextMember<&C::PlayerCameraName>("PlayerCameraName");
    TextMember<&C::PlayerPosObjName>("PlayerPosObjName");
    TextMember<&C::PlayerCamPosObjName>("PlayerCamPosObjName");
    AddIntField("SpawnFrame", &C::GetSpawnFrame, &C::SetSpawnFrame);
    AddVec3Field("SpawnOffset", &C::GetSpawnOffset, &C::SetSpawnOffset);
    AddVec3Field("CameraPosition", &C::GetCameraPosition, &C::SetCameraPosition);
    AddFloatField("CameraTransitionTime", &C::GetCameraTransitionTime, &C::SetCameraTransitionTime);
    AddFloatField("CurrentTransitTimer", &C::GetCurrentTransitTimer, &C::SetCurrentTransitTimer);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    TextMember<&C::PlayerEventId>("PlayerEventId");
}
