/*
 * Keeps the renderer's shared static state through three nested spans: Init to Shutdown for the
 * device, LoadPrimitives to ReleaseSceneResources for a scene, BeginFrame to Present for a frame.
 * Device, Textures, Resources and the draw queues are static, so the GUI, light and particle
 * passes work on the same objects. Within a frame, BeginFrame fixes the culling views before items
 * are submitted, and Present empties the queues afterwards.
 */
#include "engine/graphics/render/Graphics.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/settings/StartSettings.h"
#include "engine/platform/window/WindowHost.h"

bool Graphics::Letterbox = false;
bool Graphics::SunOnly = false;
GraphicsDevice Graphics::Device;
// Defined after Device because statics of one source file are constructed in order, and the cache
// is given the device at construction.
TextureCache Graphics::Textures{Graphics::Device};
RenderResources Graphics::Resources;
std::unique_ptr<uint8_t[]> Graphics::Scratch;
PrimitiveHandles Graphics::Primitives;
bool Graphics::Culling = false;
CullFrustum Graphics::ViewCull;
CullFrustum Graphics::ShadowCull;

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

bool Graphics::LoadPrimitives()
{
    Textures.AddPlaceholder();
    struct Named
    {
        const char* Name;
        MeshHandle PrimitiveHandles::*Handle;
    };
    // Each name is paired with its field by member pointer, so this order need not match the order
    // of fields in PrimitiveHandles.
    static constexpr Named order[] = {
        {"Box", &PrimitiveHandles::Box},           {"Sphere", &PrimitiveHandles::Sphere},
        {"Teapot", &PrimitiveHandles::Teapot},     {"Plane", &PrimitiveHandles::Plane},
        {"Cylinder", &PrimitiveHandles::Cylinder}, {"Arrow", &PrimitiveHandles::Arrow},
        {"Viewer", &PrimitiveHandles::Viewer},
    };
    for (const Named& primitive : order)
    {
        const MeshHandle row = LoadModelRow("Primitives.obj");
        Primitives.*primitive.Handle = GetMesh(primitive.Name, int32_t(ShaderType::TextureDiffuse), row.Row, -1);
    }
    return true;
}

void Graphics::ApplyPendingResolution()
{
    PendingWindowSize& pending = StartWindowSize();
    if (pending.Width + pending.Height == 0)
        return;
    if (ChangeDisplayMode)
        ChangeDisplayMode(pending.Width, pending.Height, !Letterbox);
    // The second call runs only when the first returns false. The request is cleared below either
    // way, so a failed size is not tried again next frame.
    if (Device.Gpu() && !Device.Resize(pending.Width, pending.Height))
        Device.Resize(pending.Width, pending.Height);
    pending = {};
}

void Graphics::BeginFrame()
{
    DrawCount = 0;
    const FrameConstants& lights = Device.FrameData;
    // Read before UploadLights replaces the counts: 1 directional, 0 point and 0 spot lights with
    // a ScrollLightView of -1 give true, and one point light more gives false.
    SunOnly = lights.DirectionalCount == 1 && lights.PointCount == 0 && lights.SpotCount == 0 &&
              Device.ScrollLightView < 0;
    Device.SetScreenMatrix(DisplaySettings::Width, DisplaySettings::Height);
    Device.BeginFrame();
    ViewCull = CullFrustum::FromClipMatrix(Device.ViewData.ViewProjection);
    ShadowCull = CullFrustum::FromClipMatrix(Device.ViewData.LightViewProjection);
    // Raised only once both frustums are set and lowered in Present, so no item is tested against
    // the views of an earlier frame.
    Culling = true;
}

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
    // The handles name rows that were just cleared; kept, they could point at unrelated rows of
    // the next scene.
    Primitives = {};
}

void Graphics::Present()
{
    // UploadLights and ClearLightLists leave this flag set, because Submit still sorts items by it
    // for the rest of the frame.
    ShadowLight = 0;
    Culling = false;
    if (platform::GpuDevice* gpu = Device.Gpu())
        gpu->Present();
    // Runs without a GPU device too, since queued items hold world matrices by address and must
    // not outlive the frame.
    for (int32_t queue = 0; queue < DrawQueueCount; ++queue)
        ClearQueue(queue);
}
