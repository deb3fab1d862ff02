#include "engine/graphics/Graphics.h"

#include "engine/core/DisplaySettings.h"
#include "engine/platform/WindowHost.h"

bool Graphics::Letterbox = false;
GraphicsDevice Graphics::Device;
TextureCache Graphics::Textures{Graphics::Device};

bool Graphics::Init(platform::WindowHost& window)
{
    if (!window.HasWindow())
        return false;
    Letterbox = true;
    // The OpenGL device on a real window, the null device on a host without a display.
    return Device.Init(window.NativeHandle(), DisplaySettings::Width, DisplaySettings::Height);
}

void Graphics::Shutdown()
{
    Textures.Clear();
    Device.Release();
}

void Graphics::LoadPrimitives() { Textures.AddPlaceholder(); }

bool Graphics::LoadTexture(const char* name, int32_t& outIndex, int32_t mode)
{
    if (!name || !*name)
        return false;
    return Textures.Load(name, outIndex, mode);
}

void Graphics::ReleaseSceneResources()
{
    ClearLightLists();
    Device.ReleaseSceneResources();
    Textures.Clear();
}

void Graphics::Present()
{
    ShadowLight = 0;
    if (platform::GpuDevice* gpu = Device.Gpu())
        gpu->Present();
}
