#pragma once
// The root of a mortar shell. Its "Rocket" child flies the arc (driven by the cannon that fired
// it and the rocket's own components); its "TargetIndicator" child stands on the ground at the
// impact point and shows a ring ("Atk_RingS") that shrinks over the flight time. Once the
// rocket is gone (or queued to go) the indicator is destroyed in the same update, and in the
// update after the indicator has gone the shell destroys itself.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"

namespace ComponentNames
{
inline constexpr char ProjectileMortar[] = "ProjectileMortar";
}

class ProjectileMortar : public GameComponent<ProjectileMortar, ComponentNames::ProjectileMortar>
{
public:
    // The indicator's height above the ground plane, whatever height the cannon worked out.
    static constexpr float IndicatorHeight = 0.01f;

    // Finds "Rocket" and "TargetIndicator" below the own object and "Atk_RingS" below the
    // indicator, and places the indicator at the impact point at y 0.01.
    void Init() override;
    // The ring's scale times (1 - dt / flight time) on every axis, never below 0, while the
    // flight time is above 0; then the removal order above.
    void Update(float dt) override;

    // Written by the firing cannon after it makes the shell and before the shell starts.
    Vec3 ImpactPoint;
    float FlightTime = 0.0f; // seconds; 0 (or less) leaves the ring as authored

    GameObjectHandle Rocket;
    GameObjectHandle TargetIndicator;
    CompHandle<Transform> IndicatorTransform;
    CompHandle<Transform> RingTransform;
};
