#pragma once
// The one engine object: it owns every engine service and runs the game one frame at a time
// through its load, update and unload states.

#include <cstdint>
#include <string>

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/physics/RigidBodySystem.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/gui/FontLibrary.h"
#include "engine/graphics/gui/GUIManager.h"
#include "engine/graphics/lights/LightSystem.h"
#include "engine/graphics/gui/MenuManager.h"
#include "engine/graphics/render/OverlayPass.h"
#include "engine/graphics/particles/ParticleSS.h"
#include "engine/graphics/render/RenderSystem.h"
#include "engine/graphics/render/Skybox.h"

namespace platform
{
class WindowHost;
}

class Engine
{
public:
    // The engine, created on first use.
    static Engine* Instance();
    // Unloads the scene, releases the devices and destroys the engine; a later Instance makes a new one.
    static void Shutdown();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Sets up graphics, input, the timer and the field tables and reads the start settings.
    // On failure it shows the reason, clears Running and returns false.
    bool Init(platform::WindowHost& window);
    // One frame; returns Running.
    bool Frame();

    void LoadState();
    void UpdateState();
    void UnloadState();
    void PrepareLoad();
    void ClearScene();
    void ReadStartSettings();

    using StateFunction = void (Engine::*)();

    uint8_t Running = 1;
    StateFunction State = &Engine::LoadState;
    GameObjectManager Objects;
    RenderSystem Renderers;
    CameraSystem Cameras;
    TransformSystem Transforms;
    Animation3DSystem Animations;
    Collision3DSystem Collisions;
    LightSystem Lights;
    ParticleSS Particles;
    RigidBodySystem RigidBodies;
    EventSystem Events;
    AudioSystem Audio;
    CustomSystem Custom;
    GUIManager GUI;
    OverlayPass Overlay;
    Skybox Sky;
    MenuManager Menus{GUI};
    FontLibrary Fonts;

private:
    Engine() = default;
    ~Engine() = default;

    bool Initialised = false;
};

// Asks for a scene change; it happens two frames later (unload, then load). Null does nothing.
void RequestSceneLoad(const char* path);
inline void RequestSceneLoad(const std::string& path)
{
    RequestSceneLoad(path.c_str());
}
// What F2 does: borderless full screen or back to the window, with the letterbox to match.
void ToggleFullScreen();
// Pauses or resumes events, collision, rigid bodies, game-component updates and the master sound group.
void SetGamePaused(bool paused);
std::string GetSceneName();

// The F2 toggle's own record of the mode it last set.
extern uint8_t FullScreenToggle;
