/*
 * Holds one process-wide host pointer without owning it; null until one is set.
 */
#include "engine/platform/window/WindowHost.h"

namespace platform
{

namespace
{
WindowHost* gWindowHost = nullptr;
}

WindowHost* GetWindowHost()
{
    return gWindowHost;
}

void SetWindowHost(WindowHost* host)
{
    gWindowHost = host;
}

}  // namespace platform
