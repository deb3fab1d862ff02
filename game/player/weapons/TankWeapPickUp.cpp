/*
 * Manages weapons mounted on a ring of sockets. What a socket holds is read from its transform's
 * children on each query, so no separate list can fall out of step with the scene. Init binds the
 * sockets; drops arrive through OnCollisionStay and InstallWeapon, while InstallWeaponAt fills a
 * given slot. Both installs create the weapon first, then call Mount and CountWeapons. FireAll and
 * DestroyRandomWeapon act on whatever the sockets hold at that moment.
 */
#include "game/player/weapons/TankWeapPickUp.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/input/Input.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/platform/system/Random.h"
#include "game/player/weapons/Weap_Drop.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/presentation/UI_Warning_Notification.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

REGISTER_COMPONENT(TankWeapPickUp);

namespace
{
// Null covers both an unbound slot and a socket object that has since gone; callers treat the two
// alike.
Transform* SocketTransform(const GameObjectHandle& socket)
{
    const GameObject* object = socket.Get();
    return object ? object->GetTransform() : nullptr;
}

// The world position of a socket as of the last transform pass.
Vec3 SocketPosition(const GameObjectHandle& socket)
{
    const Transform* transform = SocketTransform(socket);
    return transform ? transform->GetWorldPosition() : Vec3{};
}
} // namespace

GameObject* GetSocketWeapon(const GameObjectHandle& socket)
{
    const Transform* transform = SocketTransform(socket);
    if (!transform)
        return nullptr;
    for (int32_t i = 0; i < static_cast<int32_t>(transform->GetChildren().size()); ++i)
    {
        const Transform* child = transform->GetChild(i);
        GameObject* weapon = child ? child->GetOwner() : nullptr;
        // The scan goes on past a dying weapon, so a replacement mounted beside it in the same
        // frame is found.
        if (weapon && weapon->Alive && !weapon->DestroyPending)
            return weapon;
    }
    return nullptr;
}

void TankWeapPickUp::Init()
{
    FiringEnabled = true;
    GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    std::vector<Transform*> children;
    if (own && TransformSystem::Instance())
        TransformSystem::Instance()->CollectTransforms(own->GetChildren(), children);
    // Child order fixes the slot numbers. With fewer than eight children the remaining handles
    // stay unbound, and the install methods pass over or refuse those slots.
    for (int32_t i = 0; i < SocketCount && i < static_cast<int32_t>(children.size()); ++i)
    {
        Transform* socket = children[i];
        Sockets[i] = GameObjectHandle(socket->GetOwner());
        // Slot 2, for example, gets 180 + 2 x 45 = 270 degrees.
        socket->SetEulerRadians(0.0f, std::numbers::pi_v<float> + static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f,
                                0.0f);
        // The turn must come first: the 4 units follow the socket's own z axis, and that is what
        // spreads the sockets into a ring.
        socket->TranslateLocal(0.0f, 0.0f, 4.0f);
        socket->TranslateLocal(0.0f, -2.4f, 0.0f);
    }
    if (!owner)
        return;
    WarningNotice = CompHandle<CustomComponent>(owner->Get<UI_Warning_Notification>());
    CursorPanel = CompHandle<CustomComponent>(owner->Get<UI_CursorExtendedUI>());
    PickUpAudio = CompHandle<Audio>(owner->GetAudio());
}

void TankWeapPickUp::Update(float dt)
{
    (void)dt;
    PickedUpThisFrame = false;
}

void TankWeapPickUp::OnCollisionStay(Collision3D* other)
{
    if (!IsActive() || !other || other->MaskLayer != DropLayer)
        return;
    if (!Input::WasKeyPressed(KeySpace) || PickedUpThisFrame)
        return;
    GameObject* dropObject = other->GetOwner();
    if (!dropObject || dropObject->DestroyPending)
        return;
    Weap_Drop* drop = dropObject->Get<Weap_Drop>();
    if (!drop)
        return;
    if (!HasFreeSlot())
    {
        if (auto* warning = static_cast<UI_Warning_Notification*>(WarningNotice.Get()))
            warning->Show(WarningNoFreeSlot);
    }
    else if (InstallWeapon(drop->PickUp))
    {
        dropObject->Destroy();
        if (Audio* audio = PickUpAudio.Get())
            audio->Play();
    }
    else if (!drop->ReportedUnusable)
    {
        // Consuming the drop would lose the weapon for good; it stays for a later try.
        std::printf("TankWeapPickUp: the weapon of drop %s cannot be made; the drop stays\n",
                    dropObject->GetName().c_str());
        drop->ReportedUnusable = true;
    }
    // Set after a warning or a failed install as well, so one key press gets one response even
    // when two drops overlap the mount. The early returns leave it clear, so an unsuitable contact
    // does not use up the press.
    PickedUpThisFrame = true;
}

