// The glue between the core systems and the ones above them: core and graphics offer hooks for
// what only this layer knows (the engine object, the cameras, the renderer, the window), and
// this file fills them once, before main runs.

#include "engine/app/Engine.h"
#include "engine/app/ProgramEntry.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/lights/LightSystem.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/render/Skybox.h"

namespace
{
GameObjectManager& EngineObjects()
{
    return Engine::Instance()->Objects;
}

FontLibrary& EngineFonts()
{
    return Engine::Instance()->Fonts;
}

RayCamera MouseCamera()
{
    const CameraView view = CurrentCameraView();
    RayCamera camera;
    camera.Eye = view.Eye;
    camera.Direction = view.Forward;
    camera.Up = view.Up;
    camera.FieldOfView = view.FieldOfView;
    camera.NearZ = view.NearClip;
    camera.FarZ = view.FarClip;
    return camera;
}

// Instance ids of shared animations count per instantiation.
void PrefabBuildScope(bool building)
{
    if (Animation3DSystem* system = Animation3DSystem::Instance())
        system->SetPrefabMode(building);
}

// The scene header's settings: ambient light and clear colour, sky, shadow box and map size,
// and for a versioned header the light system's scrolling texture.
void ApplyRenderSettings(const SceneRenderSettings& settings, bool versioned)
{
    float* ambient = Graphics::Device.FrameData.Ambient;
    ambient[0] = settings.Ambient.r;
    ambient[1] = settings.Ambient.g;
    ambient[2] = settings.Ambient.b;
    ambient[3] = 1.0f;
    Graphics::Device.ClearColour = settings.Background;
    if (Skybox::Current)
        Skybox::Current->SetTexture(settings.SkyTexture);
    Graphics::ShadowArea = settings.ShadowArea;
    Graphics::SetShadowMapSize(static_cast<uint32_t>(settings.ShadowMapSize));
    if (!versioned)
        return;
    if (LightSystem* lights = GetLightSystem())
        lights->ApplyRenderSettings(settings);
}

const bool HooksFilled = [] {
    GameObjectManager::SetDefaultManagerHook(&EngineObjects);
    GUIText::SetFontsHook(&EngineFonts);
    Collision3DSystem::SetMouseCameraHook(&MouseCamera);
    PrefabCache::SetBuildScopeHook(&PrefabBuildScope);
    SetRenderSettingsHook(&ApplyRenderSettings);
    Graphics::ChangeDisplayMode = &SetDisplayMode;
    return true;
}();
} // namespace
