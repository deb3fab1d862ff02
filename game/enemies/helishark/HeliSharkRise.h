#pragma once
// The entry of a heli-shark from above: the object sinks "Speed" units a second along its own
// y axis; once it has come down "Height" it switches every component of its object on (the
// heli-shark's prefab holds them off, so they start only now), stands at flight height 7 and
// switches itself off.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char HeliSharkRise[] = "HeliSharkRise";
}

class HeliSharkRise : public GameComponent<HeliSharkRise, ComponentNames::HeliSharkRise>
{
public:
    static constexpr float FlightHeight = 7.0f;

    void Init() override;
    void Update(float dt) override;

    // "Height", "Speed" after "Active".
    static void BuildFields();

    float GetHeight() const { return Height; }
    void SetHeight(float v) { Height = v; }
    float GetSpeed() const { return Speed; }
    void SetSpeed(float v) { Speed = v; }

    float Height = 0.0f;
    float Speed = 0.0f;
    float Travelled = 0.0f;
    CompHandle<Transform> Own;
};
