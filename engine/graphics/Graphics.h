#pragma once
// The renderer front-end: device set-up, per-frame passes and present.

#include "engine/graphics/GraphicsDevice.h"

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
    static void LoadPrimitives() {}
    // Clears the frame and uploads the per-frame constants.
    static void BeginFrame() { Device.BeginFrame(); }
    static void UploadLights() {}
    static void BeginGUIPass() {}
    static void EndGUIPass() {}
    static void Present();
    static void ReleaseSceneResources() {}
    static void SetViewport(int width, int height, bool letterbox) { Device.SetViewport(width, height, letterbox); }
    static bool Letterbox;
    static GraphicsDevice Device;
};
