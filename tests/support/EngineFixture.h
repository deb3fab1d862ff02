#pragma once
// An engine on the null window with the manual clock: SetUp runs the load frame, RunFrame one
// more frame of 10 ms.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/audio/AudioSystem.h"
#include "engine/app/Engine.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/system/Clock.h"
#include "tests/support/TestEnvironment.h"

namespace qwtest
{

class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& window = TestWindow();
        window.CreateMainWindow("GameWindow", "Quarrowind - Tessaport", 1280, 720);
        platform::SetClockSource(&TestClock());
        // The frame needs sound semantics, not a device.
        AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
        engine = Engine::Instance();
        ASSERT_TRUE(engine->Init(window));
        if (!FirstScene.empty())
            engine->Objects.ScenePath = FirstScene;
        if (LoadOnSetUp)
            RunFrame();
    }

    void TearDown() override
    {
        SetGamePaused(false);
        Engine::Shutdown();
        platform::SetClockSource(nullptr);
    }

    void RunFrame()
    {
        ++frame;
        TestClock().Advance(0.01);
        ASSERT_TRUE(engine->Frame());
    }

    bool LoadOnSetUp = true;
    // The scene the first frame loads: none by default, so frame tests start empty; set it
    // empty before SetUp for the scene "Init.stn" names.
    std::string FirstScene = "Assets\\Scenes\\NoSuchScene.scn";
    Engine* engine = nullptr;
    int frame = 0;
};

}  // namespace qwtest
