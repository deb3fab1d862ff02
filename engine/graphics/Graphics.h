#pragma once
// The renderer front-end: device set-up, per-frame passes and present.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderResources.h"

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
    // The device's scene resources and the model rows.
    static void ReleaseSceneResources();
    static void SetViewport(int width, int height, bool letterbox) { Device.SetViewport(width, height, letterbox); }
    static bool Letterbox;
    static GraphicsDevice Device;

    // Shader programs: the program table in ShaderType order, then the particle program
    // (ShaderPrograms.cpp).
    static void BuildPrograms();
    static void RegisterProgram(ShaderProgram program);

    // Mesh table (MeshTable.cpp). A missing file gives the empty handle, a missing mesh or one
    // its layout cannot be built with {row, -1} or {row, fallback}.
    static MeshHandle LoadModelRow(const std::string& fileName);
    static MeshHandle GetMesh(const std::string& meshName, int32_t layout, int32_t row, int32_t fallbackMesh);
    static MeshHandle ChangeMeshLayout(int32_t layout, int32_t row, int32_t mesh);
    static void ReleaseMeshEntry(int32_t row, int32_t mesh);
    static void ReleaseModelRow(int32_t row, int32_t mesh);
    // The entry a valid handle names, or null.
    static const MeshEntry* FindMeshEntry(MeshHandle handle);

    static RenderResources Resources;
    static std::unique_ptr<uint8_t[]> Scratch;  // ScratchBufferSize bytes, 16-byte aligned
};
