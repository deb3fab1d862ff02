// The cinematic borders as the GUI image the start-up binding makes, driven by the manager
// through the engine's frames on the null window.

#include "game/scenarios/CineBordersGUIView.h"

#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIManager.h"
#include "engine/graphics/render/Graphics.h"
#include "game/rules/CineMgr.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>

namespace
{

// Both tests work on the one CineMgr instance, which outlives each of them, so it is reset on the
// way in and on the way out. View is null when the manager's view is of another type, hence the
// assertion that opens each test.
class CineBordersGUIViewTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        Step();
        Mgr.Reset();
        View = dynamic_cast<CineBordersGUIView*>(Mgr.GetView());
    }
    void TearDown() override
    {
        // The reset comes first, while the engine and its GUI are still up, so that the view lets
        // go of its image before the scene is torn down.
        Mgr.Reset();
        ScenarioHarness::TearDown();
    }

    CineMgr& Mgr = CineMgr::Instance();
    CineBordersGUIView* View = nullptr;
};

TEST_F(CineBordersGUIViewTest, TheManagerDrivesAGUIImageAndTheSoftwareCursor)
{
    ASSERT_NE(View, nullptr) << "installed at start-up";
    GUIManager& gui = engine->GUI;
    // The GUI already holds elements such as the cursor, so the new image is checked as one more
    // than before.
    const size_t before = gui.Elements().size();
    Mgr.CreateBorders();
    ASSERT_EQ(gui.Elements().size(), before + 1);
    GUIImage* borders = View->Image();
    ASSERT_NE(borders, nullptr);
    EXPECT_EQ(gui.Element(borders->Index), borders);
    EXPECT_EQ(borders->TextureName, "UI_CinematicBorders.png");
    const auto& entries = Graphics::Textures.Entries();
    ASSERT_LT(size_t(borders->Texture), entries.size());
    EXPECT_EQ(entries[size_t(borders->Texture)].Name, "UI_CinematicBorders.png");
    EXPECT_EQ(borders->Size, Vec2(1280.0f, 1440.0f));
    EXPECT_EQ(borders->Position, Vec2(640.0f, 360.0f));
    EXPECT_EQ(borders->ZOrder, 5);
    EXPECT_FALSE(borders->Active);

    GUIImage* cursor = gui.GetCursor();
    Mgr.Play(0.5f);
    EXPECT_TRUE(borders->Active);
    EXPECT_FALSE(cursor->Active) << "the cursor hides while the borders come in";
    // A quarter second is half of the 0.5 second play: the height has dropped by 360, from 1440 to
    // 1080.
    Mgr.Update(0.25f);
    EXPECT_FLOAT_EQ(borders->Size.y, 1080.0f);
    Step();
    EXPECT_FLOAT_EQ(borders->Matrix.At(1, 1), -1080.0f) << "the image's matrix follows its size";
    // This completes the 0.5 seconds, so Stop acts on borders that are fully in. With a duration
    // of 0, one Update of no time is enough to hide them, show the cursor again and restore the
    // full height of 1440.
    Mgr.Update(0.25f);
    Mgr.Stop(0.0f);
    Mgr.Update(0.0f);
    EXPECT_FALSE(borders->Active);
    EXPECT_TRUE(cursor->Active);
    EXPECT_EQ(borders->Size, Vec2(1280.0f, 1440.0f));

    Mgr.Reset();
    EXPECT_EQ(View->Image(), nullptr) << "forgotten";
    EXPECT_EQ(gui.Element(borders->Index), borders) << "the GUI keeps it until the scene goes";
}

TEST_F(CineBordersGUIViewTest, BordersOfAnUnloadedSceneAreNeverTouched)
{
    ASSERT_NE(View, nullptr);
    Mgr.CreateBorders();
    ASSERT_NE(View->Image(), nullptr);
    RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
    // The request is carried out during the following frames, not at the call. Once the old scene
    // has gone, the view must report null, since the image it pointed to went with that scene.
    Step(3);
    EXPECT_EQ(View->Image(), nullptr);
    // The manager was not reset before the scene went: its calls reach nothing.
    Mgr.Play(1.0f);
    Mgr.Update(0.5f);
    Step();
    EXPECT_EQ(engine->GUI.Elements().size(), 1u) << "only the new scene's cursor";
}

} // namespace
