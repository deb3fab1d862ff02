/*
 * Checks when MainCameraScenario makes a camera active and what it logs. The fixture registers one
 * global fake camera in the system table and points the scenario's ActivateCamera hook at a
 * recorder; each test then loads a scene, steps the harness and compares the record and the log.
 * The table entry and the hook outlive a single test, so TearDown takes both out again.
 */
#include "game/scenarios/MainCameraScenario.h"

#include "engine/core/Component.h"
#include "engine/core/SystemTable.h"
#include "tests/scenarios/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// A stand-in Camera in entry 1 of the object table, reached through the system table.
struct FakeCamera final : Component
{
    int32_t GetFieldCount() const override { return 0; }
    void GetFieldText(int32_t, std::string&, std::stringstream&) override {}
    void SetFieldFromText(int32_t, const std::string&, std::stringstream&) override {}
    uint32_t GetFieldHash(int32_t) const override { return 0; }
    const char* GetFieldName(int32_t) const override { return ""; }
    FieldKind GetFieldKind(int32_t) const override { return FieldKind::Plain; }
    const char* GetClassName() const override { return "Camera"; }
};

FakeCamera gCamera;
Component* gActivated = nullptr;
bool gActiveWhenActivated = false;

class MainCameraTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        // gCamera is global, so a flag left set by one test would make gActiveWhenActivated true
        // in the next, whatever the scenario did.
        gCamera.Active = 0;
        gActivated = nullptr;
        SystemTable::Register(SystemIndex::Camera,
                              {&gCamera, nullptr, [](void* system, int32_t) {
                                   return static_cast<Component*>(static_cast<FakeCamera*>(system));
                               }});
        MainCameraScenario::ActivateCamera = [](Component* camera)
        {
            gActivated = camera;
            // Read during the call, because a check after the step could not tell which came
            // first.
            gActiveWhenActivated = camera->Active != 0;
        };
    }
    void TearDown() override
    {
        MainCameraScenario::ActivateCamera = nullptr;
        SystemTable::Unregister(SystemIndex::Camera, &gCamera);
        ScenarioHarness::TearDown();
    }
    // Call it after LoadReadable, since the object must exist, and before the Step in which a
    // preset scenario looks for its camera.
    void GiveCamera(const char* object) { FindGameObject(object)->Components[ToInt(SystemIndex::Camera)] = 0; }
};

TEST_F(MainCameraTest, TheTriggerSwitchesToTheObjectsCameraAndEndsInTheSameStep)
{
    LoadReadable(R"(object CutCam
  component MainCameraScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Cut
)");
    GiveCamera("CutCam");
    Step();
    Find<MainCameraScenario>("CutCam")->Active = 0; // acts whatever its Active flag
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    EXPECT_EQ(gActivated, &gCamera);
    EXPECT_TRUE(gActiveWhenActivated) << "the camera is set active before it is made the active camera";
    EXPECT_EQ(LogText(), "3 8 Go\n4 6 Cut\n4 8 Cut\n");
}

TEST_F(MainCameraTest, WithoutACameraItStillEndsAndAPresetSwitchesInInit)
{
    LoadReadable(R"(object NoCam
  component MainCameraScenario
    ScenarioTriggerId = Go
    ScenarioStringId = NoCam
object PresetCam
  component MainCameraScenario
    IsTriggered = 1
    ScenarioStringId = Preset
)");
    GiveCamera("PresetCam");
    Step();
    EXPECT_EQ(gActivated, &gCamera);
    // PresetCam has recorded gCamera in the first step; clearing it lets the later null check
    // speak for NoCam alone.
    gActivated = nullptr;
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    EXPECT_EQ(gActivated, nullptr);
    EXPECT_EQ(LogText(), "3 8 Preset\n3 8 Go\n4 6 NoCam\n4 8 NoCam\n");
    EXPECT_FALSE(Find<MainCameraScenario>("NoCam")->Active);
}

} // namespace
