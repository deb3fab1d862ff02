/*
 * Finds objects around or below a given object through the transform tree, and switches cameras
 * and the player over for a cinematic. The lookups take a null object and give null for nothing
 * found, so their results can be passed from one to the next without checks in between.
 * FreezePlayer and ThawPlayer form a pair built on those lookups: the first switches the player
 * off but sets single components active again, the second switches the same objects on. Nothing is
 * remembered between calls.
 */
#include "game/scenarios/cinematic/CinematicPlayer.h"

#include "engine/core/objects/GameObject.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/base/HashName.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"

namespace
{
constexpr uint32_t InteractionNotificationId = HashName(std::string_view("UI_InteractionNotification"));
constexpr uint32_t PickUpInterfaceId = HashName(std::string_view("TankPickUpInterface"));

// Sets one component active without touching its object's own state. A null object or a missing
// component is passed over, so callers can hand in a failed lookup.
void ReactivateComponent(const GameObject* object, uint32_t typeId)
{
    if (CustomComponent* component = object ? object->GetComponent(typeId) : nullptr)
        component->Active = 1;
}

GameObject* ObjectBelow(const GameObject& root, const std::string& name)
{
    Transform* found = FindBelow(&root, name);
    return found ? found->GetOwner() : nullptr;
}
} // namespace

bool MakeActiveCamera(GameObject* object)
{
    Camera* camera = object ? object->GetCamera() : nullptr;
    if (!camera)
        return false;
    // Active before the switch: the camera system takes only an active camera.
    camera->Active = 1;
    // Without a camera system the camera is still marked active and the result is still true;
    // false means only that there was no Camera.
    if (CameraSystem* cameras = GetCameraSystem())
        cameras->SetActiveCamera(camera->Index);
    return true;
}

Vec3 WorldPositionNow(Transform* transform)
{
    if (!transform)
        return Vec3();
    // Brings the matrix up to date first, since a move made earlier in the same frame may not have
    // reached it yet.
    if (TransformSystem* transforms = TransformSystem::Instance())
        transforms->UpdateWorldMatrixNow(transform);
    return transform->GetWorldPosition();
}

Transform* FindBelow(const GameObject* root, const std::string& name)
{
    const Transform* start = root ? root->GetTransform() : nullptr;
    TransformSystem* transforms = TransformSystem::Instance();
    return start && transforms ? transforms->FindInSubtree(start, name.c_str()) : nullptr;
}

void SiblingsOf(const GameObject* object, std::vector<GameObject*>& out)
{
    out.clear();
    const Transform* own = object ? object->GetTransform() : nullptr;
    const Transform* parent = own ? own->GetParent() : nullptr;
    // A null object also ends up here and gets the root objects.
    if (!parent)
    {
        GetRootGameObjects(out);
        return;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(parent->GetChildren().size()); ++i)
        if (const Transform* child = parent->GetChild(i))
            if (GameObject* sibling = child->GetOwner())
                out.push_back(sibling);
}

GameObjectHandle HandleOf(const GameObject& object) { return GameObjectHandle(&object); }

void ChildrenOf(const GameObject* object, std::vector<GameObject*>& out)
{
    out.clear();
    const Transform* own = object ? object->GetTransform() : nullptr;
    if (!own)
        return;
    for (int32_t i = 0; i < static_cast<int32_t>(own->GetChildren().size()); ++i)
        if (const Transform* child = own->GetChild(i))
            if (GameObject* owner = child->GetOwner())
                out.push_back(owner);
}

GameObject* ChildNamed(const GameObject* object, const std::string& name)
{
    std::vector<GameObject*> children;
    ChildrenOf(object, children);
    for (GameObject* child : children)
        if (child->Name == name)
            return child;
    return nullptr;
}

Animation3D* ChildAnimationNamed(const GameObject* object, const std::string& name)
{
    std::vector<GameObject*> children;
    ChildrenOf(object, children);
    // A child of the right name but without an animation does not end the search; a later namesake
    // can still supply one.
    for (GameObject* child : children)
        if (child->Name == name)
            if (Animation3D* animation = child->GetAnimation3D())
                return animation;
    return nullptr;
}

void FreezePlayer(GameObject& player, const std::string& weaponsName, bool switchWeaponsOff)
{
    // The broad switch-offs come before the components set active below; in the other order they
    // could undo them.
    player.SetActive(false);
    player.SetChildrenActive(false);
    // The literal name: the notice lives on the tank whatever the tank field says.
    ReactivateComponent(ObjectBelow(player, "TankPlayer"), InteractionNotificationId);
    GameObject* weapons = ObjectBelow(player, weaponsName);
    if (weapons && switchWeaponsOff)
        weapons->SetActive(false);
    ReactivateComponent(weapons, PickUpInterfaceId);
}

// Keeps no record of the state before the freeze, so a direct child that was already off then is
// switched on here as well.
void ThawPlayer(GameObject& player, const std::string& weaponsName)
{
    player.SetActive(true);
    player.SetChildrenActive(true);
    if (GameObject* weapons = ObjectBelow(player, weaponsName))
        weapons->SetActive(true);
}
