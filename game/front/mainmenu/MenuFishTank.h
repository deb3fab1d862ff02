#pragma once
// A fish tank of the menu's backdrop: it drives forward and keeps turning toward its waypoint
// "FT_Waypt<n>"; every contact that starts moves it on to the next waypoint, and the number that
// reaches "MaxWaypoints" starts again at 1, so waypoints 1 to MaxWaypoints - 1 are visited.
// Its LockOntoTarget, when it has one, aims at the waypoint too.
//
// The number is kept within 1 to 9, the waypoints a one-digit name can give; a missing waypoint
// leaves the tank driving straight on.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char MenuFishTank[] = "MenuFishTank";
}

class MenuFishTank : public GameComponent<MenuFishTank, ComponentNames::MenuFishTank>
{
public:
    void Init() override;
    void Update(float dt) override;
    // Whatever it touched: the next waypoint.
    void OnCollisionEnter(Collision3D* other) override;

    // WaypointTarget (and the lock) from "Waypoint".
    void SetWaypoint();

    // "Speed", "Waypoint", "MaxWaypoints" after "Active".
    static void BuildFields();

    float GetSpeed() const { return Speed; }
    void SetSpeed(float v) { Speed = v; }
    int32_t GetWaypoint() const { return Waypoint; }
    void SetWaypoint(int32_t v) { Waypoint = v; }
    int32_t GetMaxWaypoints() const { return MaxWaypoints; }
    void SetMaxWaypoints(int32_t v) { MaxWaypoints = v; }

    float Speed = 12.0f;
    int32_t Waypoint = 1;
    int32_t MaxWaypoints = 8;
    CompHandle<Transform> WaypointTarget;
    CompHandle<Transform> OwnTransform;
};
