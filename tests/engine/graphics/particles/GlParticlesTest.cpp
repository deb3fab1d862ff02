// The particle demo scene in the running engine on the OpenGL back end: every emitter's
// particles show around it on screen, and pausing freezes the picture. Needs a display (the test
// run uses Xvfb) and skips without one. Read-backs are saved under TestOutput/.

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/window/WindowHost.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

class GlParticles : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Particles test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        ASSERT_EQ(Window.StartOutput.find("Failed"), std::string::npos) << Window.StartOutput;
        engine->Objects.ScenePath = "Assets\\Scenes\\particles_demo.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\particles_demo.scn");
        // Only the particles are counted; the software cursor stays out of the picture.
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }

    void TearDown() override { Window.Stop(); }

    void RunFrame()
    {
        ASSERT_TRUE(Window.Frame(1.0 / 60.0));
    }

    // Pixels brighter than the cleared frame in the square of the given half side around (x, y).
    static int LitPixels(const platform::Image& frame, int cx, int cy, int half)
    {
        int lit = 0;
        for (int y = std::max(0, cy - half); y < std::min(frame.Height, cy + half); ++y)
            for (int x = std::max(0, cx - half); x < std::min(frame.Width, cx + half); ++x)
            {
                const uint8_t* p = &frame.Rgba[(size_t(y) * size_t(frame.Width) + size_t(x)) * 4];
                lit += p[0] + p[1] + p[2] > 120 ? 1 : 0;
            }
        return lit;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

TEST_F(GlParticles, EveryEmitterOfTheDemoShowsItsParticlesAndPausingFreezesThePicture)
{
    const char* names[] = {"FxPoint", "FxCone", "FxRing", "FxDisc", "FxSphere", "FxBurst"};
    for (int i = 0; i < 45; ++i)
        RunFrame();
    const platform::Image running = qwtest::ReadBackAndSave("particles_demo");
    int previousX = -1;
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        GameObject* o = engine->Objects.FindByName(name);
        ASSERT_NE(o, nullptr);
        ParticleSystem* emitter = o->GetParticleSystem();
        ASSERT_NE(emitter, nullptr);
        EXPECT_GT(emitter->LiveCount, 0);
        int x = 0, y = 0;
        ASSERT_TRUE(qwtest::WorldToPixel(o->GetTransform()->GetWorldPosition(), running, x, y));
        // The burst's particles have flown apart from its centre by now.
        const bool burst = std::string(name) == "FxBurst";
        EXPECT_GT(LitPixels(running, x, y, burst ? 110 : 50), 200) << "around " << x << ", " << y;
        // The row's emitters appear from left to right, in the order of their x.
        if (!burst)
        {
            EXPECT_GT(x, previousX);
            previousX = x;
        }
    }
    // Nothing between the row and the top of the frame's far corners.
    EXPECT_EQ(LitPixels(running, 40, 40, 40), 0);

    RunFrame();
    const platform::Image next = qwtest::ReadBackAndSave("particles_demo_next");
    EXPECT_NE(running.Rgba, next.Rgba);

    SetGamePaused(true);
    RunFrame();
    const platform::Image paused = qwtest::ReadBackAndSave("particles_demo_paused");
    EXPECT_EQ(LitPixels(paused, paused.Width / 2, paused.Height / 2, paused.Height / 2), 0); // not drawn
    RunFrame();
    EXPECT_EQ(qwtest::ReadBackAndSave("particles_demo_paused_again").Rgba, paused.Rgba);
}

} // namespace
