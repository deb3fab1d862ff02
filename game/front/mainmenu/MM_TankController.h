#pragma once
// The tank in front of the main menu: it takes the first enemy on collision layer 1 within
// "Range" (a squared distance) as its target, turns to it through the LockOntoTarget on its own
// object and, while locked on, fires "Projectile" from "ProjPt" every "AtkInterval" seconds with
// both muzzle flashes and the weapons in its sockets.
//
// Parts its object lacks (the lock, the flashes, the socket mount) are left out of what it does.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>

class LockOntoTarget;
class Renderer;
class TankWeapPickUp;

namespace ComponentNames
{
inline constexpr char MM_TankController[] = "MM_TankController";
}

class MM_TankController : public GameComponent<MM_TankController, ComponentNames::MM_TankController>
{
public:
    // The socket mount below "TurretModel" / "PlayerTankGun" / "GunEmplacSys", "ProjPt", the two
    // flashes and the own lock, then a first target.
    void Init() override;
    void Update(float dt) override;

    // The first live, active collider of layer 1 within range, in the layer's list order, becomes
    // the lock's target; none clears the lock.
    void FindTarget();

    // "Projectile", "Range", "AtkInterval", "FlashDuration" after "Active".
    static void BuildFields();

    uint32_t GetProjectile() const { return Projectile; }
    void SetProjectile(uint32_t v) { Projectile = v; }
    float GetRange() const { return Range; }
    void SetRange(float v) { Range = v; }
    float GetAtkInterval() const { return AtkInterval; }
    void SetAtkInterval(float v) { AtkInterval = v; }
    float GetFlashDuration() const { return FlashDuration; }
    void SetFlashDuration(float v) { FlashDuration = v; }

    uint32_t Projectile = 0;
    float Range = 10000.0f; // squared distance
    float AtkInterval = 0.25f;
    float FlashDuration = 0.05f;
    float AttackTimer = 0.0f;
    float FlashTimer = 0.0f;
    CompHandle<TankWeapPickUp> WeaponMount;
    CompHandle<Renderer> Flash1;
    CompHandle<Renderer> Flash2;
    CompHandle<Transform> ProjPoint;
    CompHandle<LockOntoTarget> LockOn;

private:
    void Fire();
    void StepFlash(float dt);
};
