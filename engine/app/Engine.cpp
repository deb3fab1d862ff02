/*
 * Runs the game as a small state machine over one shared engine object. Init brings up the devices
 * and services and files a request for the first scene; each Frame then samples time and input and
 * calls the member function held in State. That goes from load to update, stays there until a
 * scene is requested, then passes through unload back to load. The free functions at the end act
 * on the same engine through Instance, mostly by setting flags and paths that a later step of the
 * frame reads.
 */
#include "engine/app/Engine.h"

#include <new>

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/input/Input.h"
#include "engine/app/ProgramEntry.h"
#include "engine/core/settings/StartSettings.h"
#include "engine/graphics/animation/AnimationMeshClips.h"
#include "engine/graphics/animation/AnimationRendererBinding.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/models/ModelCache.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/window/WindowHost.h"

uint8_t FullScreenToggle = 0;

namespace
{
// Null before the first Instance call and again after Shutdown.
Engine* gEngine = nullptr;
constexpr int kKeyF2 = 0x3C;
}  // namespace

Engine* Engine::Instance()
{
    if (!gEngine)
        gEngine = new Engine();
    return gEngine;
}

// The scene goes first, while graphics and input are still up. gEngine keeps its value until the
// delete is done, so an Instance call made during the teardown finds this engine instead of
// creating a second one.
void Engine::Shutdown()
{
    Engine* engine = gEngine;
    if (!engine)
        return;
    // False after a failed Init, which has already undone its own graphics set-up, so nothing is
    // shut down twice.
    if (engine->Initialised)
    {
        engine->Objects.UnloadScene();
        engine->ClearScene();
        Input::ReleaseDevices();
        Graphics::Shutdown();
    }
    // Current points into the engine about to be deleted, so it must not outlive it.
    if (Skybox::Current == &engine->Sky)
        Skybox::Current = nullptr;
    delete engine;
    gEngine = nullptr;
}

bool Engine::Init(platform::WindowHost& window)
{
    if (!Graphics::Init(window))
    {
        window.ShowMessageBox("Unable to set up graphics. Closing application...", "Error",
                              platform::MessageBoxKind::Error);
        Running = 0;
        return false;
    }
    if (!Input::Init(platform::CreateInputDevices(window)))
    {
        window.ShowMessageBox("Unable to set up input. Closing application...", "Error",
                              platform::MessageBoxKind::Error);
        Graphics::Shutdown();
        Running = 0;
        return false;
    }
    // Set only once graphics and input both work; Frame and Shutdown rely on it.
    Initialised = true;
    Skybox::Current = &Sky;
    FrameTimer::Init();
    ModelCache::Create();
    Animations.Init();
    // The mesh table builds the meshes of animated models for their clips.
    static AnimationMeshClips meshClips;
    // Static storage keeps this pointer valid after Init returns.
    SetMeshClipLibrary(&meshClips);
    InstallAnimationRendererBinding();
    Cameras.Init();
    Audio.Init();
    Events.InitCounters();
    ComponentRegistry::BuildFieldTables();
    // Nothing is loaded yet: State starts as LoadState, so the first Frame does that.
    ReadStartSettings();
    return true;
}

void Engine::ReadStartSettings()
{
    StartSettings settings;
    ReadStartSettingsFile("Init.stn", settings);
    Objects.ScenePath = settings.FirstScene;
    Objects.LoadRequest = true;
}

bool Engine::Frame()
{
    // A failed set-up leaves nothing to run a frame on.
    if (!Running || !Initialised)
        return false;
    Graphics::ApplyPendingResolution();
    FrameTimer::Tick();
    // Set before Input::Update, so that the update sees this frame's wish.
    Input::PointerWanted = Custom.Paused || !Menus.OpenMenus().empty();
    Input::Update();
    if (Input::WasKeyReleased(kKeyF2))
        ToggleFullScreen();
    (this->*State)();
    // Read again after the state has run, so clearing Running during a frame ends the loop with
    // that frame.
    return Running != 0;
}

void Engine::PrepareLoad()
{
    Graphics::LoadPrimitives();
    // Each scene takes the mouse anew; a loading screen has no use for it.
    Input::CursorLock = false;
    Input::Update();
    Input::ClearPrevious();
    // Tick has already run for this frame; both values are overwritten so that code reading the
    // time during a load sees an ordinary step of 16 ms.
    FrameTimer::TimeScale = 1.0f;
    FrameTimer::DeltaTime = 0.016f;
    Renderers.Load();
    Audio.ClearSoundCache();
    Collisions.Init();
    Lights.ResetScrollTexture();
    Sky.Load();
    Overlay.Load();
    GUI.InitCursor();
    Fonts.Init();
}

