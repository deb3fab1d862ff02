#pragma once
// A test-only stand-in for the cursor-ring panel, registered under its class name
// "UI_CursorExtendedUI" with the members the tank writes, and the hook the panel's own code
// installs. When the real panel lands the registration collides: delete this stand-in then.

#include "engine/core/ComponentNames.h"
#include "engine/core/GameComponent.h"

#include <cstdint>

namespace StandInNames
{
inline constexpr char UI_CursorExtendedUI[] = "UI_CursorExtendedUI";
}

namespace qwtest
{

class CursorPanelStandIn : public GameComponent<CursorPanelStandIn, StandInNames::UI_CursorExtendedUI>
{
public:
    int32_t HealthBlips = 3;
    int32_t WeaponsHeld = 0;
    bool NeedsRefresh = false;
};

// Installs the hook the real panel installs.
void InstallCursorPanelStandIn();

} // namespace qwtest
