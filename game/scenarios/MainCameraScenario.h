#pragma once
// Cuts to the camera on its own object when triggered, and ends at once.

#include "engine/core/ComponentNames.h"
#include "game/scenarios/Scenario.h"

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

    // Makes a camera component the engine's active camera. Until the camera system offers
    // that, it is a hook the camera code sets; while null only the Camera's Active flag is set.
    static inline void (*ActivateCamera)(Component* camera) = nullptr;

protected:
    void OnInit() override
    {
        if (IsTriggered)
            Switch();
    }
    void OnTriggered() override { Switch(); }
};
