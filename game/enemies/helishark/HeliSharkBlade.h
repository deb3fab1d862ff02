#pragma once
// The heli-shark's rotor: spins its object "RotateSpeed" radians a second about its own y axis.
// The heli-sharks' prefabs and the main menu's shark carry it on "Heli_Shark_Basic_Blade_Mesh".

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char HeliSharkBlade[] = "HeliSharkBlade";
}

class HeliSharkBlade : public GameComponent<HeliSharkBlade, ComponentNames::HeliSharkBlade>
{
public:
    void Update(float dt) override;

    // "RotateSpeed" after "Active".
    static void BuildFields();

    float GetRotateSpeed() const { return RotateSpeed; }
    void SetRotateSpeed(float v) { RotateSpeed = v; }

    float RotateSpeed = 1.0f; // radians per second
};
