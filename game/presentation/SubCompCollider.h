#pragma once
// Sits on a collider part of the player's tank and passes the part's Enter and Stay contacts on
// to the tank's components that react to contacts: the controllers on "TankPlayer" and the
// wallet and weapon mount on "GunEmplacSys". Exits are not passed on.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/HashName.h"

#include <cstdint>
#include <string_view>

namespace ComponentNames
{
inline constexpr char SubCompCollider[] = "SubCompCollider";
}

class SubCompCollider : public GameComponent<SubCompCollider, ComponentNames::SubCompCollider>
{
public:
    // The classes it forwards to, found by type id.
    static constexpr uint32_t TankControllerIsoId = HashName(std::string_view("TankControllerIso"));
    static constexpr uint32_t TankControllerId = HashName(std::string_view("TankController"));
    static constexpr uint32_t TankWeapPickUpId = HashName(std::string_view("TankWeapPickUp"));
    static constexpr uint32_t CoinInterfaceId = HashName(std::string_view("CoinInterface"));

    // Takes the four handles; a missing object or component leaves its handles empty. The
    // controllers' handles are then dropped again (see the .cpp).
    void Init() override;
    // To each started target in the order isometric controller, free-aim controller, wallet,
    // weapon mount, with the same collider; empty and stale handles are skipped.
    void OnCollisionEnter(Collision3D* other) override;
    void OnCollisionStay(Collision3D* other) override;

    CompHandle<CustomComponent> IsoController;
    CompHandle<CustomComponent> FreeAimController;
    CompHandle<CustomComponent> WeaponMount;
    CompHandle<CustomComponent> Wallet;
};
