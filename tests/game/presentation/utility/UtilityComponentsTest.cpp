/*
 * Loads small scenes from text, steps them by hand and reads the outcome from the camera system,
 * the input state, the GUI element list and the components' own field texts. Key and pointer input
 * is set between steps, so a component meets it in the following step. The scenes share one engine
 * within a test: what an earlier load made is still there after a later one.
 */
#include "game/presentation/utility/CameraSwitchTest.h"
#include "game/presentation/utility/CustCurs.h"
#include "game/presentation/utility/FOVChanger.h"
#include "game/presentation/utility/RotateTest.h"

#include "engine/app/Engine.h"
#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObject.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using UtilityComponents = qwtest::ScenarioHarness;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Codes for SetKey, not the digits themselves: 2 is key 1 and 3 is key 2.
constexpr int kKey1 = 2;
constexpr int kKey2 = 3;

// Gives the index that ActiveCamera is compared with. Neither lookup is checked for null, so the
// named object must exist and own a Camera.
int32_t CameraIndexOf(const char* name)
{
    return FindGameObject(name)->GetCamera()->Index;
}

// Key 1 picks "Camera1", key 2 "Camera2", once per press; both in one frame consider only
// "Camera1", even where it is missing.
TEST_F(UtilityComponents, TheNumberKeysSwitchCamerasOncePerPress)
{
    LoadReadable("object Switch\n  component CameraSwitchTest\n"
                 "object Camera1\n  component Camera\nobject Camera2\n  component Camera\nobject Camera3\n  component Camera\n");
    Step();
    CameraSystem* cameras = CameraSystem::Instance();
    SetKey(kKey2, true);
    Step();
    EXPECT_EQ(cameras->ActiveCamera, CameraIndexOf("Camera2"));
    // Key 2 goes up before key 1 goes down, so this step sees a single pressed key.
    SetKey(kKey2, false);
    SetKey(kKey1, true);
    Step();
    EXPECT_EQ(cameras->ActiveCamera, CameraIndexOf("Camera1"));
    // Held: another camera chosen meanwhile stays.
    cameras->SetActiveCamera(CameraIndexOf("Camera2"));
    // A switch that went by the key being down, not by the press, would bring Camera1 back within
    // these frames.
    Step(3);
    EXPECT_EQ(cameras->ActiveCamera, CameraIndexOf("Camera2"));
    // The release needs a step of its own; otherwise key 1 would still count as held below and
    // prove nothing about a new press.
    SetKey(kKey1, false);
    Step();

    FindGameObject("Camera1")->Destroy();
    Step();
    SetKey(kKey1, true);
    SetKey(kKey2, true);
    // Camera3 belongs to neither key, so a switch by either of them would show.
    cameras->SetActiveCamera(CameraIndexOf("Camera3"));
    Step();
    EXPECT_EQ(cameras->ActiveCamera, CameraIndexOf("Camera3")) << "key 2 is not looked at in the frame of key 1";
}

// The picture's top-left corner on the pointer; the system cursor hidden only when it shows.
TEST_F(UtilityComponents, TheImageCursorHangsBelowAndRightOfThePointer)
{
    for (bool shown : {true, false})
    {
        SCOPED_TRACE(shown);
        Input::SetCursorShown(shown);
        // The second pass needs another object name, as the first cursor is still in the scene and
        // Find goes by name.
        LoadReadable("object Cursor" + std::string(shown ? "A" : "B") + "\n  component CustCurs\n");
        SetMouse(300, 200);
        Step(2);
        const CustCurs* cursor = Find<CustCurs>(shown ? "CursorA" : "CursorB");
        ASSERT_NE(cursor->Image, nullptr);
        // Position is the image's centre: 300 + 64 / 2 = 332 and 200 + 64 / 2 = 232.
        EXPECT_EQ(cursor->Image->Position, Vec2(332.0f, 232.0f));
        EXPECT_EQ(cursor->Image->Size, Vec2(64.0f, 64.0f));
        EXPECT_EQ(cursor->Image->TextureName, "customcursor.png");
        EXPECT_FALSE(Input::CursorShown);
    }
}

// Without fields the data holders keep their defaults; the banner test screen makes its banner
// and an empty text.
TEST_F(UtilityComponents, DefaultsAndTheBannerScreen)
{
    LoadReadable("object Holder\n  component FOVChanger\n  component StaticObj\n  component RotateTest\n"
                 "object Screen\n  component GUITest\n");
    GameObject* holder = FindGameObject("Holder");
    // The whole list is compared, so an added, renamed or reordered field fails here too.
    EXPECT_EQ(FieldTexts(holder->Get<FOVChanger>()), (Fields{{"Active", "1"}, {"CurrentFOV", "60"}, {"PrefabHandleTest", ""}}));
    EXPECT_EQ(FieldTexts(holder->Get<RotateTest>()), (Fields{{"Active", "1"}, {"RotateAmt", "0 0 0"}}));
    Step();
    bool banner = false, text = false;
    for (GUIBase* element : engine->GUI.Elements())
    {
        if (!element)
            continue;
        // The texture name picks out the banner; other images leave the flag as it is.
        if (element->Kind == GUIKind::Image && static_cast<GUIImage*>(element)->TextureName == "banner_tessaport.png")
            banner = element->Position == Vec2(640.0f, 250.0f) && static_cast<GUIImage*>(element)->Size == Vec2(620.0f, 341.0f);
        if (element->Kind == GUIKind::Text)
            text = element->Position == Vec2(0.0f, 42.0f) && static_cast<GUIText*>(element)->Text.empty();
    }
    EXPECT_TRUE(banner);
    EXPECT_TRUE(text);
}

// A prefab name read into the reference preloads it and reads back as the name.
TEST_F(UtilityComponents, TheFovHolderKeepsAPrefabReference)
{
    LoadReadable("object Holder\n  component FOVChanger\n    CurrentFOV = 45\n    PrefabHandleTest = MM_Shell\n");
    EXPECT_EQ(FieldTexts(Find<FOVChanger>("Holder")), (Fields{{"Active", "1"}, {"CurrentFOV", "45"}, {"PrefabHandleTest", "MM_Shell"}}));
}

} // namespace
