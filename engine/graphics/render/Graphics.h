#pragma once
// The renderer front-end: device set-up, per-frame passes and present.

#include "engine/base/math/Color.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/render/CullFrustum.h"
#include "engine/graphics/render/RenderData.h"
#include "engine/graphics/render/RenderResources.h"
#include "engine/graphics/textures/TextureCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class WindowHost;
}

class Renderer;

// The built-in meshes of "Primitives.obj", built with the TextureDiffuse layout at every scene load.
struct PrimitiveHandles
{
    MeshHandle Box;
    MeshHandle Arrow;
    MeshHandle Plane;
    MeshHandle Teapot;
    MeshHandle Cylinder;
    MeshHandle Viewer;
    MeshHandle Sphere;
};

class Graphics
{
public:
    // Sets the graphics device up on the window; false when it cannot be.
    static bool Init(platform::WindowHost& window);
    static void Shutdown();
    // First step of every frame: a pending window size from the start settings becomes the swap
    // chain's size (the resize is tried twice), and the window follows the letterbox mode.
    static void ApplyPendingResolution();
    // Switches the window between framed (width x height) and borderless full screen; the
    // program entry owns the window, so the engine layer fills it at start-up.
    using DisplayModeHook = void (*)(int width, int height, bool fullScreen);
    static inline DisplayModeHook ChangeDisplayMode = nullptr;
    // Scene-load preparation: the texture table starts with its free placeholder entry, then the
    // seven primitives of "Primitives.obj" are built (an empty or mesh-less handle for any that
    // cannot be). Always true.
    static bool LoadPrimitives();
    // TextureCache::Load for a non-empty name; false, with the index untouched, otherwise.
    static bool LoadTexture(const char* name, int32_t& outIndex, int32_t mode);
    // Clears the frame and uploads the per-frame constants, the screen matrix of the game
    // resolution among them; the draw count starts again.
    static void BeginFrame();
    // GUI pass (GraphicsGUI.cpp): the GUI quad strip with the GUIQuad vertex program, no depth,
    // no culling and alpha blending; EndGUIPass sets triangle lists again.
    static void BeginGUIPass();
    static void EndGUIPass();
    // An image quad with the GUIQuad pixel program and the texture-table entry's view.
    static void DrawGUIQuad(const Matrix4& matrix, Vec2 uvMin, Vec2 uvMax, const Color& colour, int32_t texture);
    // A glyph quad with the GUIFont pixel program; nothing for an unknown glyph texture.
    static void DrawGlyphQuad(const Matrix4& matrix, const Color& colour, int32_t glyphTexture);
    // One quad instance of the bound programs: a four-vertex draw, counted.
    static void DrawQuad(const Matrix4& matrix, Vec2 uvMin, Vec2 uvMax, const Color& colour);
    // A glyph texture in the free glyph-table place nearest the end, or a new one; -1 when it
    // cannot be made.
    static int32_t AddGlyphTexture(const GlyphImage& image);
    // The frame to the window; the shadow-light flag and every draw list are emptied.
    static void Present();

    // Passes (DrawQueues.cpp).
    // The shadow map cleared and bound as the only target.
    static void BeginShadowPass();
    // The back buffer and depth bound, the shadow map at pixel resource slot 2.
    static void BeginMainPass();
    // Binds the raster-state entry unless it is the current one.
    static void SetRasterState(int32_t index);

    // Draw queues (DrawQueues.cpp). Submit appends an item to queue's lists: without a shadow
    // light this frame to the main list; with one by the whole shadow-flags value: 15 to the
    // casters and the main list, 240 to the receivers only, 255 to the casters and the receivers,
    // anything else to the main list. Values from scene files are not trusted: a handle that
    // names no live mesh entry, a program that draws no meshes (GUI programs, values outside the
    // table) or a queue outside 0..2 queue nothing; a texture index outside the table shows the
    // default texture; blend and depth states outside their tables use entry 0. The world matrix
    // is kept by address and must stay valid until the queue is drawn.
    // Between BeginFrame and Present an item whose mesh bounds lie wholly outside the camera's
    // view enters neither the main list nor the receivers, and one wholly outside the shadow
    // camera's box not the casters. Skinned items are never dropped: their bounds are of the rest
    // pose.
    static void Submit(const Matrix4& world, int32_t row, int32_t mesh, const RenderData& data, int32_t queue);
    // The renderer's mesh and settings with its owner's world matrix, on queue 0; nothing for a
    // renderer whose owner has no transform.
    static void SubmitRenderer(Renderer& renderer);
    // The queue's casters into the shadow map (nothing when there are none).
    static void DrawShadowCasters(int32_t queue);
    // The queue's main list with the programs' plain variants, then its receivers with their
    // shadow-receiving variants.
    static void DrawQueue(int32_t queue);
    // Queue 0's main list, every item with program 0's main pixel program.
    static void DrawOverlayQueue();
    static void ClearQueue(int32_t queue);
    // The batch built in the scratch buffer: its instances uploaded and one instanced draw of the
    // bound mesh buffer.
    static void FlushInstances(const ShaderProgram& program, const VertexVariant& variant);

    static uint32_t DrawCount; // draw calls since BeginFrame
    // The lights BeginFrame uploaded are one directional light and nothing else, with no scrolling
    // light bound: the lit programs' _Sun variants draw the same picture for less.
    static bool SunOnly;
    // The views this frame draws with, as uploaded by BeginFrame (the shadow camera's of the frame
    // before, as the programs see it).
    static bool Culling;
    static CullFrustum ViewCull;
    static CullFrustum ShadowCull;
    static PrimitiveHandles Primitives;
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

    static uint8_t ShadowLight; // a shadow-casting light was added this frame
    static Vec3 CameraPosition;
    static Vec3 CameraForward;
    static Vec3 LightUp;     // of the last shadow light
    static float ShadowArea; // side of the shadow camera's box, 1..800 from the scene header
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
    static std::unique_ptr<uint8_t[]> Scratch; // ScratchBufferSize bytes, 16-byte aligned
};
