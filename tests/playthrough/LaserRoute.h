#pragma once
// The laser level's route: up to the entrance, where the gate tops lift; a wait until they are
// clear of the tank; in through the first gate, which starts the hold-out; then along the south
// wall to the south-east corner, out of the spinning beam's reach, to hold out there until the
// level is won. The beam reaches 14 units from the tower (and a tank's half length more); the
// way from the gate to the corner keeps 19 units off.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "game/player/tank/TankController.h"
#include "tests/playthrough/PlaythroughBot.h"

#include <cmath>

namespace playthrough
{

// The tank's height with a margin: a gate top whose lower edge is above it lets the tank through.
inline constexpr float kLaserTankClearance = 2.5f;

// The lower edge of the gate's top (its collider), or a large value when it is gone.
inline float LaserGateTopBottom(const char* gate)
{
    GameObject* object = FindGameObject(gate);
    const Transform* own = object ? object->GetTransform() : nullptr;
    const Transform* top = own ? Engine::Instance()->Transforms.FindInSubtree(own, "gatetop") : nullptr;
    const Collision3D* c = top && top->GetOwner() ? top->GetOwner()->GetCollision3D() : nullptr;
    if (!c)
        return 1e30f;
    return Matrix4GetTranslation(c->GetWorldMatrix()).y - c->GetDimensions().y;
}

inline bool LaserGatesClear()
{
    return LaserGateTopBottom("gate1") > kLaserTankClearance && LaserGateTopBottom("gate2") > kLaserTankClearance;
}

// The health the level's tank has, or -1 without one (or before it has started).
inline int LaserTankHealth()
{
    GameObject* tank = FindGameObject("TankPlayer");
    const TankController* controller = tank ? tank->Get<TankController>() : nullptr;
    // Its start sets the health it begins with.
    return controller && controller->Started ? int(controller->GetTankHealth()) : -1;
}

// The health the tank had when last seen holding out; the hold-out ends only with the win.
inline int& LaserHealthHeld()
{
    static int health = -1;
    return health;
}

inline bool LaserHoldingOut()
{
    LaserHealthHeld() = LaserTankHealth();
    return false;
}

// The spinning tower's room: in by the south gate, out of the beam in the south-east corner.
inline const LevelRoute kLaserLevel{"laserlevel.scn",
                                    "level3.scn",
                                    {{0, -30},
                                     {.X = 0, .Z = -30, .Kind = Action::Wait, .Seconds = 10.0f, .Until = &LaserGatesClear},
                                     {0, -20},
                                     {18, -18},
                                     {.X = 18, .Z = -18, .Kind = Action::Wait, .Seconds = 60.0f, .Until = &LaserHoldingOut}}};

} // namespace playthrough
