#pragma once
// The camera rig of the main menu: it turns slowly about the vertical axis, and it makes
// collision layers 0 and 1 meet, which the backdrop's waypoints and trigger volumes need.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char MenuOrbitCam[] = "MenuOrbitCam";
}

class MenuOrbitCam : public GameComponent<MenuOrbitCam, ComponentNames::MenuOrbitCam>
{
public:
    void Init() override;
    // "RtnSpd" degrees a second about the own y axis.
    void Update(float dt) override;

    // "RtnSpd" after "Active".
    static void BuildFields();

    float GetRtnSpd() const { return RtnSpd; }
    void SetRtnSpd(float v) { RtnSpd = v; }

    float RtnSpd = 0.5f;
};
