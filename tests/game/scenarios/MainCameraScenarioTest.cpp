/*
 * Runs small text scenes through the scripted camera switch and checks which camera is active,
 * what state the scenario is left in and which events were heard. Each test loads a scene, steps
 * once so the components start, queues a named end event and steps until the answers arrive. The
 * expected logs hold one event per line as frame, event code and name, with code 6 for a start and
 * 8 for an end.
 */
#include "game/scenarios/MainCameraScenario.h"

#include "engine/core/objects/GameObject.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>

namespace
{

class MainCameraTest : public qwtest::ScenarioHarness
{
protected:
    int32_t CameraIndexOf(const char* object)
    {
        // The Camera slot holds the same kind of index as ActiveCamera, so the two can be compared
        // directly. The named object must be in the scene.
        return FindGameObject(object)->Components[ToInt(SystemIndex::Camera)];
    }
};

TEST_F(MainCameraTest, TheTriggerSwitchesToTheObjectsCameraAndEndsInTheSameStep)
{
    LoadReadable(R"(object MainCam
  component Camera
object CutCam
  component Camera
    Active = 0
  component MainCameraScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Cut
)");
    Step();
    CameraSystem* cameras = GetCameraSystem();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->ActiveCamera, CameraIndexOf("MainCam"));
    Find<MainCameraScenario>("CutCam")->Active = 0; // acts whatever its Active flag
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    const int32_t cut = CameraIndexOf("CutCam");
    EXPECT_EQ(cameras->ActiveCamera, cut);
    EXPECT_TRUE(cameras->ComponentAt(cut)->Active) << "the camera is set active before it is made the active camera";
    // Go is queued after frame 1 and delivered in frame 3. Its handler queues both the start and
    // the end, so both arrive in frame 4.
    EXPECT_EQ(LogText(), "3 8 Go\n4 6 Cut\n4 8 Cut\n");
}

TEST_F(MainCameraTest, WithoutACameraItStillEndsAndAPresetSwitchesInInit)
{
    LoadReadable(R"(object MainCam
  component Camera
object NoCam
  component MainCameraScenario
    ScenarioTriggerId = Go
    ScenarioStringId = NoCam
object PresetCam
  component Camera
    Active = 0
  component MainCameraScenario
    IsTriggered = 1
    ScenarioStringId = Preset
)");
    Step();
    CameraSystem* cameras = GetCameraSystem();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->ActiveCamera, CameraIndexOf("PresetCam"));
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    EXPECT_EQ(cameras->ActiveCamera, CameraIndexOf("PresetCam"));
    // Preset was queued during frame 1, ahead of Go, so it comes first in frame 3. It has no start
    // line because it was already triggered at load.
    EXPECT_EQ(LogText(), "3 8 Preset\n3 8 Go\n4 6 NoCam\n4 8 NoCam\n");
    EXPECT_FALSE(Find<MainCameraScenario>("NoCam")->Active);
}

} // namespace
