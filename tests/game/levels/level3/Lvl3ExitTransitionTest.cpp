#include "game/levels/level3/Lvl3ExitTransition.h"

#include "engine/graphics/gui/GUIImage.h"
#include "tests/game/levels/WorldHarness.h"

#include <string>

namespace
{

class Lvl3ExitTransitionTest : public qwtest::WorldHarness
{
protected:
    void Load(const std::string& fields)
    {
        LoadReadable("object Exit\n"
                     "  component Collision3D\n"
                     "    MaskLayer = 6\n"
                     "  component Lvl3ExitTransition\n" +
                     fields +
                     "object TankPlayer\n  component Collision3D\n    MaskLayer = 3\n"
                     "object Drop\n  component Collision3D\n    MaskLayer = 8\n");
        Step();
    }
    Lvl3ExitTransition* Exit() const { return Find<Lvl3ExitTransition>("Exit"); }
};

TEST_F(Lvl3ExitTransitionTest, PictureStartsHiddenFullScreenAboveTheLevel)
{
    Load("    SceneFile = FinalMainMenu.scn\n");
    const GUIImage* picture = Exit()->Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Colour.a, 0.0f);
    EXPECT_EQ(picture->ZOrder, 20);
    EXPECT_EQ(picture->Size.x, 1280.0f);
    EXPECT_EQ(picture->Size.y, 720.0f);
    EXPECT_EQ(picture->Position.x, 640.0f);
    EXPECT_EQ(picture->Position.y, 360.0f);
}

// The tank's contact fades the picture in over a second and the scene is asked for "Duration"
// seconds after it; a second contact changes nothing, and a duration of 0 asks at once.
struct ExitCase
{
    const char* Name;
    const char* Duration;
    int Frames; // from the contact to the scene change
};

class Lvl3ExitTimingTest : public Lvl3ExitTransitionTest, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(Lvl3ExitTimingTest, TankContactFadesInThenLoadsTheSceneAfterItsDuration)
{
    Load(std::string("    SceneFile = FinalMainMenu.scn\n    Duration = ") + GetParam().Duration + "\n");
    Enter("Exit", "TankPlayer");
    int frames = 0;
    for (; frames < 400 && GetSceneName() != "Assets\\Scenes\\FinalMainMenu.scn"; ++frames)
    {
        StepFrames(1);
        if (frames == 50)
        {
            EXPECT_GE(Exit()->Picture()->Colour.a, 1.0f);
            EXPECT_LT(Exit()->Picture()->Colour.a, 1.03f);
            Enter("Exit", "TankPlayer");
        }
    }
    EXPECT_NEAR(frames, GetParam().Frames, 1);
}

INSTANTIATE_TEST_SUITE_P(Durations, Lvl3ExitTimingTest,
                         ::testing::Values(ExitCase{"Default", "4", 200}, ExitCase{"Zero", "0", 1}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.Name); });

// Only the tank ends the level: a drop drifting into the volume does not, and a scene name that
// would leave the scenes folder is refused with the loader's line.
TEST_F(Lvl3ExitTransitionTest, OtherContactsAndUnsafeNamesLoadNothing)
{
    Load("    SceneFile = ..\\..\\Init.stn\n    Duration = 0\n");
    Enter("Exit", "Drop");
    StepFrames(3);
    EXPECT_FALSE(Exit()->Triggered);
    Enter("Exit", "TankPlayer");
    BeginCapture();
    StepFrames(3);
    const std::string printed = EndCapture();
    EXPECT_NE(printed.find("Cannot load Assets\\Scenes\\..\\..\\Init.stn"), std::string::npos) << printed;
    EXPECT_FALSE(engine->Objects.LoadRequest);
}

} // namespace
