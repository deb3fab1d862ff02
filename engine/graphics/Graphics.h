#pragma once
// The renderer front-end: device set-up, per-frame passes and present.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Vec3.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderResources.h"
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
    static void BeginGUIPass() {}
    static void EndGUIPass() {}
    static void Present();
    // Scene unload: the light lists, the device's scene resources, the texture table and the
    // model rows.
    static void ReleaseSceneResources();
    static void SetViewport(int width, int height, bool letterbox) { Device.SetViewport(width, height, letterbox); }
    static bool Letterbox;
    static GraphicsDevice Device;
    static TextureCache Textures;

    // Camera, lights and the shadow camera (GraphicsLights.cpp). The camera and the lights are
    // given once per frame before BeginFrame. BeginFrame uploads the constants before
    // UploadLights writes the frame's lights and shadow camera into them, so the programs see the
    // lights of the frame before (none in the first); the camera is current.
    static constexpr int MaxDirectionalLights = 2;
    static constexpr int MaxPointLights = 8;
    static constexpr int MaxSpotLights = 4;
    // The view from position along forward; the device builds the view matrix.
    static void SetCamera(const Vec3& position, const Vec3& right, const Vec3& up, const Vec3& forward);
    // The perspective projection with the game resolution's aspect.
    static void SetProjection(float fieldOfView, float nearZ, float farZ);
    // Lights go into their lists in submission order; only r, g and b of a colour are kept.
    static void AddDirectionalLight(const Vec3& direction, const Color& colour, float intensity);
    // A directional light that casts the shadow: it becomes record 0 (the former first record
    // moves to the end) and turns the shadow camera on for the frame.
    static void AddShadowLight(const Vec3& direction, const Vec3& up, const Color& colour, float intensity);
    static void AddPointLight(const Vec3& position, const Color& colour, float range, float intensity);
    // The cone angle is the whole cone in radians; its cosine is stored.
    static void AddSpotLight(const Vec3& position, const Vec3& direction, const Color& colour, float range,
                             float intensity, float coneAngle);
    // The first 2 directional, 8 point and 4 spot records and their counts into the frame
    // constants (further ones are dropped; unused slots keep older contents), the shadow camera
    // on the shadow light (a box of side ShadowArea centred on the camera), then the lists emptied.
    static void UploadLights();
    static void ClearLightLists();
    // The shadow map's side, clamped to 64..4096, into the frame constants and the map made
    // again; false when it cannot be made (or there is no device yet).
    static bool SetShadowMapSize(uint32_t size);

    static uint8_t ShadowLight;  // a shadow-casting light was added this frame
    static Vec3 CameraPosition;
    static Vec3 CameraForward;
    static Vec3 LightUp;      // of the last shadow light
    static float ShadowArea;  // side of the shadow camera's box, 1..800 from the scene header
    static std::vector<DirectionalLightRecord> DirectionalLights;
    static std::vector<PointLightRecord> PointLights;
    static std::vector<SpotLightRecord> SpotLights;

    // Shader programs: the program table in ShaderType order, then the particle program
    // (ShaderPrograms.cpp).
    static void BuildPrograms();
    static void RegisterProgram(ShaderProgram program);

    // Particle pass (GraphicsParticles.cpp): the particle quad strip with the particle programs,
    // depth tested without depth writes; EndParticlePass sets triangle lists again.
    static void BeginParticlePass();
    static void EndParticlePass();
    // The first count particle records of the scratch buffer: the texture entry's view at pixel
    // slot 0 (nothing bound for -1), the blend state unless it is the device's current one, the
    // records uploaded and one instanced draw of the quad, also for no records.
    static void DrawParticles(int32_t count, int32_t texture, int32_t blendState);
    static int32_t ParticleInstanceCount; // records of the emitter being drawn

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
