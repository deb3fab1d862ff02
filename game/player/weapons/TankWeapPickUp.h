#pragma once
// The player's weapon mount on "GunEmplacSys": eight weapon sockets (the object's first eight
// children, turned into a ring round the turret at start), the pick-up of weapon drops on a
// SPACE press, installs for the shop and the player data, the trigger of every held weapon
// while the tank fires, and the weapon given up in place of a health point when the tank is
// hit. It owns nothing but handles: weapons are scene objects parented under a socket.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"

#include <array>
#include <cstdint>

namespace ComponentNames
{
inline constexpr char TankWeapPickUp[] = "TankWeapPickUp";
}

class GameObject;

// The weapon a socket holds: the first child of the socket's transform that is not pending
// destruction (a weapon sold or destroyed this frame no longer counts). Null when the socket
// does not resolve or holds no weapon.
GameObject* GetSocketWeapon(const GameObjectHandle& socket);

class TankWeapPickUp : public GameComponent<TankWeapPickUp, ComponentNames::TankWeapPickUp>
{
public:
    static constexpr int32_t SocketCount = 8;
    static constexpr int32_t DropLayer = 8;
    static constexpr int KeySpace = 0x39;

    // Binds and places the sockets (slot i yawed 180 + 45 i degrees, 4 along its own z, 2.4
    // down), takes the warning notice, the cursor panel and the Audio of its own object.
    void Init() override;
    void Update(float dt) override;
    // The pick-up: a layer-8 drop with a Weap_Drop, on a SPACE press, at most one per frame.
    // The drop is consumed only when its weapon was mounted; with every socket full the
    // slots-full warning shows and the drop stays.
    void OnCollisionStay(Collision3D* other) override;

    // Whether a bound socket holds no weapon. An unbound socket is not free: nothing can be
    // mounted in it.
    bool HasFreeSlot() const;
    // Mounts a new instance of the prefab in the lowest free socket, with the spawn effect.
    // False, with nothing created or counted, when no socket is free or the prefab is not
    // cached.
    bool InstallWeapon(uint32_t prefab);
    // Mounts a new instance in that slot, replacing the weapon it held. False with nothing
    // changed for a slot beyond 7, an unbound socket or a prefab that is not cached.
    bool InstallWeaponAt(uint32_t prefab, uint32_t slot);
    // While firing is enabled: a contact Enter without collider to every held weapon.
    void FireAll();
    // Destroys the weapon of a random slot (the first held one from a drawn slot on, wrapping),
    // with an "ExplosionMush5" at its socket; false when no weapon is held.
    bool DestroyRandomWeapon();

    // "WeapSpawnEffect" after "Active".
    static void BuildFields();

    uint32_t GetWeapSpawnEffect() const { return WeapSpawnEffect; }
    void SetWeapSpawnEffect(uint32_t hash) { WeapSpawnEffect = hash; }

    uint32_t WeapSpawnEffect = 0; // prefab reference; 0 for none
    std::array<GameObjectHandle, SocketCount> Sockets;
    bool PickedUpThisFrame = false;
    // Cleared by the weapon wheel while it is open.
    bool FiringEnabled = true;
    CompHandle<CustomComponent> WarningNotice; // UI_Warning_Notification
    CompHandle<CustomComponent> CursorPanel;   // UI_CursorExtendedUI
    CompHandle<Audio> PickUpAudio;

private:
    // Adds delta to the panel's weapon count (never below 0) and asks it to redraw.
    void CountWeapons(int32_t delta);
    // Parents the weapon under the socket with its local scale tripled.
    static void Mount(GameObject& weapon, const GameObjectHandle& socket);
};