void Engine::LoadState()
{
    PrepareLoad();
    Objects.LoadRequestedScene();
    State = &Engine::UpdateState;
    // The first UpdateState runs collision and rigid bodies before its own transform pass, so the
    // new scene's matrices are brought up to date here.
    Transforms.Update();
}

// The order carries data forward: events, game code and physics move things, the transform pass
// follows them, and animation, cameras, lights and drawing come after it.
void Engine::UpdateState()
{
    float dt = FrameTimer::DeltaTime;
    Objects.BeginFrame();
    if (!Events.Paused)
        Events.ProcessQueue();
    // Runs even while the game is paused, unlike Custom.Update below.
    Custom.EarlyUpdate(dt);
    if (!Collisions.Paused)
        Collisions.Update();
    if (!RigidBodies.Paused)
        RigidBodies.Integrate(dt);
    if (!Custom.Paused)
        Custom.Update(dt);
    Transforms.Update();
    Animations.Update(dt);
    Audio.Update();
    Menus.Update(dt);
    Cameras.Update(dt);
    Lights.Update(dt);
    // The lights go into the frame constants before BeginFrame uploads them, so this frame's
    // lights and shadow camera light this frame.
    Graphics::UploadLights();
    Graphics::BeginFrame();
    Sky.Draw();
    Renderers.Update(dt);
    Particles.Update(dt);
    Graphics::BeginGUIPass();
    GUI.Update(dt);
    Graphics::EndGUIPass();
    Overlay.Draw();
    Graphics::Present();
    Objects.EndFrame();
    // Checked once the frame is complete. A request made during frame N lets N finish, N + 1
    // unloads, N + 2 loads and N + 3 is the new scene's first update.
    if (Objects.LoadRequest)
        State = &Engine::UnloadState;
}

void Engine::UnloadState()
{
    Objects.UnloadScene();
    ClearScene();
    State = &Engine::LoadState;
}

// Runs after Objects.UnloadScene, both here and in Shutdown. The graphics resources are released
// last, once the systems that draw have been cleared.
void Engine::ClearScene()
{
    Fonts.Clear();
    Menus.Clear();
    Overlay.Clear();
    Sky.Clear();
    GUI.Clear();
    Particles.Clear();
    Custom.Clear();
    Events.Clear();
    Animations.Clear();
    Lights.Clear();
    RigidBodies.Clear();
    Collisions.Clear();
    Audio.Clear();
    Renderers.Clear();
    Cameras.Clear();
    Transforms.Clear();
    Graphics::ReleaseSceneResources();
}

void ToggleFullScreen()
{
    // Toggle from the mode in force, whoever set it last (a menu or the start settings).
    bool full = !DisplaySettings::FullScreen;
    // SetDisplayMode leaves Width and Height alone on entering full screen, so on the way back
    // they still hold the window's size.
    SetDisplayMode(DisplaySettings::Width, DisplaySettings::Height, full);
    Graphics::SetViewport(DisplaySettings::Width, DisplaySettings::Height, full);
    Graphics::Letterbox = full;
    FullScreenToggle = full ? 1 : 0;
}

// Only records the wish. A second call before the load replaces the path, so the last one wins.
void RequestSceneLoad(const char* path)
{
    if (!path)
        return;
    Engine* engine = Engine::Instance();
    engine->Objects.ScenePath = path;
    engine->Objects.LoadRequest = true;
}

// UpdateState itself tests the flags of Events, Collisions, RigidBodies and Custom; the other
// systems are still called. Custom.Paused also makes Frame ask for the pointer. Menus and GUI get
// no flag here.
void SetGamePaused(bool paused)
{
    Engine* e = Engine::Instance();
    e->Renderers.Paused = e->Cameras.Paused = e->Transforms.Paused = e->Animations.Paused = paused;
    e->Collisions.Paused = e->Lights.Paused = e->Particles.Paused = e->RigidBodies.Paused = paused;
    e->Events.Paused = e->Audio.Paused = e->Custom.Paused = paused;
    e->Audio.SetMasterPaused(paused);
}

std::string GetSceneName()
{
    // This is the requested path, so it changes as soon as a load is asked for, before the old
    // scene is gone.
    return Engine::Instance()->Objects.ScenePath;
}
