#pragma once
// A blade rig: drives its child "Blade" (through the blade's RigidBody Velocity) back and forth
// between the children "PointA" and "PointB", resting EndPointDelay seconds at each end. The
// three share a parent, so arrival is measured on local positions. The scene's starting Velocity
// points the blade at the end ToPointA names; its larger component picks the working axis.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

class RigidBody;
class Transform;

namespace ComponentNames
{
inline constexpr char BladeSpinner[] = "BladeSpinner";
}

class BladeSpinner : public GameComponent<BladeSpinner, ComponentNames::BladeSpinner>
{
public:
    // Squared distance under which the blade stands at its end.
    static constexpr float ArrivalDistanceSquared = 0.1f;

    void Init() override;
    void Update(float dt) override;

    float GetEndPointDelay() const { return EndPointDelay; }
    void SetEndPointDelay(float v) { EndPointDelay = v; }
    bool GetToPointA() const { return ToPointA; }
    void SetToPointA(bool v) { ToPointA = v; }

    // "EndPointDelay", "ToPointA" after "Active".
    static void BuildFields();

    float EndPointDelay = 1.0f;
    bool ToPointA = true;

    CompHandle<Transform> PointA;
    CompHandle<Transform> PointB;
    CompHandle<Transform> Blade;
    CompHandle<RigidBody> Body;
    bool AxisX = false;
    float Speed = 0.0f;
    float RestTimer = 0.0f;

private:
    void Arrive(float dt, RigidBody* body);
};