bool TankWeapPickUp::HasFreeSlot() const
{
    return std::any_of(Sockets.begin(), Sockets.end(), [](const GameObjectHandle& socket)
                       { return SocketTransform(socket) && !GetSocketWeapon(socket); });
}

bool TankWeapPickUp::InstallWeapon(uint32_t prefab)
{
    // Uses the same test as HasFreeSlot, so an unbound socket is never picked.
    const auto free = std::find_if(Sockets.begin(), Sockets.end(), [](const GameObjectHandle& socket)
                                   { return SocketTransform(socket) && !GetSocketWeapon(socket); });
    if (free == Sockets.end())
        return false;
    GameObject* weapon = PrefabCache::InstantiateByHash(prefab);
    if (!weapon)
        return false;
    // Made after the weapon, so a failed weapon leaves no stray effect; a missing effect does not
    // stop the install.
    if (GameObject* effect = PrefabCache::InstantiateByHash(WeapSpawnEffect))
        effect->GetTransform()->SetWorldPosition(SocketPosition(*free));
    Mount(*weapon, *free);
    CountWeapons(1);
    return true;
}

bool TankWeapPickUp::InstallWeaponAt(uint32_t prefab, uint32_t slot)
{
    if (slot >= static_cast<uint32_t>(SocketCount) || !SocketTransform(Sockets[slot]))
        return false;
    // Created before the old weapon is touched, so a failure leaves the slot as it was.
    GameObject* weapon = PrefabCache::InstantiateByHash(prefab);
    if (!weapon)
        return false;
    if (GameObject* old = GetSocketWeapon(Sockets[slot]))
    {
        // Takes the old weapon out from under the socket before the new one moves in. The count
        // drops by one here and rises by one below, so a replacement leaves a count of 8 at 8.
        TransformSystem::Instance()->SetParent(old->GetTransform()->Index, -1);
        old->Destroy();
        CountWeapons(-1);
    }
    Mount(*weapon, Sockets[slot]);
    CountWeapons(1);
    return true;
}

void TankWeapPickUp::FireAll()
{
    if (!FiringEnabled)
        return;
    // The contact carries no collider, so a weapon's handler has to accept null.
    for (const GameObjectHandle& socket : Sockets)
        if (GameObject* weapon = GetSocketWeapon(socket))
            weapon->SendCollision(0, nullptr);
}

bool TankWeapPickUp::DestroyRandomWeapon()
{
    // With weapons in slots 1 and 3 and a draw of 6, slots 6, 7, 0 and 1 are tried and slot 1
    // loses its weapon. The odds are uneven: slot 1 is hit from six of the eight starts, slot 3
    // from two.
    const int32_t start = platform::GameRand() % SocketCount;
    int32_t chosen = -1;
    for (int32_t step = 0; step < SocketCount && chosen < 0; ++step)
        if (GetSocketWeapon(Sockets[(start + step) % SocketCount]))
            chosen = (start + step) % SocketCount;
    if (chosen < 0)
        return false;
    GetSocketWeapon(Sockets[chosen])->Destroy();
    if (GameObject* explosion = PrefabCache::Instantiate("ExplosionMush5"))
        explosion->GetTransform()->SetWorldPosition(SocketPosition(Sockets[chosen]));
    CountWeapons(-1);
    return true;
}

void TankWeapPickUp::CountWeapons(int32_t delta)
{
    auto* panel = static_cast<UI_CursorExtendedUI*>(CursorPanel.Get());
    if (!panel)
        return;
    // The total lives in the panel and is changed in steps, not recounted, so each mount or
    // removal must report itself exactly once.
    panel->WeaponsHeld = std::max(0, panel->WeaponsHeld + delta);
    panel->NeedsRefresh = true;
}

void TankWeapPickUp::Mount(GameObject& weapon, const GameObjectHandle& socket)
{
    Transform* transform = weapon.GetTransform();
    transform->SetParentHandle(socket);
    // Multiplies the present scale, so it may run once per instance; a second mount would make the
    // weapon nine times its prefab size.
    transform->Scale = transform->Scale * 3.0f;
    transform->Dirty = 1;
}

void TankWeapPickUp::BuildFields()
{
    using T = TankWeapPickUp;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("WeapSpawnEffect", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetWeapSpawnEffect, &T::SetWeapSpawnEffect));
}
