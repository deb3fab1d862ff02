#pragma once
// How the tank changes the cursor-ring panel "UI_CursorExtendedUI" on "GunEmplacSys": the panel
// is found by its registered name and changed only through these hooks, which the panel's own
// code installs at start-up. While a hook is not installed the call does nothing.

#include "engine/core/CustomComponent.h"
#include "engine/core/HashName.h"

#include <cstdint>
#include <string_view>

struct CursorPanelLink
{
    static constexpr uint32_t PanelTypeId = HashName(std::string_view("UI_CursorExtendedUI"));

    // Lowers the panel's HealthBlips by one, never below 0, and sets its NeedsRefresh.
    static inline void (*LoseHealthBlip)(CustomComponent& panel) = nullptr;
};
