#pragma once
// Cuts to the camera on its own object when triggered, and ends at once.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

namespace ComponentNames
{
inline constexpr char MainCameraScenario[] = "MainCameraScenario";
}

class MainCameraScenario : public Scenario<MainCameraScenario, ComponentNames::MainCameraScenario>
{
public:
    // The object's Camera, when it has one, is set active and made the active camera; then
    // Active is cleared and the end queued. Without a Camera the scenario still ends.
    void Switch();

    static void BuildFields();

protected:
    void OnInit() override
    {
        if (IsTriggered)
            Switch();
    }
    void OnTriggered() override { Switch(); }
};
