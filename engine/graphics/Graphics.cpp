#include "engine/graphics/Graphics.h"

#include "engine/core/DisplaySettings.h"
#include "engine/platform/WindowHost.h"

bool Graphics::Letterbox = false;
GraphicsDevice Graphics::Device;
TextureCache Graphics::Textures{Graphics::Device};
RenderResources Graphics::Resources;
std::unique_ptr<uint8_t[]> Graphics::Scratch;
uint32_t Graphics::DrawCount = 0;

bool Graphics::Init(platform::WindowHost& window)
{
    if (!window.HasWindow())
        return false;
    Letterbox = true;
    Resources = {};
    Scratch.reset(new uint8_t[ScratchBufferSize]);
    // The OpenGL device on a real window, the null device on a host without a display.
    if (!Device.Init(window.NativeHandle(), DisplaySettings::Width, DisplaySettings::Height))
        return false;
    BuildPrograms();
    return true;
}

void Graphics::Shutdown()
{
    Textures.Clear();
    Device.Release();
    Scratch.reset();
    Resources = {};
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
    // The device has released every mesh buffer; the rows keep their models in the model cache.
    Resources.ModelRows.clear();
}

void Graphics::BeginFrame()
{
    DrawCount = 0;
    Device.SetScreenMatrix(DisplaySettings::Width, DisplaySettings::Height);
    Device.BeginFrame();
}

void Graphics::Present()
{
    ShadowLight = 0;
    if (platform::GpuDevice* gpu = Device.Gpu())
        gpu->Present();
}
