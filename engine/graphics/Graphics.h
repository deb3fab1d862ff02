#pragma once
// The renderer front-end: device set-up, per-frame passes and present.

#include <cstdint>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/TextureCache.h"

namespace platform
{
class WindowHost;
}

class Graphics
{
public:
    // Sets the graphics device up on the window; false when it cannot be.
    static bool Init(platform::WindowHost& window);
    static void Shutdown();
    static void ApplyPendingResolution() {}
    // Scene-load preparation: the texture table starts with its free placeholder entry.
    static void LoadPrimitives();
    // TextureCache::Load for a non-empty name; false, with the index untouched, otherwise.
    static bool LoadTexture(const char* name, int32_t& outIndex, int32_t mode);
    // Clears the frame and uploads the per-frame constants.
    static void BeginFrame() { Device.BeginFrame(); }
    static void UploadLights() {}
    static void BeginGUIPass() {}
    static void EndGUIPass() {}
    static void Present();
    // Scene unload: the device's scene resources and the texture table.
    static void ReleaseSceneResources();
    static void SetViewport(int width, int height, bool letterbox) { Device.SetViewport(width, height, letterbox); }
    static bool Letterbox;
    static GraphicsDevice Device;
    static TextureCache Textures;
};
