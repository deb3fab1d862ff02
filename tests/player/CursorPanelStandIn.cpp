#include "tests/player/CursorPanelStandIn.h"

#include "engine/core/Registration.h"
#include "game/player/CursorPanelLink.h"

#include <algorithm>

namespace qwtest
{

REGISTER_COMPONENT(CursorPanelStandIn);

void InstallCursorPanelStandIn()
{
    // The cast requires a CursorPanelStandIn. At 0 blips the count stays 0, but a refresh is still
    // asked for.
    CursorPanelLink::LoseHealthBlip = [](CustomComponent& panel)
    {
        auto& p = static_cast<CursorPanelStandIn&>(panel);
        p.HealthBlips = std::max(0, p.HealthBlips - 1);
        p.NeedsRefresh = true;
    };
}

} // namespace qwtest
