#pragma once
// The renderer front-end: device set-up, per-frame passes and present.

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
    static void BeginFrame() {}
    static void UploadLights() {}
    static void BeginGUIPass() {}
    static void EndGUIPass() {}
    static void Present() {}
    static void ReleaseSceneResources() {}
    static void SetViewport(int, int, bool) {}
    static bool Letterbox;
};
