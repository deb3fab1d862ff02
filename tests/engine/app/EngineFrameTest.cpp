/*
 * Follows the engine's state pointer through loading, updating and unloading, one RunFrame at a
 * time. Scene callbacks write the current frame number into log, which lets a test tell exactly in
 * which frame a step ran. Scene requests, pausing, the time scale and the F2 switch are all
 * checked through these same frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/input/Input.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/ProgramEntry.h"
#include "engine/platform/input/InputDevices.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestEnvironment.h"

namespace
{

// Runs the engine on the null window with a log of what the scene callbacks saw per frame.
class EngineFrame : public qwtest::EngineFixture
{
protected:
    // Leaves the first load to the test itself; if set-up had already run it, the frame numbers
    // expected below would be shifted.
    EngineFrame() { LoadOnSetUp = false; }

    // Frame number at which each kind of callback last ran, as "kind@frame" entries.
    void Watch(const std::string& tag)
    {
        // The callbacks outlive this call, so note holds its own copy of tag and each callback its
        // own copy of note. The frame number is read when a callback runs, not when it is
        // registered.
        auto note = [this, tag](const char* kind) { log.push_back(tag + ":" + kind + "@" + std::to_string(frame)); };
        engine->Objects.SetCallback(int(SceneCallbackKind::Unload), tag, [note] { note("Unload"); });
        engine->Objects.SetCallback(int(SceneCallbackKind::Loaded), tag, [note] { note("Loaded"); });
        engine->Objects.SetCallback(int(SceneCallbackKind::FrameStart), tag, [note] { note("FrameStart"); });
        engine->Objects.SetCallback(int(SceneCallbackKind::FrameEnd), tag, [note] { note("FrameEnd"); });
    }

    std::vector<std::string> log;
};

// Compares whole entries, so "w:Loaded@1" is not found in "w:Loaded@10".
bool Has(const std::vector<std::string>& log, const std::string& entry)
{
    for (const std::string& e : log)
        if (e == entry)
            return true;
    return false;
}

}  // namespace

TEST_F(EngineFrame, FirstFrameLoadsTheStartSceneAndTheSecondUpdatesIt)
{
    Watch("w");
    EXPECT_EQ(engine->State, &Engine::LoadState);
    RunFrame();  // 1: load
    EXPECT_TRUE(Has(log, "w:Loaded@1"));
    EXPECT_FALSE(engine->Objects.LoadRequest);
    EXPECT_EQ(engine->State, &Engine::UpdateState);
    RunFrame();  // 2: first update
    EXPECT_TRUE(Has(log, "w:FrameStart@2"));
    EXPECT_TRUE(Has(log, "w:FrameEnd@2"));
}

TEST_F(EngineFrame, SceneRequestUnloadsNextFrameAndLoadsTheOneAfter)
{
    RunFrame();  // load
    RunFrame();  // update
    // The request comes from inside frame 3, at its end: the frame still completes, and only the
    // state for the next one changes.
    engine->Objects.SetCallback(int(SceneCallbackKind::FrameEnd), "req", [this] {
        if (frame == 3)
            RequestSceneLoad("Assets\\Scenes\\Other.scn");
    });
    engine->Objects.SetCallback(int(SceneCallbackKind::Unload), "w",
                                [this] { log.push_back("Unload@" + std::to_string(frame)); });
    RunFrame();  // 3: request made here, frame completes
    EXPECT_EQ(engine->State, &Engine::UnloadState);
    engine->Objects.SetCallback(int(SceneCallbackKind::Loaded), "w",
                                [this] { log.push_back("Loaded@" + std::to_string(frame)); });
    RunFrame();  // 4: unload only
    EXPECT_EQ(log, std::vector<std::string>{"Unload@4"});
    EXPECT_EQ(engine->State, &Engine::LoadState);
    RunFrame();  // 5: load only
    EXPECT_EQ(log, (std::vector<std::string>{"Unload@4", "Loaded@5"}));
    // The requested name is kept as given, and a scene file that does not exist still takes the
    // engine on to updating.
    EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\Other.scn");
    EXPECT_EQ(engine->State, &Engine::UpdateState);
}

TEST_F(EngineFrame, RequestFromLoadedCallbackIsDroppedButFromUnloadCallbackIsHonoured)
{
    engine->Objects.SetCallback(int(SceneCallbackKind::Loaded), "late", [] { RequestSceneLoad("Dropped.scn"); });
    RunFrame();  // load: the request made by the Loaded callback goes with the cleared flag
    EXPECT_FALSE(engine->Objects.LoadRequest);
    // A request sets both a name and a flag. The load clears only the flag, so the name stays
    // changed although no load of it follows.
    EXPECT_EQ(GetSceneName(), "Dropped.scn");
    RunFrame();
    EXPECT_EQ(engine->State, &Engine::UpdateState);

    engine->Objects.SetCallback(int(SceneCallbackKind::Unload), "redirect", [] { RequestSceneLoad("Newer.scn"); });
    // Made between frames, this request still lets one update run before the unload. The unload
    // callback then replaces the name, and the flag stays set for the load that comes next.
    RequestSceneLoad("First.scn");
    RunFrame();  // update, request pending
    RunFrame();  // unload: the callback asks for a newer scene
    EXPECT_EQ(GetSceneName(), "Newer.scn");
    EXPECT_TRUE(engine->Objects.LoadRequest);
}

TEST_F(EngineFrame, PausedFramesStillRunSceneCallbacksAndTheTimeScaleResetsOnLoad)
{
    RunFrame();
    SetGamePaused(true);
    // Pausing is held as a separate flag in each of these managers, so one that was left out would
    // go on running while the rest stand still.
    EXPECT_TRUE(engine->Custom.Paused && engine->Events.Paused && engine->Collisions.Paused);
    EXPECT_TRUE(engine->RigidBodies.Paused && engine->Transforms.Paused && engine->Audio.Paused);
    Watch("p");
    RunFrame();
    EXPECT_TRUE(Has(log, "p:FrameStart@2"));
    EXPECT_TRUE(Has(log, "p:FrameEnd@2"));
    SetGamePaused(false);
    EXPECT_FALSE(engine->Custom.Paused || engine->Events.Paused || engine->Collisions.Paused);

    FrameTimer::TimeScale = 0.25f;
    RequestSceneLoad("Again.scn");
    // Three frames are needed, because the request waits for the current update and unload and
    // load each take a frame of their own.
    RunFrame();  // update
    RunFrame();  // unload
    RunFrame();  // load
    EXPECT_FLOAT_EQ(FrameTimer::TimeScale, 1.0f);
    EXPECT_FLOAT_EQ(FrameTimer::DeltaTime, 0.016f);
}

TEST_F(EngineFrame, ReleasingF2TogglesFromTheModeInForce)
{
    auto& window = qwtest::TestWindow();
    SetDisplayMode(1280, 720, false);
    auto devices = std::make_unique<platform::NullInputDevices>();
    // Input takes over the devices, so this plain pointer is kept to press keys later; it is valid
    // only while Input holds them.
    platform::NullInputDevices* keyboard = devices.get();
    ASSERT_TRUE(Input::Init(std::move(devices)));
    // This frame is spent on the first load, so the key changes below fall into updating frames.
    RunFrame();

    keyboard->Keys[0x3C] = 0x80;
    RunFrame();  // pressed
    RunFrame();  // held
    // The switch comes on release. Acting on the held key would flip the mode again in every frame
    // it stays down.
    EXPECT_FALSE(window.IsBorderlessFullScreen());
    keyboard->Keys[0x3C] = 0;
    RunFrame();  // released
    EXPECT_TRUE(window.IsBorderlessFullScreen());
    EXPECT_EQ(DisplaySettings::FullScreen, 1);
    // The size settings keep the 1280 x 720 of the window, although full screen covers the whole
    // monitor.
    EXPECT_EQ(DisplaySettings::Width, 1280);
    EXPECT_EQ(DisplaySettings::Height, 720);

    // A menu went back to windowed mode: the next release goes full screen again.
    SetDisplayMode(1280, 720, false);
    keyboard->Keys[0x3C] = 0x80;
    RunFrame();
    keyboard->Keys[0x3C] = 0;
    RunFrame();
    // A toggle with its own on/off memory would have gone to windowed here, since the release
    // before had switched to full screen.
    EXPECT_TRUE(window.IsBorderlessFullScreen());
    SetDisplayMode(1280, 720, false);
    EXPECT_FALSE(window.IsBorderlessFullScreen());
}
