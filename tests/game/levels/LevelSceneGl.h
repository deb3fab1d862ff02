#pragma once
// The harness of the level read-back tests: a level scene started on a real window and the
// OpenGL device, run for its first 100 frames of 0.02 s (their output kept), the drawn cursor
// hidden. Skips without a display.

#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/levels/CheckPointSystem.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace qwtest
{

class LevelSceneGl : public testing::Test
{
protected:
    LevelSceneGl(const char* caption, const char* sceneFile) : Caption(caption), SceneFile(sceneFile) {}

    void SetUp() override
    {
        if (!Window.Open(Caption))
            GTEST_SKIP() << "no display";
        CheckPointSystem::FirstStart = false;
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = std::string("Assets\\Scenes\\") + SceneFile;
        testing::internal::CaptureStdout();
        Frames(100);
        Printed = testing::internal::GetCapturedStdout();
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
        Frames(1);
    }
    void TearDown() override { Window.Stop(); }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(Window.Frame(0.02));
    }

    // The mean of the channels over the frame.
    static float Brightness(const platform::Image& frame)
    {
        double sum = 0.0;
        for (size_t i = 0; i < frame.Rgba.size(); i += 4)
            sum += (frame.Rgba[i] + frame.Rgba[i + 1] + frame.Rgba[i + 2]) / 3.0;
        return frame.Rgba.empty() ? 0.0f : float(sum / double(frame.Rgba.size() / 4));
    }
    static bool InFrame(const Vec3& p, const platform::Image& frame)
    {
        int x = 0, y = 0;
        return WorldToPixel(p, frame, x, y) && x >= 0 && y >= 0 && x < frame.Width && y < frame.Height;
    }

    RealWindowEngine Window;
    Engine* engine = nullptr;
    std::string Printed;

private:
    const char* Caption;
    const char* SceneFile;
};

} // namespace qwtest
