#include "engine/graphics/Graphics.h"

#include "engine/core/DisplaySettings.h"
#include "engine/platform/WindowHost.h"

bool Graphics::Letterbox = false;
GraphicsDevice Graphics::Device;

bool Graphics::Init(platform::WindowHost& window)
{
    if (!window.HasWindow())
        return false;
    Letterbox = true;
    // The OpenGL device on a real window, the null device on a host without a display.
    return Device.Init(window.NativeHandle(), DisplaySettings::Width, DisplaySettings::Height);
}

void Graphics::Shutdown() { Device.Release(); }

void Graphics::Present()
{
    ShadowLight = 0;
    if (platform::GpuDevice* gpu = Device.Gpu())
        gpu->Present();
}
